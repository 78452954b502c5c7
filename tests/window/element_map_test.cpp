// F9's element map on the shipped skin: where the outlines lie at 1x and
// zoomed, their colours by group, and what the hint says.

#include "window/element_map.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>

#include "skin/gfx_init.h"
#include "skin/skin_paths.h"
#include "tests/common/temp_dir.h"
#include "window/zoom.h"

namespace tamarind::window {
namespace {

// Checks the element map on the shipped skin and on a small made-up one. The fixture lays the skin
// out into a Face, then has the map read the same Config.ini; read() runs before paint() or
// hint_at(), and both of those are handed the Face with each call. The tests either paint the map
// on a plain image and read single pixels, or ask for the hint at a point of the face and compare
// its text.
class ElementMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path config = skin::config_path_in(TAMARIND_APP_DIR);
        ASSERT_EQ(skin::Gfx_Init_Game(face, {config, {1920, 1080}, false}).status,
                  skin::LayoutOutcome::Status::Done);
        // A fatal failure in SetUp keeps the test body from running, so the tests can count on a
        // face that is laid out and a config that was read.
        const auto read = skin::read_skin_config(config);
        ASSERT_TRUE(read);
        map.read(config, *read);
    }

    // The map alone, on grey, at `scale`.
    QImage painted(double scale) const {
        // The image is as large as the zoomed face, so window coordinates from face_to_window
        // index it directly.
        QImage image(face.client * scale, QImage::Format_RGB32);
        image.fill(QColor(128, 128, 128));
        QPainter painter(&image);
        map.paint(painter, face, scale);
        return image;
    }

    skin::Face face;
    ElementMap map;
};

TEST_F(ElementMapTest, OutlinesEveryElementOnItsEdgePixelsInItsGroupsColour) {
    struct Case {
        const char* what;
        int n;
        ElementGroup group;
    };
    const Case cases[] = {
        {"the body", 1, ElementGroup::Body},
        {"the glass", 2, ElementGroup::Body},
        {"GAME A", 4, ElementGroup::Button},
        {"TIME 1", 33, ElementGroup::Panel},
        {"the hero entering", 58, ElementGroup::Field},
    };
    for (const double scale : {1.0, 2.0}) {
        const QImage image = painted(scale);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.what << " at " << scale << "x");
            // QRect's right() and bottom() are the last pixels inside the rectangle: GAME A, at
            // Left=458 and 44 wide, is checked at columns 458 and 501 at 1x.
            const QRect r = face_to_window(face.image(c.n).rect, scale);
            const int y = r.center().y();
            const QColor colour = colour_of(c.group);
            EXPECT_EQ(image.pixelColor(r.left(), y), colour);
            EXPECT_EQ(image.pixelColor(r.right(), y), colour);
            EXPECT_EQ(image.pixelColor(r.center().x(), r.bottom()), colour);
            // One window pixel wide, whatever the zoom.
            EXPECT_NE(image.pixelColor(r.left() + 1, y), colour);
            EXPECT_NE(image.pixelColor(r.right() - 1, y), colour);
        }
    }
    EXPECT_NE(colour_of(ElementGroup::Button), colour_of(ElementGroup::Panel));
    EXPECT_NE(colour_of(ElementGroup::Panel), colour_of(ElementGroup::Field));
    EXPECT_NE(colour_of(ElementGroup::Field), colour_of(ElementGroup::Body));
}

TEST_F(ElementMapTest, TheHintNamesSectionPictureAndRectangle) {
    // The point is in face pixels, whatever the zoom. GAME A's centre, (479, 78), lies on Image4,
    // Image3 and Image1 at once, which is what the "Also here" line below relies on.
    const QString game_a = map.hint_at(face.image(4).rect.center(), face).text;
    EXPECT_TRUE(
        game_a.startsWith(QStringLiteral("[Image4] btn_game_a_top\n"
                                         "Picture: Graphics/Skin/btn_game_a_top.png\n"
                                         "Left=458 Top=68 Width=44 Height=22\n")))
        << game_a.toStdString();
    // The pressed picture under it, the body under both.
    EXPECT_TRUE(game_a.endsWith(
        QStringLiteral("Also here: [Image3] btn_game_a_down, [Image1] im_background")))
        << game_a.toStdString();
    // The smallest element under the pointer comes first, over the glass.
    EXPECT_TRUE(
        map.hint_at(face.image(58).rect.center(), face).text.startsWith("[Image58] im_hero_11"));
    // A point off the face meets no element and gives empty text.
    EXPECT_TRUE(map.hint_at(QPoint(-5, -5), face).text.isEmpty());
}

TEST(ElementMap, SaysWhatIsWrongWithAPicture) {
    const tamarind::testing::TempDir dir;
    // One letter is enough content: the hint reports whether the file is there, not whether it
    // decodes. The config spells folder and file in another case than the disk does.
    dir.write("Skin/b.png", "x");
    const std::filesystem::path config =
        dir.write("Config.ini",
                  "[Common]\nSkinDir=skin\\\n"
                  "[Image1]\nFilename=B.PNG\nWidth=10\nHeight=10\n"
                  "[Image2]\nFilename=gone.png\nLeft=20\nWidth=10\nHeight=10\n"
                  "[Image3]\nFilename=nil\nLeft=40\nWidth=10\nHeight=10\n");
    skin::Face face;
    // The rectangles are set by hand at x = 0, 20 and 40, ten pixels wide with gaps between, so
    // each point asked for below lies on one element alone.
    for (int n = 1; n <= 3; ++n) face.image(n).rect = QRect((n - 1) * 20, 0, 10, 10);
    ElementMap map;
    map.read(config, *skin::read_skin_config(config));
    // A picture that is found is shown as the disk spells it; one that is not found, as the config
    // spells it, backslash included.
    EXPECT_TRUE(map.hint_at({5, 5}, face).text.contains("Picture: Skin/b.png\n"));
    EXPECT_TRUE(map.hint_at({25, 5}, face).text.contains("Picture: skin\\gone.png not found"));
    EXPECT_TRUE(map.hint_at({45, 5}, face).text.contains("Picture: none (Filename=nil)"));
}

}  // namespace
}  // namespace tamarind::window
