// The face widget under the offscreen platform: layout, shape, painting,
// pointer routing, drag, hints and the keyboard.

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QToolTip>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "input/integer_settings.h"
#include "skin/skin_findings.h"
#include "skin/skin_paths.h"
#include "tests/common/quiet_host.h"
#include "tests/common/temp_dir.h"
#include "window/device_clock.h"
#include "window/main_window.h"

namespace tamarind::window {
namespace {

using core::Segment;

// Drives a real MainWindow and core::Device without a user: events go straight to the window, and
// the tests read the outcome from the device's state, the window's geometry, mask and hints, or
// the pixels of a grab. The fixture binds the default keys and leaves layout to each test, which
// picks windowed or fullscreen and then calls lay_out() before it looks at the face. The device's
// clock stands still unless a test starts it, so a change of the device reaches the picture
// through device_changed(). The last tests build their own window on tiny configs to see what
// missing pictures and unusable sizes give.
class DefaultSettings final : public input::IntegerSettings {
public:
    // Answering with the caller's default gives the built-in key bindings on every machine, and
    // dropping the writes keeps a test from changing stored settings.
    int read_integer(std::string_view, int def) override { return def; }
    void write_integer(std::string_view, int) override {}
};

// A window on the shipped skin, laid out windowed, its clock not started.
class MainWindowTest : public ::testing::Test {
protected:
    // The hints quote the bound keys, so the bindings are set up before the hints are made from
    // them.
    MainWindowTest() {
        keys.set_up(settings);
        window.update_hints();
    }

    // The mode is set before the layout because the layout places the face by it: centred on the
    // screen in fullscreen, in a window of the face's own size otherwise. The helper returns void
    // because ASSERT_EQ needs that.
    void lay_out(bool fullscreen, QSize screen = {1920, 1080}) {
        window.set_fullscreen(fullscreen);
        const auto outcome = window.lay_out(skin::config_path_in(TAMARIND_APP_DIR), screen);
        ASSERT_EQ(outcome.status, skin::LayoutOutcome::Status::Done) << outcome.message;
    }

    // The centre is in face pixels. It serves as a window position only at 1x; a zoomed test has
    // to scale it first.
    QPoint centre_of(int skin_number) const {
        return window.face().image(skin_number).rect.center();
    }

    // As Qt has it, `held` is the state after the event: a press includes its own button, a
    // release no longer does, and a move has Qt::NoButton as `button`. The global position is
    // worked out from where the window is at that moment, which the drag tests depend on.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), QPointF(window.mapToGlobal(at)), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(&window, &e);
    }
    void key(QEvent::Type type, Qt::Key k) {
        QKeyEvent e(type, k, Qt::NoModifier);
        QApplication::sendEvent(&window, &e);
    }

    // The order of these members matters: the device is built on the host, and the window on the
    // device and the keys. Destruction runs backwards, so the window goes while the things it was
    // built on still exist.
    tamarind::testing::QuietHost host;
    core::Device device{host};
    DefaultSettings settings;
    input::KeyBindings keys;
    MainWindow window{device, keys};
};

// These are the numbers of the skin's [ImageN] sections, the same ones that face().image() takes.
constexpr int kBody = 1, kGlass = 2, kGameADown = 3, kGameATop = 4, kSetTop = 9;

TEST_F(MainWindowTest, WindowedFaceIsShapedBySeeThroughColour) {
    lay_out(false);
    EXPECT_EQ(window.size(), QSize(564, 372));
    const QRegion& shape = window.shape();
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));  // the rounded corner is see-through
    EXPECT_TRUE(shape.contains(QPoint(282, 186)));
    EXPECT_FALSE(window.mask().isEmpty());
}

TEST_F(MainWindowTest, FullscreenCoversTheScreen) {
    lay_out(true, {1024, 768});
    EXPECT_EQ(window.size(), QSize(1024, 768));
    EXPECT_TRUE(window.mask().isEmpty());
    // The 564 x 372 face is centred: (1024 - 564) / 2 = 230 and (768 - 372) / 2 = 198.
    EXPECT_EQ(window.face().image(kBody).rect.topLeft(), QPoint(230, 198));
    // Back to windowed: the shape comes back.
    lay_out(false);
    EXPECT_EQ(window.size(), QSize(564, 372));
    EXPECT_FALSE(window.mask().isEmpty());
}

// The backdrop is held at the size shown (cut to the screen when it is
// larger, whole when smaller, on the background colour); what the window
// paints of it is the whole picture centred, whatever the screen.
TEST_F(MainWindowTest, FullscreenPaintsTheBackdropCentredOnAnyScreen) {
    const QImage whole(QString::fromStdString(
        (std::filesystem::path(TAMARIND_APP_DIR) / "Graphics/Backdrops/backdrop.jpg").string()));
    ASSERT_EQ(whole.size(), QSize(1920, 1080));
    // The three screens are one that equals the picture, one that is smaller and one that is
    // larger both ways, so the offset below is zero, negative and positive in turn.
    for (const QSize screen : {QSize(1920, 1080), QSize(1024, 768), QSize(2400, 1300)}) {
        SCOPED_TRACE(screen.width());
        lay_out(true, screen);
        ASSERT_TRUE(window.face().backdrop.picture);
        // boundedTo takes the smaller width and the smaller height: 1024 x 768 on the small
        // screen, but the picture's own 1920 x 1080 on the 2400 x 1300 one.
        EXPECT_EQ(window.face().backdrop.picture->image.size(), screen.boundedTo(whole.size()));
        const QImage painted = window.grab().toImage();
        const QPoint offset((screen.width() - whole.width()) / 2,
                            (screen.height() - whole.height()) / 2);
        // Away from the face, the logo and the menu button.
        for (const QPoint at : {QPoint(0, screen.height() - 1), QPoint(60, 60),
                                QPoint(screen.width() - 1, screen.height() - 1),
                                QPoint(screen.width() / 5, screen.height() * 4 / 5)}) {
            SCOPED_TRACE(at.x());
            // This turns a screen point into a point of the uncut picture. On 1024 x 768 the
            // offset is (-448, -156), so (60, 60) shows picture pixel (508, 216). On 2400 x 1300
            // it is (240, 110), so the same point falls at (-180, -50), outside the picture, and
            // must have the background colour.
            const QPoint in_whole = at - offset;
            const QColor expected = whole.rect().contains(in_whole) ? whole.pixelColor(in_whole)
                                                                    : window.face().background;
            EXPECT_EQ(painted.pixelColor(at), expected);
        }
    }
}

// Behind the start-up dialog the window holds no backdrop: the layout
// checks it, and the window decodes it as it comes into view.
TEST_F(MainWindowTest, AWindowWaitingToShowGetsItsBackdropWhenItShows) {
    lay_out(true);
    // The fixture's window, laid out the usual way, supplies both the picture and the grab that
    // the late one has to match.
    const QImage kept = window.face().backdrop.picture->image;

    MainWindow waiting{device, keys};
    // The hold needs to be on only while lay_out runs. Lifting it afterwards does not bring the
    // picture in; that waits for show().
    waiting.hold_backdrop_until_shown(true);
    waiting.set_fullscreen(true);
    const auto outcome = waiting.lay_out(skin::config_path_in(TAMARIND_APP_DIR), {1920, 1080});
    waiting.hold_backdrop_until_shown(false);
    ASSERT_EQ(outcome.status, skin::LayoutOutcome::Status::Done) << outcome.message;
    EXPECT_FALSE(waiting.face().backdrop.picture);
    // The backdrop counts as visible although its picture is absent, so code that paints it cannot
    // take `visible` as proof that there is a picture.
    EXPECT_TRUE(waiting.face().backdrop.visible);

    waiting.show();
    ASSERT_TRUE(waiting.face().backdrop.picture);
    EXPECT_EQ(waiting.face().backdrop.picture->image, kept);
    EXPECT_EQ(waiting.grab().toImage(), window.grab().toImage());
}

TEST_F(MainWindowTest, PaintsWhatTheDeviceShows) {
    lay_out(false);
    const QRect bell = window.face().image(35).rect;  // im_panel_bell
    const QImage before = window.grab().toImage();
    // Starting the device changes its display, but the clock is not running here, so the window
    // has to be told before the second grab.
    device.start();
    window.device_changed();
    const QImage after = window.grab().toImage();
    // Only pixels inside the bell's rectangle are counted, so other segments lighting up elsewhere
    // at power-on cannot make the test pass.
    int differing = 0;
    for (int y = bell.top(); y <= bell.bottom(); ++y) {
        for (int x = bell.left(); x <= bell.right(); ++x) {
            differing += before.pixel(x, y) != after.pixel(x, y);
        }
    }
    EXPECT_GT(differing, 4) << "the bell shows in the power-on picture";
}

TEST_F(MainWindowTest, ButtonsPressAndReleaseWhereverThePointerGoes) {
    lay_out(false);
    mouse(QEvent::MouseButtonPress, centre_of(kGameATop), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(device.state().Inp_Game_A_Held);
    EXPECT_TRUE(device.display().visible(Segment::btn_game_a_down));
    // The pointer leaves the window with the button still down. The release out there must reach
    // GAME A all the same, or the button would stay held.
    mouse(QEvent::MouseMove, {-200, 900}, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {-200, 900}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(device.state().Inp_Game_A_Held);
    EXPECT_FALSE(device.display().visible(Segment::btn_game_a_down));

    // The right button sends nothing.
    mouse(QEvent::MouseButtonPress, centre_of(kGameATop), Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(device.state().Inp_Game_A_Held);
    mouse(QEvent::MouseButtonRelease, centre_of(kGameATop), Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(device.display().visible(Segment::btn_game_a_down));
}

TEST_F(MainWindowTest, TheScreenGlassTakesPressesOverSegments) {
    lay_out(false);
    device.start();
    window.device_changed();
    // A hero lies under the glass: a press there drags, it presses nothing.
    const QPoint hero = centre_of(49);
    ASSERT_TRUE(window.face().image(kGlass).rect.contains(hero));
    window.move(100, 100);
    mouse(QEvent::MouseButtonPress, hero, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, hero + QPoint(5, 5), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, hero + QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    // The window follows the pointer by exactly the (5, 5) it moved, which shows that the press
    // was taken as a drag.
    EXPECT_EQ(window.pos(), QPoint(105, 105));
}

TEST_F(MainWindowTest, DraggingTheBodyMovesTheWindowByThePointer) {
    lay_out(false);
    window.move(300, 200);
    // Ten pixels in from the left edge, at half the body's height, the press meets the body itself
    // rather than a button or the glass.
    const QPoint grab(10, window.face().image(kBody).rect.center().y());
    mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    // Offscreen, the widget moves at once, so each motion carries only its own step.
    mouse(QEvent::MouseMove, grab + QPoint(30, 5), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, grab + QPoint(20, 15), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, grab + QPoint(20, 15), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window.pos(), QPoint(350, 220));

    // SET drags too and presses nothing; in fullscreen nothing drags.
    mouse(QEvent::MouseButtonPress, centre_of(kSetTop), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, centre_of(kSetTop) + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, centre_of(kSetTop), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window.pos(), QPoint(351, 220));
    EXPECT_FALSE(device.state().Inp_Time_Dir_Held);

    lay_out(true, {1024, 768});
    window.move(0, 0);
    const QPoint body = centre_of(kBody);
    mouse(QEvent::MouseButtonPress, body, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, body + QPoint(40, 40), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, body + QPoint(40, 40), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window.pos(), QPoint(0, 0));
    // Fullscreen turns off only the dragging; a button still takes its press.
    mouse(QEvent::MouseButtonPress, centre_of(kGameATop), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(device.state().Inp_Game_A_Held);
}

// --watch's reload: an edit shows, the window stays where it was (about its
// centre when the face grows), the device runs on; a broken edit or a
// missing Config.ini leaves the last good face as it was.
TEST_F(MainWindowTest, ReloadingTheSkinKeepsTheLastGoodFace) {
    const tamarind::testing::TempDir dir;
    const std::filesystem::path app(TAMARIND_APP_DIR);
    // The pictures are copied into the temporary folder so that the test can add a broken one
    // there without touching the shipped skin.
    std::filesystem::copy(app / "Graphics/Skin", dir.make_folder("Graphics/Skin"));
    std::ifstream in(app / "Config.ini");
    const std::string shipped(std::istreambuf_iterator<char>(in), {});
    // Each call starts again from the shipped text, so edits do not pile up from one write to the
    // next: the later width edit puts SET back at Left=508. Only the first match of each pair is
    // replaced, and a text that is not found makes replace throw std::out_of_range.
    const auto edited = [&](std::vector<std::pair<std::string, std::string>> edits) {
        std::string text = shipped;
        for (const auto& [from, to] : edits) text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::filesystem::path config = dir.write("Config.ini", shipped);
    window.set_fullscreen(false);
    ASSERT_EQ(window.lay_out(config, {1920, 1080}).status, skin::LayoutOutcome::Status::Done);
    window.move(100, 100);
    // GAME A is held down through all the reloads, so a reload that reset the device or let go of
    // its buttons would show.
    window.press_button(core::Button::GameA, true);
    const QRect set_button = window.face().image(kSetTop).rect;

    // The file name is part of the text searched for, which ties the edit to SET's section;
    // another section could have the same Left.
    const std::string set_at = "Filename=btn_set_top.png\nLeft=508";
    dir.write("Config.ini", edited({{set_at, "Filename=btn_set_top.png\nLeft=400"}}));
    ASSERT_EQ(window.reload_skin(skin::read_skin_config(config)).status,
              skin::LayoutOutcome::Status::Done);
    // From Left=508 to Left=400 is a shift of -108, with the size unchanged.
    EXPECT_EQ(window.face().image(kSetTop).rect, set_button.translated(-108, 0));
    EXPECT_EQ(window.pos(), QPoint(100, 100));
    EXPECT_TRUE(device.state().Inp_Game_A_Held);

    dir.write("Config.ini", edited({{"GameWidth=564", "GameWidth=584"}}));
    ASSERT_EQ(window.reload_skin(skin::read_skin_config(config)).status,
              skin::LayoutOutcome::Status::Done);
    // The face grows by 584 - 564 = 20 pixels, so the left edge goes back by half of that, from
    // 100 to 90, and the centre stays. The height is the same, and so is the top.
    EXPECT_EQ(window.geometry(), QRect(90, 100, 584, 372));

    // Each breaks the pass after the SET button has moved, or before anything.
    dir.write("Graphics/Skin/broken.png", "no picture");
    // The first text moves SET to Left=9 and also names a picture that cannot be decoded, so a
    // pass that wrote straight into the live face would leave SET moved. The second has a colour
    // whose last digit is not hexadecimal. The empty entry makes the loop remove the file.
    const std::string breaks[] = {
        edited({{set_at, "Filename=btn_set_top.png\nLeft=9"},
                {"Filename=im_item_2_10.png", "Filename=broken.png"}}),
        edited({{"TranspColor=$00FF00FF", "TranspColor=$00FF00FG"}}),
        std::string(),  // no Config.ini
    };
    // This is a copy, not a reference, so it still holds the face of the last good reload, 584
    // wide, whatever the failing ones do to the window.
    const skin::Face good = window.face();
    for (const std::string& broken : breaks) {
        if (broken.empty()) {
            std::filesystem::remove(config);
        } else {
            dir.write("Config.ini", broken);
        }
        const skin::LayoutOutcome outcome = window.reload_skin(skin::read_skin_config(config));
        EXPECT_NE(outcome.status, skin::LayoutOutcome::Status::Done);
        // A failed reload has to come with a message even when there is no file to read.
        EXPECT_FALSE(outcome.message.empty());
        EXPECT_EQ(window.face().client, good.client);
        EXPECT_EQ(window.face().see_through_colour, good.see_through_colour);
        // For each image the rectangle and the presence of a picture are compared, which catches
        // both a half-applied layout and a lost picture.
        for (int n = 1; n <= 85; ++n) {
            EXPECT_EQ(window.face().image(n).rect, good.image(n).rect) << n;
            EXPECT_EQ(window.face().image(n).picture.has_value(),
                      good.image(n).picture.has_value());
        }
        EXPECT_EQ(window.geometry(), QRect(90, 100, 584, 372));
        EXPECT_TRUE(device.state().Inp_Game_A_Held);
    }
}

// At 2x every face pixel is a 2 x 2 block of the window: the mask, the
// buttons and the drag follow; a zoom that would not fit the screen gives
// the largest that does.
TEST_F(MainWindowTest, TheZoomedWindowKeepsShapePointerAndDragOnTheFace) {
    lay_out(false);
    window.move(300, 200);
    window.set_zoom(2);
    EXPECT_EQ(window.size(), QSize(1128, 744));
    const QRegion mask = window.mask();
    int mismatches = 0;
    // Every third face pixel is tried, at the first and the last window pixel of its 2 x 2 block.
    // A mask that is off by a single window pixel fails one of the two somewhere along the edge.
    for (int y = 0; y < 372; y += 3) {
        for (int x = 0; x < 564; x += 3) {
            const bool in = window.shape().contains(QPoint(x, y));
            mismatches += mask.contains(QPoint(2 * x, 2 * y)) != in;
            mismatches += mask.contains(QPoint(2 * x + 1, 2 * y + 1)) != in;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_FALSE(mask.contains(QPoint(1, 1)));

    const QRect game_a = window.face().image(kGameATop).rect;
    // bottomRight() is the button's last face pixel, and doubling it gives the first window pixel
    // of that block. Adding (1, 1) reaches the last window pixel that still belongs to the button;
    // (2, 2) further on is the next face pixel, which does not.
    const QPoint zoomed = game_a.bottomRight() * 2 + QPoint(1, 1);
    mouse(QEvent::MouseButtonPress, zoomed, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(device.state().Inp_Game_A_Held);
    mouse(QEvent::MouseButtonRelease, zoomed, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(device.state().Inp_Game_A_Held);
    mouse(QEvent::MouseButtonPress, zoomed + QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(device.state().Inp_Game_A_Held) << "just outside the button";
    mouse(QEvent::MouseButtonRelease, zoomed + QPoint(2, 2), Qt::LeftButton, Qt::NoButton);

    window.move(300, 200);
    const QPoint body(20, window.face().image(kBody).rect.center().y() * 2);
    mouse(QEvent::MouseButtonPress, body, Qt::LeftButton, Qt::LeftButton);
    // The odd 31 is on purpose: a drag counted in face pixels could not move the window by an odd
    // number at 2x.
    mouse(QEvent::MouseMove, body + QPoint(31, 5), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, body + QPoint(31, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window.pos(), QPoint(331, 205)) << "the window goes with the pointer";

    window.set_zoom(4);  // 2256 x 1488 would not fit 1920 x 1080
    // At 3x the window would be 1692 x 1116, still taller than 1080, so 2 is the largest whole
    // zoom that fits.
    EXPECT_EQ(window.scale(), 2);
    window.set_zoom(1);
    EXPECT_EQ(window.size(), QSize(564, 372));
    EXPECT_EQ(window.mask(), QRegion(window.shape()));
}

// The LCD's pixels become whole blocks of one colour; the body is smoothed;
// a repaint of one segment draws what a repaint of the whole face draws.
TEST_F(MainWindowTest, TheZoomKeepsTheSegmentsSharpAndSmoothsTheBody) {
    lay_out(false);
    device.start();
    window.device_changed();
    window.set_zoom(2);
    const QImage face = window.grab().toImage();
    // Counts the face pixels whose 2 x 2 block in the grab is not of one colour. With a picture
    // given, only its fully opaque pixels count, because the smoothed body shows through the rest
    // and would split blocks there. With nullptr every pixel of the rectangle counts.
    const auto blocks_split = [&](const QRect& r, const QImage* opaque_in) {
        int split = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QPoint in_picture = QPoint(x, y) - r.topLeft();
                if (opaque_in && (!opaque_in->rect().contains(in_picture) ||
                                  qAlpha(opaque_in->pixel(in_picture)) != 255)) {
                    continue;
                }
                const QRgb corner = face.pixel(2 * x, 2 * y);
                split += face.pixel(2 * x + 1, 2 * y) != corner ||
                         face.pixel(2 * x, 2 * y + 1) != corner ||
                         face.pixel(2 * x + 1, 2 * y + 1) != corner;
            }
        }
        return split;
    };
    for (const int segment : {35, 49, 26}) {  // the bell, a hero, a digit
        SCOPED_TRACE(segment);
        const QImage* picture = FacePainter::picture_of(segment, window.face(), device.display());
        ASSERT_TRUE(picture);
        EXPECT_EQ(blocks_split(window.face().image(segment).rect, picture), 0);
    }
    // The same count over the whole body must be large, which shows that the body was smoothed and
    // that the count does notice split blocks.
    EXPECT_GT(blocks_split(window.face().image(kBody).rect, nullptr), 100);

    // Around the bell, and an odd part of the body.
    const QRect bell = face_to_window(window.face().image(35).rect, 2);
    // Both rectangles begin at odd window coordinates, in the middle of a 2 x 2 block, where a
    // repaint that began its scaling at the edge of the dirty part would come out different. The
    // bell's doubled corner is even, and the margin of 3 makes it odd.
    for (const QRect around : {bell.adjusted(-3, -3, 3, 3), QRect(101, 201, 37, 29)}) {
        SCOPED_TRACE(around.x());
        QImage part(window.size(), QImage::Format_ARGB32_Premultiplied);
        part.fill(Qt::transparent);
        // Only `around` is rendered, and it is placed at its own spot in an image as large as the
        // window, so the two can be compared at the same coordinates.
        window.render(&part, around.topLeft(), QRegion(around));
        int differing = 0;
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                differing += part.pixel(x, y) != face.pixel(x, y);
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// "Fit" in fullscreen: the face as large as the screen allows, centred, the
// backdrop scaled with it; the pointer and the game menu at that scale.
TEST_F(MainWindowTest, FullscreenFitCentresTheLargestFaceAndTheMenuScalesWithIt) {
    window.set_zoom(kZoomFit);
    lay_out(true, {1920, 1080});
    // The tighter direction decides: 1080 / 372 is about 2.90 and 1920 / 564 about 3.40, so the
    // height sets the scale and the body spans rows 0 to 1079.
    const double scale = 1080.0 / 372;
    EXPECT_DOUBLE_EQ(window.scale(), scale);
    EXPECT_EQ(window.size(), QSize(1920, 1080));
    const QRect body = face_to_window(window.face().image(kBody).rect, scale);
    EXPECT_EQ(body.top(), 0);
    EXPECT_EQ(body.bottom(), 1079);
    // The body is about 1637 pixels wide and leaves some 141 on either side. The margin of 3
    // allows for rounding at this fractional scale.
    EXPECT_NEAR(body.left(), 1919 - body.right(), 3) << "centred";
    const QImage painted = window.grab().toImage();
    // Column 5 lies left of the face, so this pixel can only come from what is painted behind it.
    EXPECT_NE(painted.pixelColor(5, 1075), window.face().background) << "the backdrop";

    mouse(QEvent::MouseButtonPress,
          face_to_window(window.face().image(kGameATop).rect, scale).center(), Qt::LeftButton,
          Qt::LeftButton);
    EXPECT_TRUE(device.state().Inp_Game_A_Held);
    window.set_commands(nullptr);
    // Divided by the scale of about 2.90, (80, 70) gives (27, 24). A window that took the position
    // unscaled would look at the wrong place on the face.
    const QPoint menu_button(80, 70);  // (27, 24) on the face
    mouse(QEvent::MouseButtonPress, menu_button, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, menu_button, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(window.game_menu_open());

    // Back to 1x on the same screen: the face at its own size, centred.
    window.set_zoom(1);
    lay_out(true, {1920, 1080});
    // (1920 - 564) / 2 = 678 and (1080 - 372) / 2 = 354.
    EXPECT_EQ(window.face().image(kBody).rect.topLeft(), QPoint(678, 354));
}

// A red square says which picture it stands for, above a button's own
// hint; the next layout that finds the picture takes the words away.
TEST_F(MainWindowTest, ARedSquaresHintNamesTheMissingPicture) {
    tamarind::testing::TempDir skin;
    std::ifstream shipped(skin::config_path_in(TAMARIND_APP_DIR), std::ios::binary);
    std::string config(std::istreambuf_iterator<char>(shipped), {});
    const std::string skin_dir = std::string(TAMARIND_APP_DIR) + "/Graphics/Skin/";
    // The config is written to a temporary folder that has no pictures, so SkinDir is replaced, up
    // to the end of its line, by the full path of the shipped skin. Only the two names changed
    // below are then missing.
    config.replace(config.find("SkinDir="),
                   config.find('\n', config.find("SkinDir=")) - config.find("SkinDir="),
                   "SkinDir=" + skin_dir);
    config.replace(config.find("im_background.bmp"), 17, "gone.bmp");
    config.replace(config.find("btn_game_a_top.png"), 18, "missing.png");
    skin.write("Config.ini", config);
    window.set_fullscreen(false);
    (void)window.lay_out(skin.path() / "Config.ini", {1920, 1080});

    const std::string folder = skin::shown_path(
        std::filesystem::path(std::string(TAMARIND_APP_DIR) + "/Graphics/Skin").lexically_normal());
    EXPECT_EQ(window.hint_of(kBody).toStdString(),
              "Picture not found: gone.bmp (looked in " + folder + ")");
    // The missing picture comes first and the button's usual hint follows on a line of its own;
    // the body has no hint of its own and shows just the one line.
    EXPECT_EQ(window.hint_of(kGameATop).toStdString(),
              "Picture not found: missing.png (looked in " + folder +
                  ")\nclick or press '1' to start game A (hold to view highscore)");
    window.show();
    const QPoint body(5, window.height() / 2);
    // A real tooltip event checks the way from the pointer to the element as well, which the calls
    // of hint_of do not.
    QHelpEvent help(QEvent::ToolTip, body, window.mapToGlobal(body));
    QApplication::sendEvent(&window, &help);
    EXPECT_EQ(QToolTip::text().toStdString(), window.hint_of(kBody).toStdString());
    window.hide();

    // Laying out the shipped skin finds both pictures, so the body goes back to no hint and GAME A
    // to its plain one.
    lay_out(false);
    EXPECT_TRUE(window.hint_of(kBody).isEmpty());
    EXPECT_EQ(window.hint_of(kGameATop).toStdString(),
              "click or press '1' to start game A (hold to view highscore)");
}

TEST_F(MainWindowTest, HintsNameTheBoundKeys) {
    EXPECT_EQ(window.hint_of(kGameATop).toStdString(),
              "click or press '1' to start game A (hold to view highscore)");
    EXPECT_EQ(window.hint_of(13).toStdString(), "click or press 'right arrow' key");
    EXPECT_EQ(window.hint_of(kSetTop).toStdString(), "button disabled");
    EXPECT_TRUE(window.hint_of(kBody).isEmpty());
    // The pressed picture has no hint although it belongs to the same button: the words hang on
    // the upper picture, Image4.
    EXPECT_TRUE(window.hint_of(kGameADown).isEmpty());
}

// With F9's map on, the hint over an element names it rather than its key.
TEST_F(MainWindowTest, WithTheElementMapTheHintNamesTheElement) {
    lay_out(false);
    window.show();
    const QPoint at = centre_of(kGameATop);
    // Sends the tooltip event at the same point each time and returns the text then shown, so a
    // difference between two calls comes from the map being switched.
    const auto hint = [&] {
        QHelpEvent e(QEvent::ToolTip, at, window.mapToGlobal(at));
        QApplication::sendEvent(&window, &e);
        return QToolTip::text();
    };
    ASSERT_FALSE(window.hint_of(kGameATop).isEmpty());
    EXPECT_EQ(hint(), window.hint_of(kGameATop));
    window.show_element_map(true);
    EXPECT_TRUE(hint().startsWith(QStringLiteral("[Image4] btn_game_a_top\n")))
        << hint().toStdString();
    // Switching the map off must bring the key hint back, not leave the element's name standing.
    window.show_element_map(false);
    EXPECT_EQ(hint(), window.hint_of(kGameATop));
}

TEST_F(MainWindowTest, KeysDriveTheDeviceAndLosingFocusReleasesThem) {
    lay_out(false);
    device.start();
    key(QEvent::KeyPress, Qt::Key_1);
    EXPECT_TRUE(device.state().Inp_Game_A_Held);
    EXPECT_EQ(device.state().Gam_Mode, core::Mode_Time_1);
    key(QEvent::KeyPress, Qt::Key_Q);  // bound to nothing
    // Now a key and the mouse each hold a button, so the loss of focus has to release both kinds.
    mouse(QEvent::MouseButtonPress, centre_of(13), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(device.display().visible(Segment::btn_right_down));

    // No key release or mouse release is sent after this; the buttons can come up only through the
    // focus event.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&window, &out);
    EXPECT_FALSE(device.state().Inp_Game_A_Held);
    EXPECT_FALSE(device.display().visible(Segment::btn_game_a_down));
    EXPECT_FALSE(device.display().visible(Segment::btn_right_down));
    EXPECT_FALSE(device.state().Inp_Time_Dir_Held);
}

TEST_F(MainWindowTest, TheFacePictureIsTransparentWhereTheScreenShowsThrough) {
    for (const bool fullscreen : {false, true}) {
        SCOPED_TRACE(fullscreen ? "fullscreen" : "windowed");
        lay_out(fullscreen);
        const QImage picture = window.face_picture();
        EXPECT_EQ(picture.size(), window.size());
        // The corner is see-through in the window, but in fullscreen the backdrop fills it and the
        // picture is opaque there.
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), fullscreen ? 255 : 0) << "the rounded corner";
        const QPoint inside = window.face().image(kBody).rect.center();
        EXPECT_EQ(qAlpha(picture.pixel(inside)), 255);
        // Inside the body the picture must agree with what the window itself paints.
        EXPECT_EQ(picture.pixel(inside), window.grab().toImage().pixel(inside));
    }
}

TEST_F(MainWindowTest, F5ToF9AreTheWindowsOwnAndReachNoBinding) {
    lay_out(false);
    device.start();
    // `zoom` records the order of the steps as digits: a step of +1 adds the digit 3 and a step of
    // -1 the digit 1. F6 gives 0 * 10 + 3 = 3, then F5 gives 3 * 10 + 1 = 31; the other order
    // would give 13.
    int muted = 0, shots = 0, zoom = 0, maps = 0;
    window.set_own_keys({[&](int step) { zoom = zoom * 10 + step + 2; }, [&] { ++muted; },
                         [&] { ++shots; }, [&] { ++maps; }});
    const auto before = device.state().Gam_Mode;
    key(QEvent::KeyPress, Qt::Key_F6);
    key(QEvent::KeyPress, Qt::Key_F5);
    key(QEvent::KeyPress, Qt::Key_F7);
    key(QEvent::KeyRelease, Qt::Key_F7);
    key(QEvent::KeyPress, Qt::Key_F8);
    // The last argument marks the event as an auto-repeat, as a key held down sends it.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&window, &repeat);
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_F7, Qt::ShiftModifier);
    QApplication::sendEvent(&window, &shifted);
    key(QEvent::KeyPress, Qt::Key_F9);
    // F7 arrives as a press, a release and a press with Shift. Only the plain press may count.
    EXPECT_EQ(muted, 1);
    EXPECT_EQ(maps, 1);
    EXPECT_EQ(shots, 1) << "a held key takes one screenshot";
    EXPECT_EQ(zoom, 31) << "F6 one step larger, F5 one smaller";
    EXPECT_EQ(device.state().Gam_Mode, before);
}

TEST_F(MainWindowTest, TheClockRunsTheDeviceInRealTime) {
    lay_out(false);
    device.start();
    key(QEvent::KeyPress, Qt::Key_3);  // TIME: the time of day
    key(QEvent::KeyRelease, Qt::Key_3);
    // The fixture leaves the clock stopped; from here on the device's time goes forward by itself.
    window.clock().start();
    // The colon blinks: lit 1 ms after entering, dark 500 ms later.
    QTRY_VERIFY_WITH_TIMEOUT(device.display().visible(Segment::im_panel_time_colon), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!device.display().visible(Segment::im_panel_time_colon), 5000);
    EXPECT_GE(device.now(), 500);
}

// A skin of two missing pictures: one in a transparent element, one in an
// opaque button.
TEST(MainWindowPlaceholder, ShowsRedSquaresForMissingPictures) {
    tamarind::testing::TempDir dir;
    dir.write("Config.ini",
              "[Common]\nGameWidth=100\nGameHeight=50\nSkinDir=pics\\\n"
              "[VideoMode]\nTranspColor=$00FF00FF\n"
              "[Image1]\nFilename=gone.bmp\nLeft=10\nTop=10\nWidth=20\nHeight=20\n"
              "[Image4]\nFilename=gone.bmp\nLeft=50\nTop=10\nWidth=20\nHeight=20\n");
    tamarind::testing::QuietHost host;
    core::Device device(host);
    input::KeyBindings keys;
    MainWindow window(device, keys);
    const auto outcome = window.lay_out(dir.path() / "Config.ini", {800, 600});
    ASSERT_EQ(outcome.status, skin::LayoutOutcome::Status::Done) << outcome.message;
    const QImage face = window.grab().toImage();
    const QRgb magenta = qRgb(255, 0, 255), red = qRgb(255, 0, 0), black = qRgb(0, 0, 0);
    // The element covers 20 x 20 pixels from (10, 10), but the placeholder is a 10 x 10 square in
    // its corner: a ring one pixel wide from 10 to 19 and red from 11 to 18. The ring's magenta is
    // the TranspColor.
    EXPECT_EQ(face.pixel(10, 10), magenta);  // the ring is the key colour: left out
    EXPECT_EQ(face.pixel(11, 11), red);
    EXPECT_EQ(face.pixel(18, 18), red);
    EXPECT_EQ(face.pixel(19, 19), magenta);
    EXPECT_EQ(face.pixel(50, 10), black);  // opaque: the whole ring shows
    EXPECT_EQ(face.pixel(51, 11), red);
    EXPECT_EQ(face.pixel(59, 19), black);
    // The mask follows the same rule as the painting: the ring of the transparent element is cut
    // out of the window, while its red inside stays.
    EXPECT_FALSE(window.shape().contains(QPoint(10, 10)));
    EXPECT_TRUE(window.shape().contains(QPoint(11, 11)));
}

// Faces that draw nothing: no pictures at all, no size, or a size no
// screen has. Each is a window of at most the screen's size that shows
// its outline, where the context menu can be had.
TEST(MainWindowEmptyFace, ShowsItsOutlineWithinTheScreen) {
    struct Case {
        const char* config;
        QSize window;
        bool reported;
    };
    // The first three configs give no size, and 564 x 372 stands in without an error. A zero or
    // negative size is reported as Failed, yet the window still gets that same size. The enormous
    // size is accepted and cut to the 800 x 600 screen.
    const Case cases[] = {
        {"[Common]\n", {564, 372}, false},
        {"", {564, 372}, false},
        {"\x01\x02 not an ini file [at all\n==\n", {564, 372}, false},
        {"[Common]\nGameWidth=0\n", {564, 372}, true},
        {"[Common]\nGameWidth=-3\nGameHeight=-1\n", {564, 372}, true},
        {"[Common]\nGameWidth=2147483647\nGameHeight=2147483647\n", {800, 600}, false},
    };
    for (const Case& c : cases) {
        tamarind::testing::TempDir dir;
        dir.write("Config.ini", c.config);
        // Being declared after `dir`, this is destroyed first, before the temporary folder is.
        tamarind::testing::ScopedCurrentDir cwd(dir.path());
        tamarind::testing::QuietHost host;
        core::Device device(host);
        input::KeyBindings keys;
        MainWindow window(device, keys);
        const auto outcome = window.lay_out(dir.path() / "Config.ini", {800, 600});
        EXPECT_EQ(outcome.status, c.reported ? skin::LayoutOutcome::Status::Failed
                                             : skin::LayoutOutcome::Status::Done)
            << c.config << outcome.message;
        // A fatal check, since the pixel positions below are worked out from the window's size.
        ASSERT_EQ(window.size(), c.window) << c.config;

        const QRect all = window.rect();
        // Everything but the inner rectangle remains: a frame 4 pixels wide. At 564 x 372 it is
        // cut open from (4, 4) to (559, 367).
        EXPECT_EQ(window.shape(), QRegion(all) - QRegion(all.adjusted(4, 4, -4, -4))) << c.config;
        const QImage face = window.grab().toImage();
        EXPECT_EQ(face.pixel(0, 0), qRgb(0, 0, 0)) << c.config;
        // The frame is black on the outside and white within. One pixel in from the right edge is
        // still black; two in from the bottom is already white, as is (3, 3), the innermost pixel
        // of the corner.
        EXPECT_EQ(face.pixel(all.right() - 1, all.center().y()), qRgb(0, 0, 0)) << c.config;
        EXPECT_EQ(face.pixel(3, 3), qRgb(255, 255, 255)) << c.config;
        EXPECT_EQ(face.pixel(all.center().x(), all.bottom() - 2), qRgb(255, 255, 255)) << c.config;
    }
}

}  // namespace
}  // namespace tamarind::window
