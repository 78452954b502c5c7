/*
 * Runs the layout pass Gfx_Init_Game over small skins written into a temporary run folder and
 * checks both the Face it fills and the LayoutOutcome it returns. In the fixture, config() and
 * picture() write the skin's files, then run() makes one pass over the fixture's face. That face
 * lives as long as the test, so a second run() starts from what the first one left, and several
 * tests use this to show what a pass keeps, replaces or leaves alone. Files must be on disk before
 * run(), as a missing picture is no error and may get a placeholder. The last test, built when the
 * shipped skin's folder is defined, lays out that skin on faces of its own.
 */
#include "skin/gfx_init.h"

#include <gtest/gtest.h>

#include <QImage>

#include <optional>
#include <string>

#include "files/path_text.h"
#include "skin/picture.h"
#include "skin/skin_config.h"
#include "skin/skin_paths.h"
#include "tests/common/temp_dir.h"

namespace tamarind::skin {
namespace {

namespace fs = std::filesystem;
using Status = LayoutOutcome::Status;

// The two colours of the placeholder picture: a red inside and a black ring. Both have full alpha,
// so kBlack differs from the 0 that a transparent pixel reads as.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlack = qRgb(0, 0, 0);

// These numbers are both the N of an [ImageN] section and the index for face.image(). Whether an
// element is transparent decides how the ring of its placeholder comes out.
constexpr int kBody = 1;      // im_background: transparent
constexpr int kGlass = 2;     // im_background_screen_top: transparent
constexpr int kGameATop = 4;  // btn_game_a_top: opaque
constexpr int kHero = 49;     // im_hero_01: transparent

// Every line ends in a newline, so sections can be joined to each other and to other text in any
// order. Positions and sizes come out in decimal; a test of the hexadecimal forms has to write its
// own text.
std::string image_section(int n, const std::string& file, int left, int top, int width,
                          int height) {
    return "[Image" + std::to_string(n) + "]\nFilename=" + file + "\nLeft=" + std::to_string(left) +
           "\nTop=" + std::to_string(top) + "\nWidth=" + std::to_string(width) +
           "\nHeight=" + std::to_string(height) + "\n";
}

// The format has no alpha channel, so the picture goes to disk fully opaque.
QImage solid(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A run folder: Config.ini and the skin folders (the working directory is
// elsewhere: names resolve beside Config.ini).
class Layout : public ::testing::Test {
protected:
    // Tests call this again between passes to change the skin under a face that is already laid
    // out.
    void config(const std::string& text) { m_dir.write("Config.ini", text); }

    // The folder is made first because QImage::save does not create one, and the suffix of the
    // name picks the file format. A failed ASSERT leaves just this helper; the test itself goes
    // on.
    void picture(const std::string& relative, const QImage& image) {
        m_dir.make_folder(fs::path(relative).parent_path());
        const fs::path file = m_dir.path() / relative;
        ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
    }

    // The screen size counts in windowed mode too, where it bounds the face. The budget is in
    // pixels, summed over pictures.
    LayoutOutcome run(bool fullscreen, QSize screen = {1920, 1080},
                      qint64 budget = kSkinPixelBudget) {
        return Gfx_Init_Game(face, {m_dir.path() / "Config.ini", screen, fullscreen, budget});
    }

    // A new fixture is built for each test, so this begins in the form's own state and carries
    // over between the passes of a single test.
    Face face;
    tamarind::testing::TempDir m_dir;
};

// No pass is run here: these are the values a new Face holds, which later tests take as given when
// they check that something was left alone.
TEST_F(Layout, FormStartsWithTheStackFlagsAndTheVisibleBody) {
    EXPECT_EQ(face.client, QSize(564, 372));
    EXPECT_TRUE(face.see_through);
    EXPECT_EQ(face.background, QColor(Qt::white));
    for (int n = 1; n <= kSkinElementCount; ++n) {
        // Elements 3 to 13 are the opaque ones. Six of them (4, 6, 8, 9, 11 and 13) start out
        // visible, together with the two transparent body elements 1 and 2.
        const bool buttons = n >= 3 && n <= 13;
        EXPECT_EQ(face.image(n).transparent, !buttons) << n;
        const bool shown =
            n == 1 || n == 2 || n == 9 || n == 4 || n == 6 || n == 8 || n == 11 || n == 13;
        EXPECT_EQ(face.image(n).visible, shown) << n;
        EXPECT_FALSE(face.image(n).picture) << n;
    }
    EXPECT_TRUE(face.backdrop.visible);
    EXPECT_FALSE(face.backdrop.transparent);
    EXPECT_EQ(face.backdrop.rect, QRect(0, 0, 564, 372));
    EXPECT_TRUE(face.logo.visible);
    EXPECT_TRUE(face.logo.transparent);
    EXPECT_EQ(face.logo.rect, QRect(0, 0, 64, 64));
    EXPECT_FALSE(face.menu_background.visible);
    EXPECT_FALSE(face.menu_top.visible);
}

TEST_F(Layout, WindowedDefaultsPlaceEveryElementOnAMagentaSeeThroughFace) {
    picture("Graphics/Skin/body.bmp", solid(564, 372, qRgb(90, 90, 90)));
    picture("Graphics/Skin/hero.png", solid(20, 30, qRgb(0, 0, 0)));
    config("[Common]\n" + image_section(kBody, "body.bmp", 0, 0, 564, 372) +
           image_section(kHero, "hero.png", 120, 80, 20, 30));
    // The backdrop gets a picture beforehand so that the checks below can tell hiding it from
    // dropping it.
    face.backdrop.picture = placeholder_picture(false);

    const LayoutOutcome outcome = run(false);
    ASSERT_EQ(outcome.status, Status::Done) << outcome.message;
    // The outcome lists the numbers of the elements that were given a picture in this pass. An
    // element without a section, such as kGlass here, is not among them.
    EXPECT_EQ(outcome.pictures_given, (std::vector<int>{kBody, kHero}));
    EXPECT_EQ(face.client, QSize(564, 372));
    EXPECT_EQ(face.backdrop.rect, QRect(0, 0, 564, 372));
    EXPECT_TRUE(face.see_through);
    // The file names no TranspColor, so magenta is the default. The background takes the same
    // colour, which makes the parts no element covers see-through.
    EXPECT_EQ(face.see_through_colour, QColor(255, 0, 255));
    EXPECT_EQ(face.background, QColor(255, 0, 255));
    EXPECT_EQ(face.image(kBody).rect, QRect(0, 0, 564, 372));
    EXPECT_EQ(face.image(kHero).rect, QRect(120, 80, 20, 30));
    EXPECT_EQ(face.image(kHero).picture->kind, PictureKind::Png);
    EXPECT_EQ(face.image(kGlass).rect, QRect(0, 0, 0, 0));  // no section: 0 x 0 at the origin
    EXPECT_FALSE(face.backdrop.visible);
    EXPECT_TRUE(face.backdrop.picture);  // hidden, not forgotten
    EXPECT_FALSE(face.logo.visible);
    EXPECT_FALSE(face.menu_background.visible);
    EXPECT_FALSE(face.menu_top.visible);
    // Visibility belongs to the form and the device.
    EXPECT_TRUE(face.image(kBody).visible);
    // Being given a picture does not show an element: the hero now has one and stays hidden.
    EXPECT_FALSE(face.image(kHero).visible);
}

TEST_F(Layout, FullscreenCentresTheFaceOrUsesTheGivenOffsets) {
    struct Case {
        QSize screen;
        QSize game;
        std::string offset_x, offset_y;
        QPoint expected;  // the offsets
    };
    // The first case is (1024 - 564) / 2 = 230 and (768 - 372) / 2 = 198. An empty offset, "0" and
    // text that is no number centre just as "Center" does, so an offset of 0 cannot be asked for.
    // Other numbers are taken as they are, negative ones included, and $10 is hexadecimal for 16.
    const Case cases[] = {
        {{1024, 768}, {564, 372}, "Center", "Center", {230, 198}},
        {{1365, 768}, {564, 372}, "", "0", {400, 198}},       // 801 / 2 truncated
        {{544, 352}, {564, 372}, "Center", "x", {-10, -10}},  // cut evenly on both sides
        {{563, 371}, {564, 372}, "0", "0", {0, 0}},           // -1 / 2 truncated toward zero
        {{1024, 768}, {564, 372}, "-20", "$10", {-20, 16}},
    };
    for (const Case& c : cases) {
        // The hero's name is "nil" and the body's is empty, so no picture files are needed: the
        // placing is tested by itself.
        config("[Common]\nGameWidth=" + std::to_string(c.game.width()) +
               "\nGameHeight=" + std::to_string(c.game.height()) +
               "\n[Fullscreen]\nBgColor=$00302010\nGameOffsetX=" + c.offset_x +
               "\nGameOffsetY=" + c.offset_y + "\n" + image_section(kHero, "nil", 5, 7, 20, 30) +
               image_section(kBody, "", 0, 0, 564, 372));
        const LayoutOutcome outcome = run(true, c.screen);
        ASSERT_EQ(outcome.status, Status::Done) << outcome.message;
        EXPECT_EQ(face.client, c.screen);
        // The backdrop covers the whole screen, not just the area of the face.
        EXPECT_EQ(face.backdrop.rect, QRect(QPoint(0, 0), c.screen));
        // The offset is added to the element's own Left and Top and the size is not scaled: in the
        // first case the hero lands at 230 + 5 = 235 and 198 + 7 = 205.
        EXPECT_EQ(face.image(kHero).rect, QRect(c.expected + QPoint(5, 7), QSize(20, 30)))
            << c.screen.width() << " " << c.offset_x;
        EXPECT_EQ(face.image(kBody).rect.topLeft(), c.expected);
        EXPECT_FALSE(face.see_through);
        // The low byte of the number is red, then come green and blue: $00302010 gives red 0x10,
        // green 0x20 and blue 0x30.
        EXPECT_EQ(face.background, QColor(0x10, 0x20, 0x30));
        EXPECT_TRUE(face.menu_background.visible);
        EXPECT_TRUE(face.menu_top.visible);
        // The menu buttons stay in the corner of the screen; the face's offsets do not move them.
        EXPECT_EQ(face.menu_background.rect, QRect(0, 0, 36, 32));
        EXPECT_EQ(face.menu_top.rect.topLeft(), QPoint(0, 0));
    }
}

TEST_F(Layout, LogoTakesItsPictureSizeAndGoesToItsCorner) {
    // The file sets no BackdropDir, so the logo is looked for in the default folder, which it
    // shares with the backdrop.
    picture("Graphics/Backdrops/logo.png", solid(200, 100, qRgb(1, 2, 3)));
    struct Case {
        int position;
        QPoint expected;
    };
    // 4 and -1 leave the logo where the form (or the previous pass) put it.
    const Case cases[] = {{4, {0, 0}},    {3, {1720, 980}}, {-1, {1720, 980}},
                          {1, {1720, 0}}, {2, {0, 980}},    {0, {0, 0}}};
    // The passes share one face, so the order of the cases matters: -1 follows 3 so that the kept
    // corner, 1920 - 200 = 1720 and 1080 - 100 = 980, differs from the origin where the logo
    // began.
    for (const Case& c : cases) {
        config("[Fullscreen]\nLogoFile=logo.png\nLogoPosition=" + std::to_string(c.position) +
               "\n");
        const LayoutOutcome outcome = run(true, {1920, 1080});
        ASSERT_EQ(outcome.status, Status::Done) << outcome.message;
        // The size follows the picture even for the positions that leave the corner as it was.
        EXPECT_EQ(face.logo.rect, QRect(c.expected, QSize(200, 100))) << c.position;
        EXPECT_TRUE(face.logo.visible);
        EXPECT_TRUE(face.logo.picture);
    }
}

TEST_F(Layout, BackdropLoadsWhenPresentAndIsKeptWhenItsFileGoes) {
    picture("Graphics/Backdrops/sky.bmp", solid(300, 200, qRgb(0, 0, 200)));
    config("[Fullscreen]\nBackdropFile=sky.bmp\nBackdropStretch=1\n");
    // Hidden first, as a windowed pass leaves it, so that the check below proves the pass shows it
    // again.
    face.backdrop.visible = false;
    ASSERT_EQ(run(true).status, Status::Done);
    ASSERT_TRUE(face.backdrop.picture);
    EXPECT_TRUE(face.backdrop.visible);
    EXPECT_TRUE(face.backdrop_stretch);
    // The element fills the screen although its picture is 300 x 200.
    EXPECT_EQ(face.backdrop.rect, QRect(0, 0, 1920, 1080));
    // Opaque element: the bitmap keeps its bottom-left colour.
    EXPECT_EQ(face.backdrop.picture->image.pixel(0, 199), qRgb(0, 0, 200));

    // A missing backdrop (or logo) gets no placeholder and changes nothing;
    // the stretch flag goes with a loaded picture only.
    config("[Fullscreen]\nBackdropFile=gone.bmp\nBackdropStretch=256\nLogoFile=gone.png\n");
    ASSERT_EQ(run(true).status, Status::Done);
    // The size tells that this is still the picture of the first pass.
    EXPECT_EQ(face.backdrop.picture->image.size(), QSize(300, 200));
    EXPECT_TRUE(face.backdrop.visible);
    EXPECT_TRUE(face.backdrop_stretch);
    EXPECT_FALSE(face.logo.picture);
    EXPECT_EQ(face.logo.rect, QRect(0, 0, 64, 64));
}

TEST_F(Layout, MissingPicturesGetThePlaceholderKeyedByTheElement) {
    // The hero and the button name the same missing file, so any difference between their
    // placeholders comes from the element being transparent or opaque.
    config("[Common]\n" + image_section(kHero, "missing.bmp", 10, 10, 30, 30) +
           image_section(kGameATop, "missing.bmp", 50, 50, 30, 30) +
           image_section(kGlass, "NIL", 0, 0, 10, 10) + image_section(kBody, "nil", 0, 0, 10, 10));
    const LayoutOutcome outcome = run(false);
    ASSERT_EQ(outcome.status, Status::Done) << outcome.message;
    // The list is in the order of the element numbers, 2, 4, 49, not in that of the sections in
    // the file, where 49 comes first.
    EXPECT_EQ(outcome.pictures_given, (std::vector<int>{kGlass, kGameATop, kHero}));
    EXPECT_FALSE(face.image(kBody).picture);  // "nil": no picture
    ASSERT_TRUE(face.image(kGlass).picture);  // "NIL" is a file name

    const QImage& keyed = face.image(kHero).picture->image;
    const QImage& ringed = face.image(kGameATop).picture->image;
    ASSERT_EQ(keyed.size(), QSize(10, 10));
    ASSERT_EQ(ringed.size(), QSize(10, 10));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The ring is one pixel wide. On the transparent hero it reads 0, with no alpha left;
            // on the opaque button it stays black. So (0, 5) differs between the two while (5, 5)
            // is red in both.
            const bool ring = x == 0 || y == 0 || x == 9 || y == 9;
            EXPECT_EQ(keyed.pixel(x, y), ring ? 0u : kRed) << x << "," << y;
            EXPECT_EQ(ringed.pixel(x, y), ring ? kBlack : kRed) << x << "," << y;
        }
    }
}

TEST_F(Layout, ARerunReadsTheChangedFileAndKeepsWhatItDoesNotTouch) {
    picture("Graphics/Skin/hero.png", solid(20, 30, qRgb(0, 0, 0)));
    config("[Common]\nGameWidth=564\n" + image_section(kHero, "hero.png", 5, 5, 20, 30));
    ASSERT_EQ(run(false).status, Status::Done);
    face.image(kHero).visible = true;  // as the device would

    // "nil" takes no picture away: it gives none in this pass, and the one from the first pass
    // stays. The rectangle is read anew all the same.
    config("[Common]\nGameWidth=600\n[Fullscreen]\nGameOffsetX=100\nGameOffsetY=50\n" +
           image_section(kHero, "nil", 6, 6, 21, 31));
    const LayoutOutcome to_fullscreen = run(true);
    ASSERT_EQ(to_fullscreen.status, Status::Done) << to_fullscreen.message;
    EXPECT_TRUE(to_fullscreen.pictures_given.empty());
    // The offsets 100 and 50 plus the element's own 6 and 6.
    EXPECT_EQ(face.image(kHero).rect, QRect(106, 56, 21, 31));
    ASSERT_TRUE(face.image(kHero).picture);
    // The old 20 x 30 picture now sits in a rectangle of 21 x 31, as the two are set
    // independently.
    EXPECT_EQ(face.image(kHero).picture->image.size(), QSize(20, 30));
    EXPECT_TRUE(face.image(kHero).visible);

    // The file is the same as for the fullscreen pass, but its [Fullscreen] offsets do not apply
    // here, so the hero goes back to plain 6, 6.
    const LayoutOutcome back = run(false);
    ASSERT_EQ(back.status, Status::Done) << back.message;
    // The width comes from the changed file; GameHeight is not in it, so the height is the default
    // 372.
    EXPECT_EQ(face.client, QSize(600, 372));
    EXPECT_EQ(face.image(kHero).rect, QRect(6, 6, 21, 31));
    EXPECT_TRUE(face.see_through);
    EXPECT_FALSE(face.menu_top.visible);
}

// A skin gone at a display-mode switch: the face stays as the windowed
// pass left it, menu buttons included, for a window that stays windowed.
TEST_F(Layout, MissingConfigReportsAndLeavesTheFaceAsItWas) {
    // Odd values that no default would give, so a pass that touched either rectangle would show.
    face.image(kHero).rect = QRect(1, 2, 3, 4);
    face.menu_background.rect = QRect(5, 6, 7, 8);
    const LayoutOutcome outcome = run(true);
    EXPECT_EQ(outcome.status, Status::ConfigMissing);
    EXPECT_EQ(outcome.message,
              "Configuration file (Config.ini) not found. Please reinstall the game.");
    // A completed fullscreen pass shows both menu buttons, so their staying hidden tells that this
    // one ended before that step.
    EXPECT_FALSE(face.menu_background.visible);
    EXPECT_FALSE(face.menu_top.visible);
    EXPECT_EQ(face.menu_background.rect, QRect(5, 6, 7, 8));
    EXPECT_EQ(face.client, QSize(564, 372));
    EXPECT_EQ(face.image(kHero).rect, QRect(1, 2, 3, 4));
    EXPECT_TRUE(face.see_through);

    m_dir.make_folder("Config.ini");  // a folder is no file
    EXPECT_EQ(run(true).status, Status::ConfigMissing);
    EXPECT_FALSE(face.menu_top.visible);
}

// A Config.ini is bounded before it is read: at the limit it loads, one
// byte more is refused with a message naming it.
TEST_F(Layout, ConfigIniOverTheLimitIsRefusedNamingIt) {
    const std::string head = "[Common]\nGameWidth=200\nGameHeight=100\n";
    // Pads the text with one long ini comment, which changes no setting. The 2 taken off are the
    // semicolon and the closing newline, so the result has exactly the size asked for. That size
    // must be at least head.size() + 2, or the unsigned subtraction wraps round.
    const auto padded = [&](std::uintmax_t size) {
        return head + ';' + std::string(size - head.size() - 2, 'x') + '\n';
    };
    config(padded(IniFile::kMaxFileSize));
    ASSERT_EQ(run(false).status, Status::Done);
    // The size from the head shows that the file's settings were used, not merely that the file
    // was accepted.
    EXPECT_EQ(face.client, QSize(200, 100));

    config(padded(IniFile::kMaxFileSize + 1));
    const LayoutOutcome outcome = run(false);
    // An oversized file gives the same status as an absent one; the message is what tells them
    // apart.
    EXPECT_EQ(outcome.status, Status::ConfigMissing);
    EXPECT_EQ(outcome.message, (m_dir.path() / "Config.ini").string() +
                                   ": error: the file is 1048577 bytes, more than this program "
                                   "reads (1048576 bytes); a skin's Config.ini takes a few "
                                   "kilobytes");
    EXPECT_EQ(IniFile::load(m_dir.path() / "Config.ini").was_read(), false);
}

TEST_F(Layout, AColourThatIsNoNumberStopsThePassBeforeTheMenuButtons) {
    picture("Graphics/Backdrops/sky.png", solid(30, 20, qRgb(0, 0, 200)));
    struct Case {
        bool fullscreen;
        std::string config;
        std::string message;
    };
    // Each display mode reads its own colour: BgColor in fullscreen, TranspColor in windowed mode.
    // The second value fails on its last character, as g is no hexadecimal digit. The message
    // quotes the text as it stands in the file.
    const Case cases[] = {
        {true, "[Fullscreen]\nBackdropFile=sky.png\nBgColor=black\n",
         "'black' is not a valid integer value"},
        {false, "[VideoMode]\nTranspColor=$00ff00fg\n", "'$00ff00fg' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        // Each case needs a new face, or the backdrop picture loaded by the first would still be
        // there when the second expects none.
        face = Face{};
        config("[Common]\nGameWidth=400\n" + c.config + image_section(kHero, "x.bmp", 9, 9, 9, 9));
        const LayoutOutcome outcome = run(c.fullscreen);
        EXPECT_EQ(outcome.status, Status::Failed);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_FALSE(face.menu_top.visible);
        EXPECT_FALSE(face.menu_background.visible);
        EXPECT_EQ(face.client, QSize(400, 372));  // done before the colour
        EXPECT_FALSE(face.image(kHero).picture);  // not reached
        EXPECT_EQ(face.background, QColor(Qt::white));
        EXPECT_TRUE(face.see_through);
        // The backdrop is loaded before BgColor is read, so the failed fullscreen pass has already
        // put its picture in the face. A failed pass does not undo the steps it has done.
        EXPECT_EQ(face.backdrop.picture.has_value(), c.fullscreen);
        EXPECT_TRUE(face.backdrop.visible);  // the windowed pass stopped before hiding it
    }
}

TEST_F(Layout, AnUndecodablePictureStopsThePassNamingTheFile) {
    picture("Graphics/Skin/body.png", solid(8, 8, qRgb(9, 9, 9)));
    // This file exists but cannot be decoded, which is an error; the placeholder is for files that
    // are not there.
    m_dir.write("Graphics/Skin/broken.bmp", "BM this is no bitmap");
    config("[Fullscreen]\n" + image_section(kBody, "body.png", 0, 0, 8, 8) +
           image_section(kGlass, "broken.bmp", 3, 3, 8, 8) +
           image_section(kHero, "missing.bmp", 3, 3, 8, 8));
    const LayoutOutcome outcome = run(true);
    EXPECT_EQ(outcome.status, Status::Failed);
    EXPECT_NE(outcome.message.find("broken.bmp"), std::string::npos) << outcome.message;
    // Elements are handled in the order of their numbers. The body, 1, was done before the glass,
    // 2, failed, and the hero, 49, was not reached, so it lacks even a placeholder.
    EXPECT_EQ(outcome.pictures_given, (std::vector<int>{kBody}));
    EXPECT_TRUE(face.image(kBody).picture);
    EXPECT_FALSE(face.image(kGlass).picture);
    EXPECT_FALSE(face.image(kHero).picture);
    EXPECT_FALSE(face.menu_top.visible);
}

TEST_F(Layout, AllPicturesTheFaceHoldsShareOneBudget) {
    picture("Graphics/Skin/body.bmp", solid(10, 10, qRgb(60, 60, 60)));
    picture("Graphics/Skin/hero.png", solid(4, 4, qRgb(1, 1, 1)));
    picture("Graphics/Backdrops/back.bmp", solid(8, 8, qRgb(2, 2, 2)));
    config("[Fullscreen]\nBackdropFile=back.bmp\n" +
           image_section(kBody, "body.bmp", 0, 0, 10, 10) +
           image_section(kHero, "hero.png", 0, 0, 4, 4));
    // 100 + 16 + 64 pixels: they fit exactly, pass after pass, as each
    // pass's pictures take the place of the last one's.
    for (int pass = 0; pass < 2; ++pass) {
        const LayoutOutcome outcome = run(true, {100, 60}, 180);
        ASSERT_EQ(outcome.status, Status::Done) << outcome.message;
    }
    // The backdrop stays in the face in windowed mode and still counts.
    const LayoutOutcome windowed = run(false, {100, 60}, 179);
    ASSERT_EQ(windowed.status, Status::Failed);
    // The backdrop's 64 pixels and the hero's 16 from the last pass are still held, which leaves
    // 179 - 80 = 99. The body's own earlier 100 are not counted, since the new picture would
    // replace them, but its 100 new pixels are one too many.
    EXPECT_EQ(windowed.message, "Cannot load '" +
                                    files::shown_path(m_dir.path() / "Graphics/Skin/body.bmp") +
                                    "': the picture is 10 x 10 pixels, more than is left (99) of "
                                    "the 179 pixels that the skin's pictures may take together");
    EXPECT_EQ(face.image(kBody).picture->image.size(), QSize(10, 10));  // the earlier one
}

TEST_F(Layout, WindowsMadeSkinLoads) {
    // The names on disk differ in letter case from those in the file below, so on a case-sensitive
    // file system they are found only if the lookup ignores case.
    picture("Graphics/Skin/Body.bmp", solid(40, 30, qRgb(60, 60, 60)));
    // This one lies outside the skin folder: its name in the file climbs two levels from
    // graphics\SKIN to the run folder and goes down again.
    picture("Skins/Blue/hero one.png", solid(4, 4, qRgb(1, 1, 1)));
    picture("Graphics/Backdrops/Logo.PNG", solid(16, 8, qRgb(1, 1, 1)));
    // Line ends are CR LF, folders are split by backslashes, with and without one at the end, and
    // section and key names come in mixed case. Left and Top use both hexadecimal prefixes, 0x and
    // $.
    const std::string text =
        "[common]\r\nSkinDir = graphics\\SKIN\r\nGameWidth = 40\r\nGameHeight=30\r\n"
        "[FULLSCREEN]\r\nBackdropDir=GRAPHICS\\backdrops\\\r\nLogoFile=logo.png\r\n"
        "[image1]\r\nFILENAME=BODY.BMP\r\nleft=0x10\r\nTop=$8\r\nWidth=40\r\nHeight=30\r\n"
        "[Image49]\r\nFilename=..\\..\\Skins\\blue\\Hero One.png\r\nWidth=4\r\nHeight=4\r\n";
    config(text);
    const LayoutOutcome outcome = run(true, {100, 60});
    ASSERT_EQ(outcome.status, Status::Done) << outcome.message;
    EXPECT_EQ(outcome.pictures_given, (std::vector<int>{kBody, kHero}));
    EXPECT_EQ(face.image(kBody).picture->image.size(), QSize(40, 30));
    EXPECT_EQ(face.image(kHero).picture->image.size(), QSize(4, 4));
    // Centring gives (100 - 40) / 2 = 30 and (60 - 30) / 2 = 15; to these come Left, 0x10 = 16,
    // and Top, $8 = 8.
    EXPECT_EQ(face.image(kBody).rect, QRect(30 + 16, 15 + 8, 40, 30));
    // With no LogoPosition in the file the logo goes to the top right: 100 - 16 = 84.
    EXPECT_EQ(face.logo.rect, QRect(84, 0, 16, 8));
}

TEST_F(Layout, OutlandishNumbersGiveEmptyOrFarAwayElementsNotOverflows) {
    config(
        "[Common]\nGameWidth=2147483647\nGameHeight=-5\n[Fullscreen]\nGameOffsetX=$7FFFFFFF\n"
        "GameOffsetY=-2147483648\n" +
        image_section(kHero, "", 2147483647, -2147483647, -40, 2147483647));
    // Windowed, the face is the window: no larger than the screen, and
    // without a height it keeps the form's, and the pass says why.
    const LayoutOutcome windowed = run(false);
    ASSERT_EQ(windowed.status, Status::Failed);
    EXPECT_EQ(windowed.message,
              "Config.ini gives the device face a size of 2147483647 x -5 pixels "
              "(GameWidth x GameHeight): it needs at least 1 x 1.");
    // The two measures are treated separately: the huge width is cut to the screen's 1920, while
    // the height of -5 is ignored and 372 stays.
    EXPECT_EQ(face.client, QSize(1920, 372));
    EXPECT_EQ(face.image(kHero).rect.width(), 0);
    // The same file passes in fullscreen, where the window takes the size of the screen and not
    // that of the face.
    ASSERT_EQ(run(true).status, Status::Done);
    const QRect hero = face.image(kHero).rect;
    // Added in 32 bits, offset and Left would wrap to -2, and offset and Top to 1, which would put
    // the hero near the origin. The checks ask for far away in the right direction and leave the
    // exact bounds open.
    EXPECT_GT(hero.left(), 1'000'000);
    EXPECT_LT(hero.top(), -1'000'000);
    EXPECT_GE(hero.width(), 0);
}

#ifdef TAMARIND_SHIPPED_SKIN_DIR
// The skin the build draws into the run folder loads completely, in both
// display modes, without a single placeholder.
TEST(ShippedSkin, LoadsWithoutPlaceholdersOrErrors) {
    const fs::path app = TAMARIND_SHIPPED_SKIN_DIR;
    ASSERT_TRUE(fs::exists(app / "Config.ini")) << app;
    // The test reads the same file itself to work out which elements should get a picture.
    const SkinConfig config = SkinConfig::read(IniFile::load(app / "Config.ini"));
    for (bool fullscreen : {false, true}) {
        Face face;
        const LayoutOutcome outcome =
            Gfx_Init_Game(face, {app / "Config.ini", {1920, 1080}, fullscreen});
        ASSERT_EQ(outcome.status, Status::Done) << outcome.message;
        std::vector<int> named;
        for (int n = 1; n <= kSkinElementCount; ++n) {
            if (!config.image(n).Filename.names_picture()) continue;
            named.push_back(n);
            // An element whose file is missing gets a placeholder and is still listed in
            // pictures_given, so the outcome alone would not reveal it. Each named file is
            // therefore looked up as well.
            EXPECT_TRUE(
                resolve_existing_file(app, config.common.SkinDir, config.image(n).Filename.text))
                << "Image" << n << " " << config.image(n).Filename.text;
        }
        EXPECT_EQ(outcome.pictures_given, named);
        // Guards against a file that names few pictures or none, for which the checks above would
        // pass without testing much.
        EXPECT_GE(named.size(), 80u);
        // A missing backdrop or logo gives neither an error nor a placeholder, so it has to be
        // checked here by itself.
        if (fullscreen) {
            EXPECT_TRUE(face.backdrop.picture);
            EXPECT_TRUE(face.logo.picture);
        }
    }
}
#endif

}  // namespace
}  // namespace tamarind::skin
