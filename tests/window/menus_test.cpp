// The command menus of the main window: the game menu picture, the
// fullscreen game menu, the context menu and the shortcut keys.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "input/integer_settings.h"
#include "resources/game_menu_picture.h"
#include "skin/skin_paths.h"
#include "tests/common/quiet_host.h"
#include "tests/common/temp_dir.h"
#include "window/main_window.h"

namespace tamarind::window {
namespace {

// Checks the drawing pixel by pixel: a 32-pixel opaque title band with a three-bar icon and
// lettering, and below it black at alpha 204, four fifths of 255, so that what lies behind shows
// through faintly.
TEST(GameMenuPicture, TitleBandIconAndDimmedPanel) {
    const QImage p = resources::game_menu_picture();
    ASSERT_EQ(p.size(), QSize(256, 512));
    EXPECT_TRUE(p.hasAlphaChannel());
    EXPECT_EQ(p.pixel(0, 0), qRgba(0, 0, 0, 255));
    // Each bar is one pixel high and spans x 8 to 27. The pixel after its right end and the one
    // under its left end must be black again, which pins both the width and the height.
    for (int y : {10, 15, 20}) {
        EXPECT_EQ(p.pixel(8, y), qRgba(255, 255, 255, 255));
        EXPECT_EQ(p.pixel(27, y), qRgba(255, 255, 255, 255));
        EXPECT_EQ(p.pixel(28, y), qRgba(0, 0, 0, 255));
        EXPECT_EQ(p.pixel(8, y + 1), qRgba(0, 0, 0, 255));
    }
    int lettering = 0, stray = 0;
    for (int y = 0; y < 32; ++y) {
        // Starts at x = 30, past the icon, so that the bars do not count as stray pixels. Each lit
        // pixel adds 1 to one of the two counters, depending on whether it falls inside the box
        // where the lettering belongs.
        for (int x = 30; x < 256; ++x) {
            const bool lit = qRed(p.pixel(x, y)) > 0;
            const bool inside = x >= 36 && x <= 124 && y >= 9 && y <= 20;
            (inside ? lettering : stray) += lit;
        }
    }
    EXPECT_GT(lettering, 60);
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(p.pixel(100, 32), qRgba(0, 0, 0, 204));
    EXPECT_EQ(p.pixel(255, 511), qRgba(0, 0, 0, 204));
}

// Answers each read with the caller's default and drops writes, so the key bindings do not depend
// on settings stored on the machine.
class DefaultSettings final : public input::IntegerSettings {
public:
    int read_integer(std::string_view, int def) override { return def; }
    void write_integer(std::string_view, int) override {}
};

// A window on the shipped skin with a command table whose handlers record
// their calls, and a popup notification that records itself.
class MenusTest : public ::testing::Test {
protected:
    MenusTest() {
        keys.set_up(settings);
        for (const CommandEntry& e : table.entries()) {
            if (e.separator()) continue;
            // The handler outlives this loop step, so it captures its own copy of the name.
            const std::string name(e.name);
            table.set_handler(e.id, [this, name] {
                log.push_back(name);
                // Samples the panel's state while the command runs. Tests use it to tell whether
                // the panel closes before or after the command, which the log alone cannot show.
                menu_open_at_command = window.game_menu_open() || window.game_menu().has_rows();
            });
        }
        window.set_commands(&table);
        window.set_menu_popup([this] { log.push_back("popup"); });
    }

    // The ASSERT returns from this helper only; after a failed layout the calling test still runs
    // on.
    void lay_out(bool fullscreen, QSize screen = {1024, 768}) {
        window.set_fullscreen(fullscreen);
        const auto outcome = window.lay_out(skin::config_path_in(TAMARIND_APP_DIR), screen);
        ASSERT_EQ(outcome.status, skin::LayoutOutcome::Status::Done) << outcome.message;
    }

    // `button` is the one that caused the event and `held` those down after it, as Qt reports
    // them: a press has its button in both, a release has it in `button` only, and a move has
    // NoButton as its cause. sendEvent delivers at once, so checks can follow directly.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), QPointF(window.mapToGlobal(at)), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(&window, &e);
    }
    // A press, a move and a release. With a different `release_at` the pointer leaves the pressed
    // spot while the button is still down.
    void click(QPoint at, QPoint release_at, Qt::MouseButton button = Qt::LeftButton) {
        mouse(QEvent::MouseButtonPress, at, button, button);
        mouse(QEvent::MouseMove, release_at, Qt::NoButton, button);
        mouse(QEvent::MouseButtonRelease, release_at, button, Qt::NoButton);
    }
    void click(QPoint at) { click(at, at); }
    void hover(QPoint at) { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    // Returns whether the window took the key; false means that the event came back ignored.
    bool key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(&window, &e);
        return e.isAccepted();
    }
    // The middle of row i. Row 0 is the title band, so row 1 covers y 32 to 63 and its point is
    // (120, 48).
    static QPoint in_row(int i) { return {120, 32 * i + 16}; }

    // The order matters: the device refers to the host, and the window to the device and the keys,
    // so each must be built before its user and destroyed after it.
    tamarind::testing::QuietHost host;
    core::Device device{host};
    DefaultSettings settings;
    input::KeyBindings keys;
    CommandTable table;
    MainWindow window{device, keys};
    std::vector<std::string> log;
    // Starts true, so a test that expects false passes only if a handler really ran.
    bool menu_open_at_command = true;
};

// Lies both in the closed 36 x 32 button and in the title band of the open panel, so the same
// click opens and closes it.
const QPoint kMenuButton(10, 10);

// Drawn while the window is made, it is there once a fullscreen layout
// shows the menu button, and only then.
TEST_F(MenusTest, TheGameMenuPictureComesWithTheFirstFullscreenLayout) {
    lay_out(false);
    EXPECT_FALSE(window.face().menu_background.picture);
    lay_out(true);
    ASSERT_TRUE(window.face().menu_background.picture);
    // Images of different formats do not compare equal, so the expected picture is converted to
    // the premultiplied format that the window keeps.
    EXPECT_EQ(window.face().menu_background.picture->image,
              resources::game_menu_picture().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Going back to a window does not drop the picture once it has been there.
    lay_out(false);
    EXPECT_TRUE(window.face().menu_background.picture);
}

TEST_F(MenusTest, MenuButtonOpensRowsFromTheTableAndClosesThemAgain) {
    table.set_checked(Command::Fullscreen, true);
    lay_out(true);
    ASSERT_TRUE(window.face().menu_background.visible);
    EXPECT_EQ(window.face().menu_background.rect, QRect(0, 0, 36, 32));
    click(kMenuButton);
    ASSERT_TRUE(window.game_menu_open());
    // 448 is 14 bands of 32: the title and 13 rows. The last 64 lines of the 512-line picture stay
    // unused.
    EXPECT_EQ(window.face().menu_background.rect, QRect(0, 0, 256, 448));
    const char* texts[] = {"   About...",
                           "   View 'Readme.txt'",
                           "   View 'Whatsnew.txt'",
                           "   View manual",
                           "",
                           "   Edit configuration file",
                           "   Key settings",
                           "   Reset Hiscores",
                           "",
                           "   Display in fullscreen mode [V]",
                           "   Display splash screen at startup",
                           "",
                           "   Exit"};
    // Rows count from 1 and the array from 0, so row 11, the splash screen, is texts[10]. Empty
    // texts are separators: rows 5, 9 and 12.
    for (int i = 1; i <= 13; ++i) {
        EXPECT_EQ(window.game_menu().row(i).text.toStdString(), texts[i - 1]) << "row " << i;
    }
    // Later changes do not show until the panel opens again.
    table.set_checked(Command::SplashScreen, true);
    EXPECT_EQ(window.game_menu().row(11).text.toStdString(), texts[10]);

    click(kMenuButton);
    EXPECT_FALSE(window.game_menu_open());
    EXPECT_FALSE(window.game_menu().has_rows());
    EXPECT_EQ(window.face().menu_background.rect, QRect(0, 0, 36, 32));
    click(kMenuButton);
    EXPECT_EQ(window.game_menu().row(11).text.toStdString(),
              "   Display splash screen at startup [V]");
    EXPECT_TRUE(log.empty()) << "rows run nothing until released on";
}

TEST_F(MenusTest, PaintsTheMenuAndHighlightsTheRowUnderThePointer) {
    lay_out(true);
    const QImage closed = window.grab().toImage();
    EXPECT_EQ(closed.pixel(8, 10), qRgb(255, 255, 255));
    EXPECT_EQ(closed.pixel(30, 25), qRgb(0, 0, 0));
    click(kMenuButton);
    hover(in_row(1));
    EXPECT_EQ(window.game_menu().highlighted(), 1);
    const QImage open = window.grab().toImage();
    // y = 40 lies in row 1 and y = 72 in row 2; x = 250 is close to the panel's right edge. The
    // second check needs something other than black behind the panel, since dimmed black would
    // still be black.
    EXPECT_EQ(open.pixel(250, 40), qRgb(0, 0, 0)) << "highlighted: opaque";
    EXPECT_NE(open.pixel(250, 72), qRgb(0, 0, 0)) << "not highlighted: dimmed face";
    hover(in_row(5));  // a separator takes no highlight
    // 0 means that no row is highlighted; the separator also clears the highlight that row 1 had.
    EXPECT_EQ(window.game_menu().highlighted(), 0);
    hover(in_row(2));
    EXPECT_EQ(window.game_menu().highlighted(), 2);
}

TEST_F(MenusTest, ReleaseInsideARowRunsItsCommandThenCloses) {
    lay_out(true);
    click(kMenuButton);
    click(in_row(8));
    EXPECT_EQ(log, std::vector<std::string>{"pm_8_hiscore"}) << "rows skip the notification";
    // The flag starts true, so this check counts only together with the log above, which proves
    // that the handler ran and set it.
    EXPECT_TRUE(menu_open_at_command) << "the command runs before the panel closes";
    EXPECT_FALSE(window.game_menu_open());
    EXPECT_FALSE(window.game_menu().has_rows());

    // Moved off the row before the release: closes, runs nothing.
    log.clear();
    click(kMenuButton);
    // Pressed in row 2 and released in row 3: neither row's command may run.
    click(in_row(2), in_row(3));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(window.game_menu_open());

    // A separator takes the press and does nothing; the right button runs
    // no row, its release opens the context menu, which closes the panel.
    click(kMenuButton);
    click(in_row(5));
    // Unlike a release on another row, a click on a separator leaves the panel open.
    EXPECT_TRUE(window.game_menu_open());
    click(in_row(1), in_row(1), Qt::RightButton);
    EXPECT_EQ(log, std::vector<std::string>{"popup"});
    EXPECT_FALSE(window.game_menu_open());
    ASSERT_TRUE(window.context_menu());
    window.context_menu()->close();
}

TEST_F(MenusTest, ThePanelCoversTheFaceBelowIt) {
    // The screen is as large as the face at 1x, which leaves no border around it, so part of the
    // left button lies under the panel.
    lay_out(true, {564, 372});  // the face reaches the top-left corner
    device.start();
    window.device_changed();
    const QRect left = window.face().image(11).rect & QRect(0, 0, 256, 448);  // btn_left_top
    ASSERT_FALSE(left.isEmpty());
    click(kMenuButton);
    // Sent singly rather than through click(), because the device's button has to be looked at
    // between press and release.
    mouse(QEvent::MouseButtonPress, left.center(), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(device.display().visible(core::Segment::btn_left_down));
    mouse(QEvent::MouseButtonRelease, left.center(), Qt::LeftButton, Qt::NoButton);
    // Row 7 covers y 224 to 255, where the middle of the covered part of the button lies. Running
    // the row also closes the panel, which the next press relies on.
    EXPECT_EQ(log, std::vector<std::string>{"pm_7_keys"}) << "the row above it took the click";
    // Closed, the same press reaches the button.
    mouse(QEvent::MouseButtonPress, left.center(), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(device.display().visible(core::Segment::btn_left_down));
    mouse(QEvent::MouseButtonRelease, left.center(), Qt::LeftButton, Qt::NoButton);
}

TEST_F(MenusTest, WindowedHasNoMenuButton) {
    lay_out(false);
    click(kMenuButton);
    EXPECT_FALSE(window.game_menu_open());
}

TEST_F(MenusTest, ContextMenuIsBuiltFromTheTable) {
    lay_out(false);
    // Set before the right click, so that the comparison below meets an entry whose check mark was
    // changed.
    table.set_checked(Command::SplashScreen, true);
    click({300, 200}, {300, 200}, Qt::RightButton);
    EXPECT_EQ(log, std::vector<std::string>{"popup"});
    QMenu* menu = window.context_menu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 13);
    for (int i = 0; i < 13; ++i) {
        // Actions and table entries match one to one, separators included, so one index serves
        // both.
        const CommandEntry& e = table.entries()[static_cast<std::size_t>(i)];
        QAction* a = actions[i];
        EXPECT_EQ(a->isSeparator(), e.separator()) << e.name;
        if (e.separator()) continue;
        EXPECT_EQ(a->text().toStdString(), e.caption);
        EXPECT_EQ(a->isCheckable(), e.checkable) << e.name;
        EXPECT_EQ(a->isChecked(), e.checked) << e.name;
        // Key_unknown in the table stands for no shortcut and must give an empty key sequence.
        EXPECT_EQ(a->shortcut(),
                  e.shortcut == Qt::Key_unknown ? QKeySequence() : QKeySequence(e.shortcut));
    }
    EXPECT_EQ(menu->defaultAction(), actions[0]);
    EXPECT_TRUE(actions[0]->font().bold());
    EXPECT_FALSE(actions[12]->font().bold());
    EXPECT_EQ(actions[1]->shortcut(), QKeySequence(Qt::Key_F2));
    actions[12]->trigger();
    // "popup" appears once, from opening the menu; triggering an action adds the command alone.
    EXPECT_EQ(log, (std::vector<std::string>{"popup", "pm_14_exit"}));
    menu->close();
}

TEST_F(MenusTest, ShortcutsRunTheNotificationThenTheCommand) {
    lay_out(false);
    const std::pair<Qt::Key, const char*> cases[] = {
        {Qt::Key_F1, "pm_1_about"},        {Qt::Key_F2, "pm_2_readme"},
        {Qt::Key_F3, "pm_3_whatsnew"},     {Qt::Key_F4, "pm_4_manual"},
        {Qt::Key_F12, "pm_10_fullscreen"}, {Qt::Key_Escape, "pm_14_exit"},
    };
    for (const auto& [k, name] : cases) {
        // Cleared for each key, so the comparison proves exactly one notification followed by one
        // command.
        log.clear();
        EXPECT_TRUE(key(k)) << name << ": taken, the key bindings never see it";
        EXPECT_EQ(log, (std::vector<std::string>{"popup", name}));
    }
    log.clear();
    // The modifiers must match too: Shift+F1 is not F1. Both keys here come back ignored and run
    // nothing.
    EXPECT_FALSE(key(Qt::Key_F1, Qt::ShiftModifier));
    EXPECT_FALSE(key(Qt::Key_F11));
    EXPECT_TRUE(log.empty());
}

TEST_F(MenusTest, ShortcutsCloseTheOpenPanelFirst) {
    lay_out(true);
    // The handlers only record, so F12 leaves the layout fullscreen and the menu button is still
    // there for F1.
    for (Qt::Key k : {Qt::Key_F12, Qt::Key_F1}) {
        click(kMenuButton);
        ASSERT_TRUE(window.game_menu_open());
        // Set again on each pass, or the false left by F12 would let the F1 check pass without a
        // command. Rows work the other way round: they run their command before the panel closes.
        menu_open_at_command = true;
        key(k);
        EXPECT_FALSE(menu_open_at_command) << "closed before the command";
        EXPECT_FALSE(window.game_menu().has_rows());
    }
}

TEST_F(MenusTest, ADisabledWindowOpensNoMenuAndTakesNoShortcut) {
    lay_out(false);
    window.setEnabled(false);
    click({300, 200}, {300, 200}, Qt::RightButton);
    key(Qt::Key_F1);
    key(Qt::Key_Escape);
    // The notification would be logged as well, so an empty log shows that neither it nor a
    // command ran.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(window.context_menu());
}

}  // namespace
}  // namespace tamarind::window
