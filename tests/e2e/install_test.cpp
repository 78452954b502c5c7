// The program as a user installs it: `cmake --install` into a temporary
// prefix, the validators over what desktops read, the installed program
// started through its desktop entry from a fresh home folder under Xvfb,
// and the uninstall.
//
// The install is of the component "tamarind", so its manifest
// (install_manifest_tamarind.txt) never replaces the user's own.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/temp_dir.h"
#include "tests/e2e/weston.h"
#include "tests/e2e/x_session.h"

namespace tamarind::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kBuildDir = TAMARIND_BUILD_DIR;
const std::string kId = "org.tamarind.Tamarind";

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a command to its end with standard output and error in one text.
Output run_all(std::vector<std::string> argv, SpawnOptions options = {}) {
    const testing::TempDir out;
    options.out_file = out.path() / "out";
    Process p(std::move(argv), options);
    Output r;
    r.status = p.wait_for_exit(60s).value_or(-1);
    r.out = read_text(options.out_file);
    return r;
}

Output install_into(const fs::path& prefix) {
    return run_all({TAMARIND_CMAKE, "--install", kBuildDir.string(), "--prefix", prefix.string(),
                    "--component", "tamarind"});
}

// Mean difference per channel of two pictures laid on white.
double difference(const QImage& a, const QImage& b) {
    const auto flat = [](const QImage& image) {
        QImage out(image.size(), QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter(&out).drawImage(0, 0, image);
        return out;
    };
    const QImage p = flat(a), q = flat(b);
    double sum = 0;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            sum += std::abs(qRed(p.pixel(x, y)) - qRed(q.pixel(x, y))) +
                   std::abs(qGreen(p.pixel(x, y)) - qGreen(q.pixel(x, y))) +
                   std::abs(qBlue(p.pixel(x, y)) - qBlue(q.pixel(x, y)));
        }
    }
    return sum / (3.0 * p.width() * p.height());
}

// The share of the device's pixels (the preview's grey surround left out)
// that plainly differ from the skin's own picture of the face: a missing
// picture shows as a red placeholder square.
double share_unlike(const QImage& preview, const QImage& face) {
    const QRgb surround = preview.pixel(0, 0);
    long device = 0, off = 0;
    for (int y = 0; y < preview.height(); ++y) {
        for (int x = 0; x < preview.width(); ++x) {
            const QRgb want = preview.pixel(x, y);
            if (want == surround) continue;
            ++device;
            const QRgb got = face.pixel(x, y);
            const int d = std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want)) +
                          std::abs(qBlue(got) - qBlue(want));
            if (d > 90) ++off;
        }
    }
    return device > preview.width() * preview.height() / 2 ? static_cast<double>(off) / device
                                                           : 1.0;
}

// The bounding box of the honey-coloured case: where the face is on a
// screen whose other pixels are grey or dark.
QRect case_bounds(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 190 && qGreen(p) > 130 && qBlue(p) < 140 && qRed(p) - qBlue(p) > 80) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// The face as the skin in `folder` draws it, every segment lit.
QImage preview_of(const fs::path& folder, const fs::path& file) {
    SpawnOptions quiet;
    quiet.env = environment({"QT_QPA_PLATFORM"}, {"QT_QPA_PLATFORM=offscreen"});
    run_all({TAMARIND_SKINGEN, "--preview", folder.string(), file.string(), "all"}, quiet);
    return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
}

// The face centred on the X screen, once it looks like `preview` (or after
// ten seconds, as it is then).
QImage centred_face(const std::string& display, const QImage& preview) {
    const QRect rect(
        QPoint((XServer::kWidth - preview.width()) / 2, (XServer::kHeight - preview.height()) / 2),
        preview.size());
    QImage face;
    for (const auto deadline = Clock::now() + 10s; Clock::now() < deadline;) {
        std::this_thread::sleep_for(200ms);
        face = screenshot(display).copy(rect);
        if (share_unlike(preview, face) < 0.005) break;
    }
    return face;
}

class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_root = std::make_unique<testing::TempDir>();
        const Output r = install_into(prefix());
        ASSERT_EQ(r.status, 0) << r.out;
    }
    static void TearDownTestSuite() { s_root.reset(); }

    static fs::path prefix() { return s_root->path() / "prefix"; }
    static fs::path app_dir() { return prefix() / TAMARIND_INSTALL_APPDIR; }
    static fs::path bin_dir() { return prefix() / TAMARIND_INSTALL_BINDIR; }

    // The face as the installed skin draws it, every segment lit.
    static QImage power_on_preview() {
        static const QImage preview = preview_of(app_dir(), s_root->path() / "power-on.png");
        return preview;
    }

    // The installed program started from a home folder of its own, with
    // these settings (none: a first start) and this environment besides.
    std::unique_ptr<Process> start(const std::string& settings, const std::vector<std::string>& env,
                                   const std::vector<std::string>& args = {}) {
        m_home = std::make_unique<testing::TempDir>();
        return start_in(*m_home, settings, args, env);
    }

    // The same in a home folder already made.
    std::unique_ptr<Process> start_in(const testing::TempDir& home, const std::string& settings,
                                      const std::vector<std::string>& args,
                                      const std::vector<std::string>& env) {
        if (!settings.empty()) {
            home.write(".config/Corvenna/Tamarind50.conf", "[General]\n" + settings);
        }
        SpawnOptions options;
        options.working_dir = home.path();
        options.out_file = home.path() / "program.log";
        const char* asan = std::getenv("ASAN_OPTIONS");
        std::vector<std::string> replaced = {"DISPLAY",
                                             "WAYLAND_DISPLAY",
                                             "QT_QPA_PLATFORM",
                                             "HOME",
                                             "XDG_CONFIG_HOME",
                                             "XDG_RUNTIME_DIR",
                                             "SDL_AUDIODRIVER",
                                             "ASAN_OPTIONS",
                                             "TAMARIND_TRACE_START"};
        for (const std::string& e : env) replaced.push_back(e.substr(0, e.find('=')));
        options.env =
            environment(replaced, {"HOME=" + home.path().string(), "SDL_AUDIODRIVER=dummy",
                                   std::string("ASAN_OPTIONS=") +
                                       (asan ? std::string(asan) + ":" : "") + "detect_leaks=0"});
        options.env.insert(options.env.end(), env.begin(), env.end());
        std::vector<std::string> argv{m_command};
        argv.insert(argv.end(), args.begin(), args.end());
        return std::make_unique<Process>(argv, options);
    }

    std::string log() const { return read_text(m_home->path() / "program.log"); }

    static std::unique_ptr<testing::TempDir> s_root;
    std::string m_command = (bin_dir() / "tamarind").string();
    std::unique_ptr<testing::TempDir> m_home;
};

std::unique_ptr<testing::TempDir> Installed::s_root;

TEST_F(Installed, LaysOutTheRunFolderLinksAndDesktopFiles) {
    std::vector<fs::path> files = {
        app_dir() / "tamarind",
        app_dir() / "tamarind-device",
        app_dir() / "Config.ini",
        app_dir() / "Readme.txt",
        app_dir() / "Whatsnew.txt",
        app_dir() / "Graphics/Skin/im_background.bmp",
        app_dir() / "Graphics/Backdrops/backdrop.jpg",
        app_dir() / "Graphics/Manual/8.bmp",
        app_dir() / "Sound/Start.wav",
        prefix() / "share/applications" / (kId + ".desktop"),
        prefix() / "share/metainfo" / (kId + ".metainfo.xml"),
        prefix() / "share/icons/hicolor/scalable/apps" / (kId + ".svg"),
        prefix() / "share/man/man6/tamarind.6.gz",
        prefix() / "share/man/man6/tamarind-device.6.gz",
        prefix() / "share/doc/tamarind/copyright",
    };
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        files.push_back(prefix() / "share/icons/hicolor" / folder / "apps" / (kId + ".png"));
    }
    for (const fs::path& file : files) EXPECT_TRUE(fs::is_regular_file(file)) << file;

    // Relative links, so the prefix can move; the programs answer through them.
    for (const char* program : {"tamarind", "tamarind-device"}) {
        const fs::path link = bin_dir() / program;
        ASSERT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_TRUE(fs::read_symlink(link).is_relative());
        EXPECT_TRUE(fs::equivalent(link, app_dir() / program));
    }
    SpawnOptions options;
    options.working_dir = s_root->path();
    const Output driver = run({(bin_dir() / "tamarind-device").string(), "--help"}, options);
    EXPECT_EQ(driver.status, 0);
    EXPECT_EQ(driver.out.rfind("usage: tamarind-device", 0), 0u) << driver.out;
}

// What the validators say that is not a hint: the desktop entry's one hint
// (two main categories, a game and a clock) is meant.
TEST_F(Installed, ValidatorsReportNoErrorOrWarning) {
    const fs::path desktop = prefix() / "share/applications" / (kId + ".desktop");
    const Output entry = run_all({"desktop-file-validate", desktop.string()});
    EXPECT_EQ(entry.status, 0) << entry.out;
    EXPECT_EQ(entry.out.find("error:"), std::string::npos) << entry.out;
    EXPECT_EQ(entry.out.find("warning:"), std::string::npos) << entry.out;

    // The installed metadata, and the same with its screenshots named.
    for (const fs::path& metainfo :
         {prefix() / "share/metainfo" / (kId + ".metainfo.xml"),
          kBuildDir / "packaging/with-screenshots" / (kId + ".metainfo.xml")}) {
        const Output r = run_all({"appstreamcli", "validate", "--no-net", metainfo.string()});
        EXPECT_EQ(r.status, 0) << r.out;
        for (const char* level : {"\nE:", "\nW:", "\nI:"}) {
            EXPECT_EQ(("\n" + r.out).find(level), std::string::npos) << metainfo << ":\n" << r.out;
        }
    }

    for (const char* page : {"tamarind.6.gz", "tamarind-device.6.gz"}) {
        SpawnOptions options;
        options.env = environment({"MANWIDTH", "LANG", "LC_ALL"}, {"LC_ALL=C.UTF-8"});
        const Output r = run_all({"sh", "-c", "man --warnings -l \"$0\" 2>&1 >/dev/null",
                                  (prefix() / "share/man/man6" / page).string()},
                                 options);
        EXPECT_EQ(r.status, 0) << page;
        EXPECT_EQ(r.out, "") << page;
    }

    // The desktop entry starts the installed program by its full path.
    const std::string text = read_text(desktop);
    EXPECT_NE(text.find("\nExec=" + (bin_dir() / "tamarind").string() + "\n"), std::string::npos)
        << text;
}

// The icon as the window system got it: the sizes the program hands over,
// each square, and the 32-pixel one the same picture as the theme's.
void expect_window_icon(const std::string& display, const std::string& window,
                        const fs::path& theme) {
    SpawnOptions options;
    options.env = environment({"DISPLAY"}, {"DISPLAY=" + display});
    const Output r =
        run({"xprop", "-len", "4194304", "-id", window, "-notype", "32c", "_NET_WM_ICON"}, options);
    std::string numbers = r.out.substr(r.out.find('=') + 1);
    for (char& c : numbers) c = c == ',' ? ' ' : c;
    std::istringstream in(numbers);
    std::vector<unsigned long> values;
    for (unsigned long v = 0; in >> v;) values.push_back(v);
    bool found32 = false;
    for (std::size_t i = 0; i + 2 <= values.size();) {
        const auto w = static_cast<int>(values[i]), h = static_cast<int>(values[i + 1]);
        ASSERT_GT(w, 0) << r.out.substr(0, 200);
        EXPECT_EQ(w, h) << "a square icon";
        ASSERT_LE(i + 2 + static_cast<std::size_t>(w) * h, values.size());
        if (w == 32) {
            QImage got(32, 32, QImage::Format_ARGB32);
            for (int p = 0; p < 32 * 32; ++p) {
                got.setPixel(p % 32, p / 32, static_cast<QRgb>(values[i + 2 + p]));
            }
            const QImage want(
                QString::fromStdString((theme / "32x32/apps" / (kId + ".png")).string()));
            EXPECT_LT(difference(got, want), 1.0) << "the window icon is the theme's icon";
            found32 = true;
        }
        i += 2 + static_cast<std::size_t>(w) * h;
    }
    EXPECT_TRUE(found32) << "no 32 x 32 window icon in " << r.out.substr(0, 200);
}

// The program's visible windows on `display` but `other`, within 20 s.
std::string visible_window(const std::string& display, Process& program,
                           const std::string& other = {}) {
    SpawnOptions x;
    x.env = environment({"DISPLAY"}, {"DISPLAY=" + display});
    const auto deadline = Clock::now() + 20s;
    while (Clock::now() < deadline && program.running()) {
        const Output r =
            run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(program.pid())}, x);
        std::istringstream lines(r.out);
        for (std::string w; std::getline(lines, w);) {
            if (w != other) return w;
        }
        std::this_thread::sleep_for(50ms);
    }
    return {};
}

Output xdotool(const std::string& display, std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    SpawnOptions x;
    x.env = environment({"DISPLAY"}, {"DISPLAY=" + display});
    return run(std::move(args), x);
}

// Windowed, the start-up dialog switched off and no sound: the device
// comes up at once.
const std::string kWindowedAtOnce = "SplashScreen=0\nSoundMode=0\nFullscreenMode=0\n";

TEST_F(Installed, StartsFromTheHomeFolderWithFreshSettingsAndShowsTheFace) {
    const QImage preview = power_on_preview();
    ASSERT_FALSE(preview.isNull());

    // The menu's command line, in a home folder no one has used yet.
    const std::string text = read_text(prefix() / "share/applications" / (kId + ".desktop"));
    const auto exec = text.find("\nExec=");
    ASSERT_NE(exec, std::string::npos);
    m_command = text.substr(exec + 6, text.find('\n', exec + 1) - exec - 6);
    const XServer server;
    const std::string& display = server.display();
    const auto program = start({}, {"DISPLAY=" + display});

    // The first start: the start-up dialog. "M" picks the first driver of
    // the focused list, which plays through SDL's dummy output here, so the
    // sounds are loaded from the installed folder; Enter plays.
    const std::string dialog = visible_window(display, *program);
    ASSERT_FALSE(dialog.empty()) << log();
    std::this_thread::sleep_for(250ms);
    ASSERT_EQ(xdotool(display, {"type", "M"}).status, 0);
    std::this_thread::sleep_for(250ms);
    ASSERT_EQ(xdotool(display, {"key", "Return"}).status, 0);
    const std::string face_window = visible_window(display, *program, dialog);
    ASSERT_FALSE(face_window.empty()) << "no device window; the program's output:\n" << log();
    ASSERT_EQ(xdotool(display, {"getwindowname", face_window}).out, "Tamarind\n")
        << "a message box in place of the device";

    // Fullscreen, the first start's mode, with the face centred.
    EXPECT_LT(share_unlike(preview, centred_face(display, preview)), 0.005)
        << "the face is not the skin's picture; the program's output:\n"
        << log();

    expect_window_icon(display, face_window, prefix() / "share/icons/hicolor");
    EXPECT_TRUE(fs::is_regular_file(m_home->path() / ".config/Corvenna/Tamarind50.conf"));
    ASSERT_EQ(xdotool(display, {"key", "Escape"}).status, 0);
    EXPECT_EQ(program->wait_for_exit(10s), 0) << log();
}

// The face on the compositor's screen, wherever it placed the window,
// once it is there, compared with the skin's picture.
void expect_face_on(const Weston& weston, const QImage& preview, const std::string& log_hint) {
    const QRect body = case_bounds(preview);
    QImage screen;
    QRect found;
    for (const auto deadline = Clock::now() + 10s; Clock::now() < deadline;) {
        screen = weston.screenshot();
        found = case_bounds(screen);
        if (found.size() == body.size()) break;
        std::this_thread::sleep_for(200ms);
    }
    ASSERT_EQ(found.size(), body.size()) << "no face on the Wayland screen\n" << log_hint;
    const QImage face = screen.copy(QRect(found.topLeft() - body.topLeft(), preview.size()));
    EXPECT_LT(share_unlike(preview, face), 0.005) << log_hint;
}

TEST_F(Installed, RunsUnderWaylandAndPaintsTheFace) {
    const Weston weston;
    std::vector<std::string> env = weston.client_environment();
    env.insert(env.end(), {"QT_QPA_PLATFORM=wayland", "TAMARIND_TRACE_START=1"});
    const auto program = start(kWindowedAtOnce, env);

    // The client's own word that the device window has painted, then the
    // compositor's picture of it.
    for (const auto deadline = Clock::now() + 20s;
         Clock::now() < deadline && program->running() &&
         log().find("first-frame tamarind::window::MainWindow") == std::string::npos;) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_NE(log().find("first-frame tamarind::window::MainWindow"), std::string::npos) << log();
    expect_face_on(weston, power_on_preview(), log());
    EXPECT_TRUE(program->running()) << log();
}

// Fullscreen on a compositor alone: a client cannot place its window
// there, so the view is the compositor's fullscreen, over its panel, with
// the face centred on the whole output: the picture X11 shows of the same
// start, where the window covers the screen from its corner.
TEST_F(Installed, FullscreenUnderWaylandCoversThePanelAsOnX) {
    const std::string settings = "SplashScreen=0\nSoundMode=0\nFullscreenMode=1\n";
    const QImage preview = power_on_preview();
    const QRect centred(
        QPoint((XServer::kWidth - preview.width()) / 2, (XServer::kHeight - preview.height()) / 2),
        preview.size());
    const auto shown = [&](const std::function<QImage()>& screenshot) {
        QImage screen;
        for (const auto deadline = Clock::now() + 20s; Clock::now() < deadline;) {
            screen = screenshot();
            if (!screen.isNull() && share_unlike(preview, screen.copy(centred)) < 0.005) {
                // One more frame, so that nothing is half painted.
                std::this_thread::sleep_for(300ms);
                return screenshot();
            }
            std::this_thread::sleep_for(200ms);
        }
        return screen;
    };
    QImage on_x;
    {
        const XServer server;
        const auto program = start(settings, {"DISPLAY=" + server.display()});
        on_x = shown([&] { return screenshot(server.display()); });
    }
    ASSERT_LT(share_unlike(preview, on_x.copy(centred)), 0.005) << log();

    const Weston weston;
    std::vector<std::string> env = weston.client_environment();
    env.push_back("QT_QPA_PLATFORM=wayland");
    const auto program = start(settings, env);
    const QImage on_wayland = shown([&] { return weston.screenshot(); });
    EXPECT_LT(share_unlike(preview, on_wayland.copy(centred)), 0.005) << "not centred\n" << log();
    // The band weston's panel takes, clear of its clock.
    const QRect band(XServer::kWidth / 4, 2, XServer::kWidth / 2, 20);
    EXPECT_LT(difference(on_x.copy(band), on_wayland.copy(band)), 3) << "the panel is over it";
    EXPECT_TRUE(program->running()) << log();
}

// With both displays, as under a Wayland session with XWayland, the
// program takes X11: its window is on the X server, none on the compositor.
TEST_F(Installed, TakesXWhenBothDisplaysArePresent) {
    const Weston weston;
    const XServer server;
    std::vector<std::string> env = weston.client_environment();
    env.push_back("DISPLAY=" + server.display());
    const auto program = start(kWindowedAtOnce, env);
    ASSERT_FALSE(visible_window(server.display(), *program).empty()) << log();
    EXPECT_TRUE(case_bounds(weston.screenshot()).isEmpty());
}

// A skin of one's own: the shipped one copied into a folder of the user's,
// its case recoloured, read with --skin; "Edit configuration file" opens
// that folder's Config.ini.
TEST_F(Installed, ReadsASkinOfOnesOwnWithSkin) {
    const XServer server;
    const std::string& display = server.display();
    m_home = std::make_unique<testing::TempDir>();
    const fs::path skin = m_home->make_folder("my skin");
    for (const char* part : {"Config.ini", "Graphics", "Sound", "Readme.txt", "Whatsnew.txt"}) {
        fs::copy(app_dir() / part, skin / part, fs::copy_options::recursive);
    }
    const QString body =
        QString::fromStdString((skin / "Graphics/Skin/im_background.bmp").string());
    QImage picture(body);
    ASSERT_FALSE(picture.isNull());
    picture.invertPixels();
    ASSERT_TRUE(picture.save(body, "BMP"));
    const QImage preview = preview_of(skin, s_root->path() / "own-skin.png");
    ASSERT_FALSE(preview.isNull());

    // The desktop's open action, as a program on the PATH that notes what
    // it was asked to open.
    const fs::path opener =
        m_home->write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$HOME/opened\"\n");
    fs::permissions(opener, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    m_command = (bin_dir() / "tamarind").string();
    const auto program =
        start_in(*m_home, kWindowedAtOnce, {"--skin", skin.string()},
                 {"DISPLAY=" + display,
                  "PATH=" + (m_home->path() / "bin").string() + ":" + (path ? path : "")});
    const std::string window = visible_window(display, *program);
    ASSERT_FALSE(window.empty()) << log();

    const QImage face = centred_face(display, preview);
    EXPECT_LT(share_unlike(preview, face), 0.005) << "not the own skin's face\n" << log();
    EXPECT_GT(share_unlike(power_on_preview(), face), 0.2) << "the shipped skin's face";

    // The context menu's fifth entry, by keys.
    const QPoint on_body((XServer::kWidth - preview.width()) / 2 + preview.width() / 2,
                         (XServer::kHeight - preview.height()) / 2 + 20);
    ASSERT_EQ(xdotool(display, {"mousemove", std::to_string(on_body.x()),
                                std::to_string(on_body.y()), "click", "3"})
                  .status,
              0);
    std::this_thread::sleep_for(300ms);
    for (int i = 0; i < 5; ++i) xdotool(display, {"key", "Down"});
    xdotool(display, {"key", "Return"});
    const fs::path opened = m_home->path() / "opened";
    for (const auto deadline = Clock::now() + 10s;
         Clock::now() < deadline && read_text(opened).empty();) {
        std::this_thread::sleep_for(50ms);
    }
    const std::string url =
        QUrl::fromLocalFile(QString::fromStdString((skin / "Config.ini").string()))
            .toEncoded()
            .toStdString();
    EXPECT_EQ(read_text(opened), url + "\n") << log();
}

// A --skin folder without a Config.ini to read: the program's message box,
// then the end with status 1.
TEST_F(Installed, SaysSoWhenTheSkinFolderHasNoConfig) {
    const XServer server;
    testing::TempDir folders;
    folders.make_folder("odd/Config.ini");  // a folder of that name is no file
    for (const fs::path& folder : {folders.path() / "missing", folders.path() / "odd"}) {
        const auto program =
            start(kWindowedAtOnce, {"DISPLAY=" + server.display()}, {"--skin", folder.string()});
        const std::string box = visible_window(server.display(), *program);
        ASSERT_FALSE(box.empty()) << folder << log();
        EXPECT_EQ(xdotool(server.display(), {"getwindowname", box}).out, "Tamarind\n");
        std::this_thread::sleep_for(200ms);
        ASSERT_EQ(xdotool(server.display(), {"key", "Return"}).status, 0);
        EXPECT_EQ(program->wait_for_exit(10s), 1) << folder << log();
    }
}

TEST(Uninstall, RemovesEveryFileAndEveryFolderTheInstallMade) {
    const testing::TempDir root;
    // One folder was there before and holds another program's file: both stay.
    root.write("prefix/share/applications/other.desktop", "[Desktop Entry]\n");
    const fs::path prefix = root.path() / "prefix";
    ASSERT_EQ(install_into(prefix).status, 0);
    ASSERT_TRUE(fs::exists(prefix / TAMARIND_INSTALL_APPDIR / "Config.ini"));

    const Output r = run_all(
        {TAMARIND_CMAKE, "-DMANIFEST=" + (kBuildDir / "install_manifest_tamarind.txt").string(),
         "-DFOLDERS=" + (kBuildDir / "install_folders_tamarind.txt").string(),
         std::string("-DAPPDIR=") + TAMARIND_INSTALL_APPDIR, "-P", TAMARIND_UNINSTALL_SCRIPT});
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
        left.push_back(fs::relative(entry.path(), prefix).string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"share", "share/applications",
                                              "share/applications/other.desktop"}));
}

}  // namespace
}  // namespace tamarind::e2e
