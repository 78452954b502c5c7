// Screenshot files: the name by the time taken, the folder made, a taken
// name or a planted link left alone, and a failure to write reported.

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/screenshot_file.h"
#include "tests/common/temp_dir.h"

namespace tamarind::shell {
namespace {

// Saves a small picture with save_screenshot and checks the file, the result and the words of
// screenshot_notice. The time taken is fixed, so the file name is known beforehand, with each part
// padded to two digits as in 07-05-03. Each test prepares its own temporary folder: empty, with
// names already taken, or with a file in the folder's place. An empty error in the result means
// that its path names the written file.
const QDateTime kTaken(QDate(2026, 12, 20), QTime(7, 5, 3));

// Opaque but for the column x = 0, so that losing the alpha channel on the way to the file would
// show.
QImage half_transparent() {
    QImage picture(8, 4, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 40, 10, 255));
    for (int y = 0; y < 4; ++y) picture.setPixel(0, y, qRgba(0, 0, 0, 0));
    return picture;
}

QString q(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

// Gives an empty string for a file that cannot be opened.
std::string contents(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

TEST(Screenshot, WritesAPngNamedByItsTimeIntoAFolderMadeForIt) {
    testing::TempDir dir;
    const auto folder = dir.path() / "Pictures" / "Tamarind";
    const ScreenshotResult result = save_screenshot(half_transparent(), q(folder), kTaken);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_EQ(result.path, q(folder / "Tamarind 2026-12-20 07-05-03.png"));

    QImageReader reader(result.path);
    EXPECT_EQ(reader.format(), "png");
    // A decoder may pick its own pixel format, so the picture is brought to that of
    // half_transparent before the two are compared.
    const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(read, half_transparent()) << "the see-through column must stay transparent";
    EXPECT_NE(screenshot_notice(result).indexOf(result.path), -1);
}

TEST(Screenshot, NeverWritesOverATakenNameOrThroughALink) {
    testing::TempDir dir;
    const auto victim = dir.write("victim.txt", "keep me");
    const auto folder = dir.make_folder("shots");
    dir.write("shots/Tamarind 2026-12-20 07-05-03.png", "an earlier one");
    std::filesystem::create_symlink(victim, folder / "Tamarind 2026-12-20 07-05-03 (2).png");
    // A link to nothing still takes the name. A check that follows links would call it free, and
    // writing there would create the target.
    std::filesystem::create_symlink(dir.path() / "nowhere",
                                    folder / "Tamarind 2026-12-20 07-05-03 (3).png");

    const ScreenshotResult result = save_screenshot(half_transparent(), q(folder), kTaken);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    // The plain name, (2) and (3) are taken, so (4) is the first free one.
    EXPECT_EQ(result.path, q(folder / "Tamarind 2026-12-20 07-05-03 (4).png"));
    EXPECT_EQ(contents(victim), "keep me");
    EXPECT_EQ(contents(folder / "Tamarind 2026-12-20 07-05-03.png"), "an earlier one");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "nowhere"));
}

TEST(Screenshot, AFailureToWriteSaysWhereAndWhy) {
    testing::TempDir dir;
    // No folder can be made where a file stands, not even by a user whom permissions would not
    // stop.
    const auto blocker = dir.write("Tamarind", "a file where the folder should be");
    const ScreenshotResult result = save_screenshot(half_transparent(), q(blocker), kTaken);
    EXPECT_FALSE(result.error.isEmpty());
    const QString notice = screenshot_notice(result);
    EXPECT_TRUE(notice.startsWith(QStringLiteral("Screenshot not saved"))) << notice.toStdString();
    EXPECT_NE(notice.indexOf(q(blocker)), -1) << notice.toStdString();
    EXPECT_EQ(contents(blocker), "a file where the folder should be");

    // No folder name at all is a failure too, not a wish for the current folder.
    EXPECT_FALSE(save_screenshot(half_transparent(), QString(), kTaken).error.isEmpty());
}

}  // namespace
}  // namespace tamarind::shell
