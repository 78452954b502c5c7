#include "skin/gfx_init_manual.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>

#include "tests/common/temp_dir.h"

namespace tamarind::skin {
namespace {

namespace fs = std::filesystem;

QImage solid(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A run folder; the default "Graphics\Manual\" resolves inside it, beside
// its Config.ini, whatever the working directory.
class ManualLoad : public ::testing::Test {
protected:
    void page(const std::string& relative, const QImage& image) {
        m_dir.make_folder(fs::path(relative).parent_path());
        ASSERT_TRUE(image.save(QString::fromStdString((m_dir.path() / relative).string())));
    }

    std::optional<std::string> run() {
        return Gfx_Init_Manual(manual, m_dir.path() / "Config.ini");
    }

    void expect_every_page_covers(QSize client) {
        for (int n = 1; n <= 8; ++n) {
            EXPECT_EQ(manual.page(n).rect, QRect(QPoint(0, 0), client)) << "page " << n;
            EXPECT_TRUE(manual.page(n).picture.has_value()) << "page " << n;
        }
    }

    testing::TempDir m_dir;
    ManualPages manual;
};

TEST_F(ManualLoad, WithoutConfigTheDefaultsApplyAndPagesComeFromTheDefaultFolder) {
    manual.client = QSize(1, 1);
    page("Graphics/Manual/1.bmp", solid(415, 270, qRgb(0, 0, 255)));
    page("Graphics/Manual/8.bmp", solid(500, 300, qRgb(0, 255, 0)));

    EXPECT_EQ(run(), std::nullopt);

    EXPECT_EQ(manual.client, QSize(415, 270));
    expect_every_page_covers(QSize(415, 270));
    EXPECT_EQ(manual.page(1).picture->image.pixel(200, 100), qRgb(0, 0, 255));
    // A larger page keeps its natural size; the viewer cuts it.
    EXPECT_EQ(manual.page(8).picture->image.size(), QSize(500, 300));
    // The pages in between are missing: the 10 x 10 placeholder, ring intact.
    const QImage& missing = manual.page(4).picture->image;
    EXPECT_EQ(missing.size(), QSize(10, 10));
    EXPECT_EQ(missing.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(missing.pixel(5, 5), qRgb(255, 0, 0));
}

TEST_F(ManualLoad, TheManualSectionSetsFolderAndSizeAndItsLetterCaseDoesNotMatter) {
    m_dir.write("Config.ini", "[manual]\nmanualdir = Pages\nManualWidth=800\nMANUALHEIGHT=$258\n");
    page("Pages/3.bmp", solid(800, 600, qRgb(10, 20, 30)));

    EXPECT_EQ(run(), std::nullopt);

    EXPECT_EQ(manual.client, QSize(800, 600));
    expect_every_page_covers(QSize(800, 600));
    EXPECT_EQ(manual.page(3).picture->image.pixel(799, 599), qRgb(10, 20, 30));
    EXPECT_EQ(manual.page(1).picture->image.size(), QSize(10, 10));
}

TEST_F(ManualLoad, BadNumbersGiveTheDefaultsAndHugeOnesAreBounded) {
    m_dir.write("Config.ini", "[Manual]\nManualWidth=wide\nManualHeight=2000000000\n");
    EXPECT_EQ(run(), std::nullopt);
    EXPECT_EQ(manual.client.width(), 415);
    EXPECT_LE(manual.client.height(), 16384);
}

TEST_F(ManualLoad, AnUndecodablePageStopsThePassWithItsMessage) {
    page("Graphics/Manual/1.bmp", solid(415, 270, qRgb(1, 2, 3)));
    m_dir.write("Graphics/Manual/2.bmp", "not a bitmap");

    const auto error = run();

    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("2.bmp"), std::string::npos) << *error;
    EXPECT_TRUE(manual.page(1).picture.has_value());
    EXPECT_FALSE(manual.page(3).picture.has_value());
}

// The check a hidden viewer runs: every page decoded, the pixels dropped,
// and the same pages again when it shows; a placeholder is kept throughout.
TEST_F(ManualLoad, ACheckWithoutPixelsRestoresTheSamePages) {
    page("Graphics/Manual/1.bmp", solid(415, 270, qRgb(1, 2, 3)));
    page("Graphics/Manual/3.bmp", solid(20, 10, qRgb(4, 5, 6)));
    ManualPages kept;
    ASSERT_EQ(Gfx_Init_Manual(kept, m_dir.path() / "Config.ini"), std::nullopt);

    ASSERT_EQ(Gfx_Init_Manual(manual, m_dir.path() / "Config.ini", ManualPixels::Drop),
              std::nullopt);
    EXPECT_FALSE(manual.page(1).picture);
    EXPECT_FALSE(manual.page(3).picture);
    ASSERT_TRUE(manual.page(2).picture);  // the placeholder
    EXPECT_EQ(manual.page(2).picture->image, kept.page(2).picture->image);

    restore_manual_pictures(manual);
    for (int n = 1; n <= 8; ++n) {
        ASSERT_TRUE(manual.page(n).picture) << n;
        EXPECT_EQ(manual.page(n).picture->image, kept.page(n).picture->image) << n;
    }

    // The check reports a page that does not decode, as the full pass does.
    m_dir.write("Graphics/Manual/2.bmp", "not a bitmap");
    ManualPages checked;
    const auto error = Gfx_Init_Manual(checked, m_dir.path() / "Config.ini", ManualPixels::Drop);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("2.bmp"), std::string::npos);
}

}  // namespace
}  // namespace tamarind::skin

#ifdef TAMARIND_SHIPPED_SKIN_DIR
namespace tamarind::skin {
namespace {

// The manual the build draws into the run folder: eight whole pages, no
// placeholder, each a different picture.
TEST(ShippedManual, HasEightFullPages) {
    const fs::path app = TAMARIND_SHIPPED_SKIN_DIR;
    ManualPages manual;
    ASSERT_EQ(Gfx_Init_Manual(manual, app / "Config.ini"), std::nullopt);
    EXPECT_EQ(manual.client, QSize(415, 270));
    for (int n = 1; n <= 8; ++n) {
        ASSERT_TRUE(manual.page(n).picture) << n;
        EXPECT_EQ(manual.page(n).picture->image.size(), QSize(415, 270)) << n;
        if (n > 1) {
            EXPECT_NE(manual.page(n).picture->image, manual.page(n - 1).picture->image) << n;
        }
    }
}

}  // namespace
}  // namespace tamarind::skin
#endif
