// Decoding no more of a picture than is shown, and the layout pass's
// pictures decoded together: each must give what the whole picture, decoded
// alone and drawn as the window draws it, would show.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#ifndef _WIN32
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "skin/gfx_init.h"
#include "skin/picture.h"
#include "skin/picture_batch.h"
#include "tests/common/picture_difference.h"
#include "tests/common/temp_dir.h"

namespace tamarind::skin {
namespace {

namespace fs = std::filesystem;

// Every pixel different, so that a part taken from the wrong place shows.
QImage gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
        }
    }
    return image;
}

// A gentle one, which a JPEG keeps well: red across, green down.
QImage smooth(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
        }
    }
    return image;
}

// The window's drawing of an opaque backdrop on a `client` of background
// colour, as the face painter does it: stretched over the client, or at its
// own size centred (offsets halved toward zero).
QImage drawn(const QImage& picture, QSize client, bool stretch) {
    QImage out(client, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    if (stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), client), picture);
    } else {
        painter.drawImage(QPoint((client.width() - picture.width()) / 2,
                                 (client.height() - picture.height()) / 2),
                          picture);
    }
    return out;
}

using tamarind::testing::mean_difference;

class ShownPart : public ::testing::Test {
protected:
    fs::path save(const std::string& name, const QImage& image, int quality = -1) {
        const fs::path file = m_dir.path() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(file.string()), nullptr, quality));
        return file;
    }
    tamarind::testing::TempDir m_dir;
};

TEST_F(ShownPart, APictureDecodedToWhatIsShownDrawsAsTheWholeOne) {
    const struct Case {
        const char* name;
        QSize picture;
        QSize client;
        bool stretch;
        QSize decoded;  // what is held
    } cases[] = {
        {"larger both ways, centred", {640, 400}, {301, 200}, false, {301, 200}},
        {"wider only, centred", {640, 100}, {301, 200}, false, {301, 100}},
        {"smaller, centred", {200, 100}, {301, 200}, false, {200, 100}},
        {"larger, stretched", {640, 400}, {320, 200}, true, {320, 200}},
        {"other aspect, stretched", {640, 400}, {300, 260}, true, {300, 260}},
        {"smaller, stretched as drawn", {160, 100}, {320, 200}, true, {160, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = save("back.png", gradient(c.picture.width(), c.picture.height()));
        PixelBudget budget;
        const auto whole = load_picture(file, false);
        const auto part = load_picture(file, false, budget, ShownArea{c.client, c.stretch});
        ASSERT_TRUE(whole && part);
        EXPECT_EQ(part->image.size(), c.decoded);
        const double difference = mean_difference(drawn(whole->image, c.client, c.stretch),
                                                  drawn(part->image, c.client, c.stretch));
        // Centred parts are the very pixels; a picture scaled once as it is
        // decoded differs a little from one scaled as it is drawn.
        EXPECT_LE(difference, c.stretch ? 3.0 : 0.0);
    }
}

TEST_F(ShownPart, AJpegBackdropLargerThanTheScreenIsDecodedAtTheScreensSize) {
    const fs::path file = save("back.jpg", smooth(3840, 2160), 95);
    const QSize screen(1920, 1080);
    for (bool stretch : {false, true}) {
        SCOPED_TRACE(stretch ? "stretched" : "centred");
        PixelBudget budget;
        const auto part = load_picture(file, false, budget, ShownArea{screen, stretch});
        EXPECT_EQ(budget.used(), qint64{screen.width()} * screen.height());
        ASSERT_TRUE(part);
        EXPECT_EQ(part->image.size(), screen);
        const auto whole = load_picture(file, false);
        ASSERT_TRUE(whole);
        EXPECT_LE(mean_difference(drawn(whole->image, screen, stretch),
                                  drawn(part->image, screen, stretch)),
                  stretch ? 2.0 : 0.0);
    }
}

TEST_F(ShownPart, AKeyedBitmapIsDecodedWhole) {
    // Its see-through colour is that of its own bottom-left corner.
    QImage art = gradient(64, 64);
    art.setPixel(0, 63, qRgb(255, 0, 255));
    art.setPixel(32, 32, qRgb(255, 0, 255));
    const fs::path file = save("keyed.bmp", art);
    PixelBudget budget;
    const auto part = load_picture(file, true, budget, ShownArea{{16, 16}, false});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->image.size(), QSize(64, 64));
    EXPECT_EQ(qAlpha(part->image.pixel(32, 32)), 0);
}

// Taken in order against the pass's budget, the batch's pictures are what
// decoding them one by one gives: the same pictures, the same refusal at
// the same picture, the same message, the same budget left.
TEST_F(ShownPart, ABatchGivesWhatDecodingOneByOneGives) {
    std::vector<PictureJob> jobs;
    for (int i = 0; i < 12; ++i) {
        jobs.push_back({save("p" + std::to_string(i) + ".png", gradient(40 + i, 30)), i % 2 == 0});
    }
    jobs.insert(jobs.begin() + 5, {m_dir.write("broken.png", "not a picture"), false});
    for (const qint64 limit : {kSkinPixelBudget, qint64{40 * 30 * 6}}) {
        SCOPED_TRACE(limit);
        PixelBudget one_by_one(limit);
        PixelBudget batched(limit);
        PictureBatch batch(jobs, 3);
        for (const PictureJob& job : jobs) {
            SCOPED_TRACE(job.file.filename().string());
            const auto alone = load_picture(job.file, job.transparent, one_by_one);
            const auto taken = batch.take(job, batched);
            ASSERT_EQ(taken.has_value(), alone.has_value());
            if (alone) {
                EXPECT_EQ(taken->image, alone->image);
            } else {
                EXPECT_EQ(taken.error().message, alone.error().message);
            }
            EXPECT_EQ(batched.used(), one_by_one.used());
        }
    }
    // A picture the batch was not given is decoded when it is taken.
    PictureBatch batch(jobs, 2);
    PixelBudget budget;
    const auto late = batch.take({save("outside.png", gradient(7, 5)), false}, budget);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->image.size(), QSize(7, 5));
}

#ifndef _WIN32  // inotify tells what was read
// A 32-bit bitmap of `side` x `side` pixels, all black, written sparse.
std::filesystem::path sparse_bitmap(const std::filesystem::path& file, int side) {
    const std::uint32_t data = 4u * side * side;
    std::string header = "BM";
    const auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) header += static_cast<char>(v >> (8 * i));
    };
    put(54 + data, 4), put(0, 4), put(54, 4);
    put(40, 4), put(side, 4), put(side, 4), put(1, 2), put(32, 2), put(0, 4), put(data, 4);
    put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    std::ofstream(file, std::ios::binary) << header;
    std::filesystem::resize_file(file, 54 + data);
    return file;
}

// The files a thread reads count with the pixels it decodes: a file larger
// than its share is never read ahead (four threads read four such files at
// once), and the pass decodes it when it takes it.
TEST_F(ShownPart, ABatchReadsNoFileLargerThanAThreadsShare) {
    const auto large = sparse_bitmap(m_dir.path() / "large.bmp", 4096);  // 64 MiB, 16 Mpx
    const PictureJob small{save("small.png", gradient(40, 30)), false};
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(inotify_add_watch(watch, large.c_str(), IN_ACCESS), 0);
    PictureBatch batch({{large, false}, small}, 1);
    PixelBudget budget;
    // One thread takes the jobs in turn: with the small one done, the large
    // one was dealt with.
    ASSERT_TRUE(batch.take(small, budget));
    char events[4096];
    EXPECT_LT(::read(watch, events, sizeof events), 0) << "the large file was read ahead";
    ::close(watch);
    const auto taken = batch.take({large, false}, budget);
    ASSERT_TRUE(taken) << taken.error().message;
    EXPECT_EQ(taken->image.size(), QSize(4096, 4096));
}
#endif

// The whole pass on a screen smaller than its backdrop: the face gets the
// part of the backdrop the screen shows, and the pictures of the pass.
TEST_F(ShownPart, ThePassHoldsTheBackdropAtTheScreensSize) {
    m_dir.make_folder("Graphics/Backdrops");
    m_dir.make_folder("Graphics/Skin");
    save("Graphics/Backdrops/sky.jpg", smooth(2400, 1500), 95);
    save("Graphics/Skin/body.png", gradient(564, 372));
    m_dir.write("Config.ini",
                "[Fullscreen]\nBackdropFile=sky.jpg\n[Image1]\nFilename=body.png\n"
                "Left=0\nTop=0\nWidth=564\nHeight=372\n");
    tamarind::testing::ScopedCurrentDir cwd(m_dir.path());
    Face face;
    const LayoutOutcome outcome =
        Gfx_Init_Game(face, {m_dir.path() / "Config.ini", {1024, 768}, true});
    ASSERT_EQ(outcome.status, LayoutOutcome::Status::Done) << outcome.message;
    ASSERT_TRUE(face.backdrop.picture);
    EXPECT_EQ(face.backdrop.picture->image.size(), QSize(1024, 768));
    // Its corners are those of the middle of the whole picture.
    const QImage& part = face.backdrop.picture->image;
    EXPECT_NEAR(qRed(part.pixel(0, 0)), 688 * 255 / 2400, 2);
    EXPECT_NEAR(qGreen(part.pixel(0, 0)), 366 * 255 / 1500, 2);
    EXPECT_NEAR(qRed(part.pixel(1023, 767)), (688 + 1023) * 255 / 2400, 2);
    EXPECT_NEAR(qGreen(part.pixel(1023, 767)), (366 + 767) * 255 / 1500, 2);
    ASSERT_TRUE(face.image(1).picture);
    EXPECT_EQ(face.image(1).picture->image.size(), QSize(564, 372));
}

// A pass for a window not on view checks the backdrop and leaves it to be
// decoded later, but decides the rest of its pictures as if it held it.
TEST_F(ShownPart, ABackdropLeftForLaterStillCountsInThePass) {
    m_dir.make_folder("Graphics/Backdrops");
    m_dir.make_folder("Graphics/Skin");
    save("Graphics/Backdrops/sky.png", gradient(300, 200));
    save("Graphics/Skin/body.png", gradient(100, 100));
    m_dir.write("Config.ini",
                "[Fullscreen]\nBackdropFile=sky.png\n[Image1]\nFilename=body.png\n"
                "Left=0\nTop=0\nWidth=100\nHeight=100\n");
    tamarind::testing::ScopedCurrentDir cwd(m_dir.path());
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "left for later");
        Face face;
        LayoutRequest request{m_dir.path() / "Config.ini", {1024, 768}, true};
        request.picture_budget = 300 * 200 + 100 * 100 - 1;  // not both
        request.keep_backdrop = keep;
        const LayoutOutcome outcome = Gfx_Init_Game(face, request);
        EXPECT_EQ(outcome.status, LayoutOutcome::Status::Failed);
        EXPECT_NE(outcome.message.find("body.png"), std::string::npos) << outcome.message;
        EXPECT_EQ(face.backdrop.picture.has_value(), keep);
        ASSERT_EQ(outcome.backdrop_to_decode.has_value(), !keep);
        if (!keep) {
            decode_backdrop(face, *outcome.backdrop_to_decode);
            ASSERT_TRUE(face.backdrop.picture);
            EXPECT_EQ(face.backdrop.picture->image.size(), QSize(300, 200));
        }
    }
}

}  // namespace
}  // namespace tamarind::skin
