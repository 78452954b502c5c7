// The main window's commands under the offscreen platform, on the shipped
// skin, with a settings store in a folder of its own and the desktop's
// open action captured.

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/device.h"
#include "input/key_bindings.h"
#include "script/script_output.h"
#include "shell/commands.h"
#include "shell/documents.h"
#include "shell/message_box.h"
#include "shell/settings_store.h"
#include "shell/store_integer_settings.h"
#include "skin/skin_config.h"
#include "skin/skin_paths.h"
#include "tests/common/quiet_host.h"
#include "tests/common/temp_dir.h"
#include "window/main_window.h"

namespace tamarind::shell {

// Stands in for the desktop: records each file it is asked to open.
class OpenedUrls final : public QObject {
    Q_OBJECT

public:
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    std::vector<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

namespace {

using window::Command;

class RecordingBox final : public ErrorMessageBox {
public:
    void show_error(const std::string& text) override { errors.push_back(text); }
    std::vector<std::string> errors;
};

const std::filesystem::path kAppDir = TAMARIND_APP_DIR;

class CommandsTest : public ::testing::Test {
protected:
    CommandsTest() { keys.set_up(integer_settings); }

    // The window laid out windowed and shown, the device running; the
    // commands on `config`.
    void start(const std::filesystem::path& config = kAppDir / "Config.ini") {
        window.set_fullscreen(false);
        ASSERT_EQ(window.lay_out(config).status, skin::LayoutOutcome::Status::Done);
        commands =
            std::make_unique<Commands>(window, device, store, messages, documents, config, links());
        device.start();
        window.device_changed();
        window.show();
    }

    CommandLinks links() {
        CommandLinks l;
        l.show_about = [this] { log.push_back("about"); };
        l.show_manual = [this] { log.push_back("manual"); };
        l.show_keys = [this] { log.push_back("keys"); };
        l.terminate = [this] { log.push_back("terminate"); };
        l.splash_check_box = [this] { return splash_box; };
        return l;
    }

    static bool set_settings_path(const QString& path) {
        setenv("XDG_CONFIG_HOME", path.toLocal8Bit().constData(), 1);
        return true;
    }

    void run(Command c) { commands->table().run(c); }
    void key(Qt::Key k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(&window, &e);
    }
    static QPoint centred(QSize size) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        return {(screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2};
    }

    QTemporaryDir m_settings_dir;
    bool m_path_set = set_settings_path(m_settings_dir.path());
    RecordingBox messages;
    Documents documents{kAppDir, messages};
    SettingsStore store{messages};
    StoreIntegerSettings integer_settings{store};
    tamarind::testing::QuietHost host;
    core::Device device{host};
    input::KeyBindings keys;
    window::MainWindow window{device, keys};
    std::vector<std::string> log;
    bool splash_box = true;
    OpenedUrls opened;
    std::unique_ptr<Commands> commands;
};

// The documents beside Config.ini, whatever the working directory is.
TEST_F(CommandsTest, DocumentsOpenWithTheDesktop) {
    tamarind::testing::TempDir elsewhere;
    tamarind::testing::ScopedCurrentDir cwd(elsewhere.path());
    start();
    run(Command::Readme);
    run(Command::Whatsnew);
    run(Command::Config);
    ASSERT_EQ(opened.urls.size(), 3u);
    const QDir app(QString::fromStdString(kAppDir.string()));
    EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile(app.absoluteFilePath("Readme.txt")));
    EXPECT_EQ(opened.urls[1], QUrl::fromLocalFile(app.absoluteFilePath("Whatsnew.txt")));
    EXPECT_EQ(opened.urls[2], QUrl::fromLocalFile(app.absoluteFilePath("Config.ini")));
    EXPECT_TRUE(messages.errors.empty());
}

// The offscreen platform, like a desktop without xdg-open, opens nothing:
// the user learns which file it was and where it lies.
TEST_F(CommandsTest, ADocumentNothingOpensIsNamedWithItsFolder) {
    start();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    run(Command::Whatsnew);
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_NE(messages.errors[0].find("'Whatsnew.txt'"), std::string::npos) << messages.errors[0];
    const auto folder = std::filesystem::absolute(kAppDir / "Whatsnew.txt").lexically_normal();
    EXPECT_NE(messages.errors[0].find(folder.parent_path().string()), std::string::npos)
        << messages.errors[0];
}

TEST_F(CommandsTest, ResetHiscoresClearsBothScoresAndTheirValues) {
    store.write_integer(kHiScore1, 41);
    store.write_integer(kHiScore2, 17);
    start();
    device.set_high_scores(41, 17);
    run(Command::HiScore);
    EXPECT_EQ(device.state().Gam_HiScore[1], 0);
    EXPECT_EQ(device.state().Gam_HiScore[2], 0);
    EXPECT_EQ(store.read_integer(kHiScore1, -1), 0);
    EXPECT_EQ(store.read_integer(kHiScore2, -1), 0);
    EXPECT_TRUE(messages.errors.empty());
}

TEST_F(CommandsTest, DisplaySwitchLaysOutAgainAndKeepsTheDevice) {
    start();
    key(Qt::Key_3);  // TIME: the time of day
    const int mode = device.state().Gam_Mode;
    ASSERT_NE(mode, core::Mode_All_Segments);
    EXPECT_FALSE(commands->table().checked(Command::Fullscreen));

    key(Qt::Key_F12);
    EXPECT_TRUE(window.fullscreen());
    EXPECT_TRUE(commands->table().checked(Command::Fullscreen));
    EXPECT_EQ(store.read_integer(kFullscreenMode, -1), 1);
    EXPECT_EQ(window.size(), QGuiApplication::primaryScreen()->size());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.pos(), QPoint(0, 0));
    EXPECT_EQ(device.state().Gam_Mode, mode);

    // Back through the game menu's row 10: no row is left, no button.
    window.set_game_menu_open(true);
    run(Command::Fullscreen);
    EXPECT_FALSE(window.fullscreen());
    EXPECT_FALSE(window.game_menu().has_rows());
    EXPECT_FALSE(window.face().menu_background.visible);
    EXPECT_EQ(store.read_integer(kFullscreenMode, -1), 0);
    EXPECT_EQ(window.size(), QSize(564, 372));
    EXPECT_EQ(window.pos(), centred(window.size()));
    EXPECT_EQ(device.state().Gam_Mode, mode);
    EXPECT_TRUE(messages.errors.empty());
}

TEST_F(CommandsTest, F12WithTheGameMenuOpenClosesItFirst) {
    store.write_boolean(kFullscreenMode, true);
    start();
    run(Command::Fullscreen);  // into fullscreen
    ASSERT_TRUE(window.face().menu_background.visible);
    window.set_game_menu_open(true);
    key(Qt::Key_F12);
    EXPECT_FALSE(window.game_menu_open());
    EXPECT_FALSE(window.game_menu().has_rows());
    EXPECT_EQ(store.read_integer(kFullscreenMode, -1), 0);
    EXPECT_EQ(window.pos(), centred(window.size()));

    // F1 in fullscreen with the menu open: closed, then the about dialog.
    run(Command::Fullscreen);
    window.set_game_menu_open(true);
    key(Qt::Key_F1);
    EXPECT_FALSE(window.game_menu().has_rows());
    EXPECT_EQ(log, std::vector<std::string>{"about"});
}

// A new zoom in fullscreen: the face laid out anew at that scale, the open
// game menu closed (the layout puts its button back at the closed size).
TEST_F(CommandsTest, LayingOutAgainForAZoomClosesTheGameMenu) {
    start();
    run(Command::Fullscreen);
    window.set_game_menu_open(true);
    window.set_zoom(2);
    commands->lay_out_again();
    EXPECT_FALSE(window.game_menu().has_rows());
    EXPECT_EQ(window.face().menu_background.rect.size(), window::GameMenu::kClosedSize);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const double fit = std::min(screen.width() / 564.0, screen.height() / 372.0);
    EXPECT_DOUBLE_EQ(window.scale(), std::min(2.0, fit));
    EXPECT_EQ(window.size(), screen);
    EXPECT_EQ(window.pos(), QPoint(0, 0));
    EXPECT_TRUE(messages.errors.empty());
}

// A skin whose colour is no number: the message shows and the window comes
// back into view, centred.
TEST_F(CommandsTest, ALayoutErrorIsShownAndTheWindowComesBack) {
    tamarind::testing::TempDir dir;
    const auto config = dir.write("Config.ini",
                                  "[Common]\nGameWidth=200\nGameHeight=100\n"
                                  "[VideoMode]\nTranspColor=$00FF00FF\n");
    start(config);
    dir.write("Config.ini",
              "[Common]\nGameWidth=200\nGameHeight=100\n[Fullscreen]\nBgColor=green\n");
    run(Command::Fullscreen);
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.pos(), centred(window.size()));
    EXPECT_TRUE(log.empty());
}

// Config.ini deleted while a game runs (or its folder unmounted): the
// switch says so and changes nothing, neither the window, where it stands,
// nor its mode, stored or checked, nor the game; the program goes on.
// Likewise a new zoom in fullscreen.
TEST_F(CommandsTest, ASkinGoneAtASwitchLeavesTheWindowAndTheGameAsTheyWere) {
    tamarind::testing::TempDir dir;
    const auto config = dir.write("Config.ini",
                                  "[Common]\nGameWidth=200\nGameHeight=100\n"
                                  "[VideoMode]\nTranspColor=$00FF00FF\n");
    start(config);
    for (const bool down : {true, false, true, false})
        window.press_button(core::Button::GameA, down);
    window.move(40, 30);
    const std::string game = script::state_line(device);
    const std::string error(skin::kConfigMissingMessage);

    std::filesystem::remove(config);
    run(Command::Fullscreen);
    EXPECT_EQ(messages.errors, std::vector<std::string>{error});
    EXPECT_FALSE(window.fullscreen());
    EXPECT_FALSE(commands->table().checked(Command::Fullscreen));
    EXPECT_EQ(store.read_integer(kFullscreenMode, -1), -1);
    EXPECT_EQ(window.geometry(), QRect(40, 30, 200, 100));
    EXPECT_FALSE(window.face().menu_top.visible);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(script::state_line(device), game);
    EXPECT_TRUE(log.empty());

    dir.write("Config.ini", "[Common]\nGameWidth=200\nGameHeight=100\n");
    run(Command::Fullscreen);
    ASSERT_TRUE(window.fullscreen());
    const QRect fullscreen = window.geometry();
    const double scale = window.scale();
    std::filesystem::remove(config);
    window.set_zoom(2);
    EXPECT_FALSE(commands->lay_out_again());
    EXPECT_EQ(window.geometry(), fullscreen);
    EXPECT_EQ(window.scale(), scale);
    EXPECT_EQ(messages.errors, (std::vector<std::string>{error, error}));
    EXPECT_EQ(script::state_line(device), game);
    EXPECT_TRUE(log.empty());
}

// Counts the times a file is opened, as the kernel sees them.
class OpenCount {
public:
    explicit OpenCount(const std::filesystem::path& file) : m_fd(inotify_init1(IN_NONBLOCK)) {
        // With the closes, no two events in a row are the same, which the
        // kernel would merge into one.
        inotify_add_watch(m_fd, file.c_str(), IN_OPEN | IN_CLOSE);
    }
    ~OpenCount() { ::close(m_fd); }
    OpenCount(const OpenCount&) = delete;
    OpenCount& operator=(const OpenCount&) = delete;

    int take() {
        alignas(inotify_event) char buffer[4096];
        int opens = 0;
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                opens += (event->mask & IN_OPEN) != 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    int m_fd;
};

// One read of Config.ini for each layout, zoomed in fullscreen too (which
// read it once more for the face's size).
TEST_F(CommandsTest, EachLayoutReadsConfigIniOnce) {
    tamarind::testing::TempDir dir;
    const auto config = dir.path() / "Config.ini";
    std::filesystem::copy_file(kAppDir / "Config.ini", config);
    start(config);
    window.set_zoom(2);
    OpenCount opens(config);
    run(Command::Fullscreen);
    EXPECT_EQ(opens.take(), 1);
    run(Command::Fullscreen);
    EXPECT_EQ(opens.take(), 1);
}

TEST_F(CommandsTest, SplashSwitchAndTheOpeningNotification) {
    start();
    // Nothing stored: the start-up dialog's check box decides.
    splash_box = false;
    commands->pm_0_menuPopup();
    EXPECT_FALSE(commands->table().checked(Command::SplashScreen));
    splash_box = true;
    commands->pm_0_menuPopup();
    EXPECT_TRUE(commands->table().checked(Command::SplashScreen));

    run(Command::SplashScreen);
    EXPECT_EQ(store.read_integer(kSplashScreen, -1), 0);
    run(Command::SplashScreen);
    EXPECT_EQ(store.read_integer(kSplashScreen, -1), 1);
    // Stored now: the check box no longer counts.
    splash_box = false;
    commands->pm_0_menuPopup();
    EXPECT_TRUE(commands->table().checked(Command::SplashScreen));
}

TEST_F(CommandsTest, DialogsExitAndTheKeySettingsDisableTheWindow) {
    start();
    run(Command::About);
    run(Command::Manual);
    key(Qt::Key_Escape);
    EXPECT_EQ(log, (std::vector<std::string>{"about", "manual", "terminate"}));
    run(Command::Keys);
    EXPECT_EQ(log.back(), "keys");
    EXPECT_FALSE(window.isEnabled());
    key(Qt::Key_Escape);  // the disabled window takes no shortcut
    EXPECT_EQ(log.back(), "keys");
}

}  // namespace
}  // namespace tamarind::shell

#include "commands_test.moc"
