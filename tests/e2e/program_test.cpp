// The real tamarind program on a private Xvfb server: started with a
// temporary settings location, driven with xdotool, checked by the pixels
// of screenshots. Element rectangles come from the shipped Config.ini.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "skin/ini_file.h"
#include "skin/skin_config.h"
#include "skin/skin_elements.h"
#include "tests/common/temp_dir.h"
#include "tests/e2e/face_layout.h"
#include "tests/e2e/x_session.h"

namespace tamarind::e2e {
namespace {

const std::filesystem::path kProgram = TAMARIND_PROGRAM;
const std::filesystem::path kAppDir = std::filesystem::path(TAMARIND_PROGRAM).parent_path();

// Mean difference per colour channel of two screenshots inside `rect`.
double difference(const QImage& a, const QImage& b, const QRect& rect) {
    double sum = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * rect.width() * rect.height());
}

// The bytes of what SDL's disk driver wrote that are not silence; 0 while
// the file does not exist.
std::ptrdiff_t sounding_bytes(const std::filesystem::path& played) {
    std::ifstream f(played, std::ios::binary);
    const std::string pcm(std::istreambuf_iterator<char>(f), {});
    return std::count_if(pcm.begin(), pcm.end(), [](char b) { return b != 0; });
}

// A lit segment is the dark picture on the pale glass, an unlit one a faint
// ghost of it: its pixels differ plainly from the power-on picture, where
// every segment is lit.
constexpr double kSame = 3.0;

// Settings with a driver chosen and the start-up dialog switched off: the
// program plays at once and the device face comes up.
const std::string kSkipDialog = "SplashScreen=0\nSoundMode=0\n";
constexpr double kChanged = 12.0;

class ProgramOnX : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = std::make_unique<XServer>(); }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override {
        const skin::IniFile ini = skin::IniFile::load(kAppDir / "Config.ini");
        ASSERT_TRUE(ini.was_read()) << "the run folder has no Config.ini";
        m_skin = skin::SkinConfig::read(ini);
    }

    // Starts the program with these lines in its settings file.
    void start(const std::string& settings, const std::filesystem::path& program = kProgram,
               const std::filesystem::path& working_dir = kAppDir,
               const std::vector<std::string>& args = {}) {
        m_config.write("Corvenna/Tamarind50.conf", "[General]\n" + settings);
        SpawnOptions options;
        options.env = child_environment();
        options.working_dir = working_dir;
        options.out_file = m_config.path() / "program.log";
        std::vector<std::string> argv{program.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        m_program = std::make_unique<Process>(argv, options);
    }

    // The program in a run folder of its own: a copy of it, and of its
    // Config.ini unless told otherwise; the rest is up to the test.
    static std::filesystem::path program_in(const testing::TempDir& folder,
                                            bool with_config = true) {
        const std::filesystem::path copy = folder.path() / "tamarind";
        std::filesystem::copy_file(kProgram, copy);
        if (with_config)
            std::filesystem::copy_file(kAppDir / "Config.ini", folder.path() / "Config.ini");
        return copy;
    }

    std::vector<std::string> child_environment() const {
        // Qt's and fontconfig's own allocations outlive the program under
        // LeakSanitizer; the program's code is checked in-process elsewhere.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string asan_options =
            std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0";
        // The test's own entries take the place of the usual ones: a name
        // given twice is read as the first by some and the last by others.
        std::vector<std::string> drop = {"DISPLAY",         "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                         "XDG_CONFIG_HOME", "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE",
                                         "ASAN_OPTIONS",    "BROWSER",         "DEFAULT_BROWSER"};
        std::vector<std::string> add = m_extra_env;
        for (const std::string& entry : m_extra_env)
            drop.push_back(entry.substr(0, entry.find('=')));
        const auto given = [&](std::string_view name) {
            return std::any_of(m_extra_env.begin(), m_extra_env.end(), [&](const std::string& e) {
                return e.starts_with(std::string(name) + "=");
            });
        };
        for (std::string entry :
             {"DISPLAY=" + s_server->display(), "XDG_CONFIG_HOME=" + m_config.path().string(),
              std::string("SDL_AUDIODRIVER=dummy"), asan_options}) {
            if (!given(entry.substr(0, entry.find('=')))) add.push_back(std::move(entry));
        }
        return environment(drop, add);
    }

    std::string log() const {
        std::ifstream f(m_config.path() / "program.log");
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    Output xdotool(std::vector<std::string> args) const {
        args.insert(args.begin(), "xdotool");
        SpawnOptions options;
        options.env = environment({"DISPLAY"}, {"DISPLAY=" + s_server->display()});
        return run(std::move(args), options);
    }

    Output wmctrl(std::vector<std::string> args) const {
        args.insert(args.begin(), "wmctrl");
        SpawnOptions options;
        options.env = environment({"DISPLAY"}, {"DISPLAY=" + s_server->display()});
        return run(std::move(args), options);
    }

    // "Key settings", the sixth entry of the context menu on the body.
    void open_key_settings(const std::string& main_window) {
        xdotool({"windowactivate", "--sync", main_window});
        const QPoint body = m_face + QPoint(30, 30);
        xdotool({"mousemove", std::to_string(body.x()), std::to_string(body.y())});
        xdotool({"click", "3"});
        settle();
        for (int i = 0; i < 6; ++i) xdotool({"key", "Down"});
        xdotool({"key", "Return"});
    }

    std::string stored_settings() const {
        std::ifstream f(m_config.path() / "Corvenna/Tamarind50.conf");
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    // The program's visible window, once it has one.
    std::string find_window() {
        const auto deadline = Clock::now() + 20s;
        while (Clock::now() < deadline && m_program->running()) {
            const Output r =
                xdotool({"search", "--onlyvisible", "--pid", std::to_string(m_program->pid())});
            if (r.status == 0 && !r.out.empty()) return r.out.substr(0, r.out.find('\n'));
            std::this_thread::sleep_for(50ms);
        }
        ADD_FAILURE() << "no window of the program appeared; its output:\n" << log();
        return {};
    }

    // The program's visible window of this title, once it has one; empty
    // when none comes within `timeout`.
    std::string find_window_named(const std::string& title, Clock::duration timeout = 10s) {
        const auto deadline = Clock::now() + timeout;
        do {
            const Output r =
                xdotool({"search", "--all", "--onlyvisible", "--pid",
                         std::to_string(m_program->pid()), "--name", "^" + title + "$"});
            if (r.status == 0 && !r.out.empty()) return r.out.substr(0, r.out.find('\n'));
            std::this_thread::sleep_for(50ms);
        } while (Clock::now() < deadline && m_program->running());
        return {};
    }

    // The program's visible window other than `main_window` (a message
    // box), once one shows; empty when none comes within ten seconds.
    std::string other_window(const std::string& main_window) {
        const auto deadline = Clock::now() + 10s;
        do {
            const Output r =
                xdotool({"search", "--onlyvisible", "--pid", std::to_string(m_program->pid())});
            std::istringstream in(r.out);
            for (std::string w; std::getline(in, w);) {
                if (w != main_window) return w;
            }
            std::this_thread::sleep_for(50ms);
        } while (Clock::now() < deadline && m_program->running());
        return {};
    }

    // Return on the message box `box`, under the pointer (without a window
    // manager the keyboard follows it); once the box has gone.
    void dismiss(const std::string& box) {
        const QPoint on_box = window_geometry(box).center();
        xdotool({"mousemove", std::to_string(on_box.x()), std::to_string(on_box.y())});
        settle();
        ASSERT_EQ(xdotool({"key", "Return"}).status, 0);
        const auto pressed = Clock::now();
        while (visible_windows() > 1 && Clock::now() - pressed < 5s) settle();
    }

    // A left click at a point of the screen, pressed and released there.
    void click(QPoint at) const {
        ASSERT_EQ(xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y())}).status, 0);
        ASSERT_EQ(xdotool({"click", "1"}).status, 0);
    }

    // The number of the program's windows on view.
    int visible_windows() const {
        const Output r =
            xdotool({"search", "--onlyvisible", "--pid", std::to_string(m_program->pid())});
        return static_cast<int>(std::count(r.out.begin(), r.out.end(), '\n'));
    }

    // Rests the pointer on `at` and tells whether a hint window comes up
    // within two seconds; the pointer leaves again afterwards.
    bool hint_shows_at(QPoint at) {
        const int before = visible_windows();
        xdotool({"mousemove", std::to_string(at.x() - 1), std::to_string(at.y())});
        xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y())});
        const auto deadline = Clock::now() + 2s;
        bool shown = false;
        while (!shown && Clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            shown = visible_windows() > before;
        }
        xdotool({"mousemove", "1", "1"});
        std::this_thread::sleep_for(400ms);
        return shown;
    }

    QRect window_geometry(const std::string& window) const {
        const Output r = xdotool({"getwindowgeometry", "--shell", window});
        int x = 0, y = 0, w = 0, h = 0;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);) {
            const auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = line.substr(0, eq);
            const int value = std::atoi(line.c_str() + eq + 1);
            if (key == "X") x = value;
            if (key == "Y") y = value;
            if (key == "WIDTH") w = value;
            if (key == "HEIGHT") h = value;
        }
        return QRect(x, y, w, h);
    }

    // The whole window of `window` as the window manager draws it: its
    // inner area (where xwininfo finds it; xdotool adds the frame's offset
    // to the position of a framed window) with the frame extents around it.
    QRect frame_of(const std::string& window) const {
        SpawnOptions options;
        options.env = environment({"DISPLAY"}, {"DISPLAY=" + s_server->display()});
        const Output info = run({"xwininfo", "-id", window}, options);
        const auto number_after = [&](const std::string& label) {
            const auto at = info.out.find(label);
            return at == std::string::npos ? 0 : std::atoi(info.out.c_str() + at + label.size());
        };
        const QRect inner(number_after("Absolute upper-left X:"),
                          number_after("Absolute upper-left Y:"), number_after("Width:"),
                          number_after("Height:"));
        const Output extents = run({"xprop", "-id", window, "_NET_FRAME_EXTENTS"}, options);
        int left = 0, right = 0, top = 0, bottom = 0;
        const auto eq = extents.out.find('=');
        if (eq != std::string::npos) {
            std::sscanf(extents.out.c_str() + eq + 1, " %d , %d , %d , %d", &left, &right, &top,
                        &bottom);
        }
        return inner.adjusted(-left, -top, right, bottom);
    }

    // Where the face's (0, 0) lies on the screen: the window's corner, in
    // fullscreen moved by the centring offsets.
    void locate_face(const QRect& window, bool fullscreen) {
        m_face = window.topLeft();
        if (fullscreen) {
            m_face += QPoint((window.width() - m_skin.common.GameWidth) / 2,
                             (window.height() - m_skin.common.GameHeight) / 2);
        }
    }

    QRect rect_of(std::string_view name) const { return element_rect(m_skin, name, m_face); }

    double change(const QImage& a, const QImage& b, std::string_view name) const {
        return difference(a, b, rect_of(name));
    }

    QImage shot() const { return screenshot(s_server->display()); }

    // A screenshot once the program has painted its face: the body at the
    // middle of the window is not the black of the empty screen.
    QImage painted_face() const {
        const QPoint middle = m_face + QPoint(m_skin.common.GameWidth / 2, 20);
        const auto deadline = Clock::now() + 10s;
        QImage image;
        while (Clock::now() < deadline) {
            image = shot();
            if (!image.isNull() && image.pixel(middle) != qRgb(0, 0, 0)) {
                // One more frame, so that no paint is half done.
                std::this_thread::sleep_for(150ms);
                return shot();
            }
            std::this_thread::sleep_for(50ms);
        }
        ADD_FAILURE() << "the face was never painted";
        return image;
    }

    // A picture that was not found is a red square in its element's corner:
    // the number of such red pixels on the face.
    int placeholder_pixels(const QImage& face) const {
        int red = 0;
        for (int y = 0; y < m_skin.common.GameHeight; ++y) {
            for (int x = 0; x < m_skin.common.GameWidth; ++x) {
                red += face.pixel(m_face + QPoint(x, y)) == qRgb(255, 0, 0);
            }
        }
        return red;
    }

    static void settle() { std::this_thread::sleep_for(250ms); }

    // The window's geometry once it has `size`, or after five seconds.
    QRect geometry_of_size(const std::string& window, QSize size) const {
        const auto deadline = Clock::now() + 5s;
        QRect g = window_geometry(window);
        while (g.size() != size && Clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
            g = window_geometry(window);
        }
        return g;
    }

    // The face in `window` at `scale` times the one of `one` at `one_face`
    // (a screenshot at 1x): the same shape at every sampled pixel near its
    // edges, where the empty screen's black shows around it, and GAME A at
    // its zoomed place takes a press and shows it.
    void expect_zoomed_face(const QImage& one, QPoint one_face, const QRect& window, int scale) {
        m_face = window.topLeft();
        const QImage zoomed = painted_face();
        const int w = m_skin.common.GameWidth, h = m_skin.common.GameHeight;
        int samples = 0, mismatches = 0;
        for (int y = 0; y < h; y += 2) {
            for (int x = 0; x < w; x += (x < 40 || x >= w - 40) ? 2 : w / 6) {
                const bool in_one = one.pixel(one_face + QPoint(x, y)) != qRgb(0, 0, 0);
                for (const QPoint d : {QPoint(0, 0), QPoint(scale - 1, scale - 1)}) {
                    ++samples;
                    mismatches += (zoomed.pixel(m_face + QPoint(x, y) * scale + d) !=
                                   qRgb(0, 0, 0)) != in_one;
                }
            }
        }
        EXPECT_LE(mismatches, samples / 200) << "of " << samples << " sampled pixels";

        const QRect button = rect_of("btn_game_a_top").translated(-m_face);
        const QRect pressed = rect_of("btn_game_a_down").translated(-m_face);
        const QRect zoomed_pressed(m_face + pressed.topLeft() * scale, pressed.size() * scale);
        const QPoint at = m_face + button.center() * scale;
        ASSERT_EQ(xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y())}).status, 0);
        ASSERT_EQ(xdotool({"mousedown", "1"}).status, 0);
        settle();
        const QImage held = shot();
        ASSERT_EQ(xdotool({"mouseup", "1"}).status, 0);
        settle();
        EXPECT_GT(difference(zoomed, held, zoomed_pressed), kChanged) << "no pressed picture";
        EXPECT_LT(difference(zoomed, shot(), zoomed_pressed), kSame) << "not raised again";
    }

    // GAME A pressed at its place on the screen, the face at `scale`
    // screen pixels a face pixel from `origin`, shows its pressed picture.
    void expect_game_a_takes_a_press(QPointF origin, double scale) {
        const QRect one = element_rect(m_skin, "btn_game_a_down", QPoint(0, 0));
        const QRect button =
            QRectF(origin + QPointF(one.topLeft()) * scale, QSizeF(one.size()) * scale)
                .toAlignedRect();
        const QImage before = painted_face();
        const QPoint at = button.center();
        ASSERT_EQ(xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y())}).status, 0);
        ASSERT_EQ(xdotool({"mousedown", "1"}).status, 0);
        settle();
        const QImage held = shot();
        ASSERT_EQ(xdotool({"mouseup", "1"}).status, 0);
        EXPECT_GT(difference(before, held, button.adjusted(2, 2, -2, -2)), kChanged);
    }

    void expect_hints_and_keys_across_switches();

    static std::unique_ptr<XServer> s_server;
    testing::TempDir m_config;
    std::vector<std::string> m_extra_env;  // in place of the usual environment's entries
    skin::SkinConfig m_skin;
    QPoint m_face;
    std::unique_ptr<Process> m_program;
};

std::unique_ptr<XServer> ProgramOnX::s_server;

TEST_F(ProgramOnX, WindowedPowerOnTimeOfDayAndGameA) {
    start(kSkipDialog + "FullscreenMode=0\n");
    const std::string window = find_window();
    ASSERT_FALSE(window.empty());
    const QRect geometry = window_geometry(window);
    EXPECT_EQ(geometry.size(), QSize(m_skin.common.GameWidth, m_skin.common.GameHeight));
    EXPECT_EQ(geometry.center(), QRect(0, 0, XServer::kWidth, XServer::kHeight).center());
    locate_face(geometry, false);
    const QImage power_on = painted_face();

    // Held: the pressed picture, and the first press left the power-on picture.
    ASSERT_EQ(xdotool({"keydown", "1"}).status, 0);
    settle();
    const QImage held = shot();
    EXPECT_GT(change(power_on, held, "btn_game_a_down"), kChanged) << "pressed picture";
    ASSERT_EQ(xdotool({"keyup", "1"}).status, 0);
    settle();
    const QImage time_of_day = shot();
    EXPECT_LT(change(power_on, time_of_day, "btn_game_a_down"), kSame) << "raised again";

    // Time 1: its indicator stays, game and hero segments go dark, and the
    // tens of the minutes (0..5) can no longer show the power-on 8.
    EXPECT_LT(change(power_on, time_of_day, "im_panel_time_1"), kSame);
    for (std::string_view dark :
         {"im_panel_game_a", "im_hero_01", "im_gate_2_down", "im_item_1_10"}) {
        EXPECT_GT(change(power_on, time_of_day, dark), kChanged) << dark;
    }
    EXPECT_GT(change(power_on, time_of_day, "im_panel_digit_pos_3"), kChanged / 2);

    // GAME A again: ready, then play. The first game step puts an item at
    // the entry of lane 1, one level interval after the 3450 ms wait.
    ASSERT_EQ(xdotool({"key", "1"}).status, 0);
    const auto pressed = Clock::now();
    settle();
    const QImage ready = shot();
    EXPECT_LT(change(power_on, ready, "im_panel_game_a"), kSame);
    EXPECT_LT(change(power_on, ready, "im_gate_2_down"), kSame);
    EXPECT_GT(change(power_on, ready, "im_panel_time_1"), kChanged);
    EXPECT_GT(change(power_on, ready, "im_item_1_10"), kChanged);

    QImage playing;
    bool item_entered = false;
    while (!item_entered && Clock::now() - pressed < 8s) {
        playing = shot();
        item_entered = change(power_on, playing, "im_item_1_10") < kSame;
    }
    ASSERT_TRUE(item_entered) << "no game step came";
    EXPECT_GE(Clock::now() - pressed, 3450ms);
    EXPECT_LT(change(power_on, playing, "im_panel_game_a"), kSame);

    // The hero comes in with RIGHT, steps on to 3 and back to 2 with LEFT;
    // the one item on the field is far from both columns.
    const auto hero_after = [&](const char* key) {
        EXPECT_EQ(xdotool({"key", key}).status, 0);
        settle();
        return shot();
    };
    const QImage entered = hero_after("Right");
    EXPECT_LT(change(power_on, entered, "im_hero_01"), kSame);
    const QImage stepped = hero_after("Right");
    EXPECT_GT(change(power_on, stepped, "im_hero_01"), kChanged);
    EXPECT_LT(change(power_on, stepped, "im_hero_03"), kSame);
    const QImage back = hero_after("Left");
    EXPECT_GT(change(power_on, back, "im_hero_03"), kChanged);
    EXPECT_LT(change(power_on, back, "im_hero_02"), kSame);
    EXPECT_TRUE(m_program->running()) << log();
}

TEST_F(ProgramOnX, FullscreenByDefaultShowsThePressedPicture) {
    start(kSkipDialog);
    const std::string window = find_window();
    ASSERT_FALSE(window.empty());
    const QRect geometry = window_geometry(window);
    EXPECT_EQ(geometry, QRect(0, 0, XServer::kWidth, XServer::kHeight));
    locate_face(geometry, true);
    const QImage power_on = painted_face();

    ASSERT_EQ(xdotool({"keydown", "1"}).status, 0);
    settle();
    const QImage held = shot();
    ASSERT_EQ(xdotool({"keyup", "1"}).status, 0);
    settle();
    const QImage released = shot();
    EXPECT_GT(change(power_on, held, "btn_game_a_down"), kChanged);
    EXPECT_LT(change(power_on, released, "btn_game_a_down"), kSame);
    EXPECT_GT(change(power_on, released, "im_panel_game_a"), kChanged) << "time of day";
}

TEST_F(ProgramOnX, FirstStartShowsTheDialogThenTheDeviceAndEscEnds) {
    start("FullscreenMode=0\n");  // no driver chosen yet: the dialog shows
    const std::string dialog = find_window();
    ASSERT_FALSE(dialog.empty());
    const auto visible = [&] {
        const Output r =
            xdotool({"search", "--onlyvisible", "--pid", std::to_string(m_program->pid())});
        return std::count(r.out.begin(), r.out.end(), '\n');
    };
    EXPECT_EQ(visible(), 1) << "only the start-up dialog";
    const QRect dialog_rect = window_geometry(dialog);
    EXPECT_EQ(dialog_rect.center(), QRect(0, 0, XServer::kWidth, XServer::kHeight).center());

    // "(" picks "(no sound)" in the focused driver list; Enter plays.
    ASSERT_EQ(xdotool({"type", "("}).status, 0);
    settle();
    ASSERT_EQ(xdotool({"key", "Return"}).status, 0);
    settle();
    const std::string face = find_window();
    ASSERT_FALSE(face.empty());
    const QRect geometry = window_geometry(face);
    EXPECT_EQ(geometry.size(), QSize(m_skin.common.GameWidth, m_skin.common.GameHeight));
    EXPECT_EQ(geometry.center(), QRect(0, 0, XServer::kWidth, XServer::kHeight).center());
    EXPECT_EQ(visible(), 1) << "the dialog has gone";
    locate_face(geometry, false);
    const QImage power_on = painted_face();

    // Every segment lit: the bell, a hero and an item are dark on the glass.
    for (const char* lit : {"im_panel_bell", "im_hero_05", "im_item_2_07"}) {
        const QRect r = rect_of(lit);
        EXPECT_LT(qGray(power_on.pixel(r.center())), 120) << lit;
    }

    ASSERT_EQ(xdotool({"key", "F12"}).status, 0);
    settle();
    EXPECT_EQ(window_geometry(find_window()).size(), QSize(XServer::kWidth, XServer::kHeight));
    ASSERT_EQ(xdotool({"key", "F12"}).status, 0);
    settle();
    EXPECT_EQ(window_geometry(find_window()).size(),
              QSize(m_skin.common.GameWidth, m_skin.common.GameHeight));

    ASSERT_EQ(xdotool({"key", "Escape"}).status, 0);
    EXPECT_EQ(m_program->wait_for_exit(10s), 0) << log();

    // What the store holds afterwards.
    std::ifstream file(m_config.path() / "Corvenna/Tamarind50.conf");
    const std::string stored(std::istreambuf_iterator<char>(file), {});
    for (const char* line : {"FullscreenMode=0", "SoundMode=2", "SplashScreen=1", "Key1=2",
                             "Key2=3", "Key3=4", "Key4=39", "Key5=40"}) {
        EXPECT_NE(stored.find(line), std::string::npos) << line << " in\n" << stored;
    }
}

TEST_F(ProgramOnX, MissingConfigShowsTheMessageAndEnds) {
    // The program alone in a folder: no Config.ini beside it.
    testing::TempDir folder;
    start(kSkipDialog + "FullscreenMode=0\n", program_in(folder, false));
    const std::string box = find_window();
    ASSERT_FALSE(box.empty());
    EXPECT_EQ(xdotool({"getwindowname", box}).out, "Tamarind\n");
    ASSERT_EQ(xdotool({"key", "Return"}).status, 0);
    EXPECT_EQ(m_program->wait_for_exit(10s), 1) << log();
    // Standard error names the folder the message does not.
    EXPECT_NE(log().find((folder.path() / "Config.ini").string() +
                         ": error: Config.ini not found in " + folder.path().string() + "\n"),
              std::string::npos)
        << log();
}

// A Config.ini over 1 MiB is refused before it is read, as a missing one
// is: the message, then the end with status 1.
TEST_F(ProgramOnX, ConfigIniOverTheLimitShowsTheMessageAndEnds) {
    testing::TempDir folder;
    const std::filesystem::path program = program_in(folder);
    const std::filesystem::path config = folder.path() / "Config.ini";
    const auto size = std::filesystem::file_size(config);
    std::ofstream(config, std::ios::app) << ';' << std::string((1 << 20) - size, 'x') << '\n';
    start(kSkipDialog + "FullscreenMode=0\n", program);
    const std::string box = find_window();
    ASSERT_FALSE(box.empty());
    ASSERT_EQ(xdotool({"key", "Return"}).status, 0);
    EXPECT_EQ(m_program->wait_for_exit(10s), 1) << log();
    EXPECT_NE(log().find(config.string() + ": error: the file is 1048578 bytes, more than this "
                                           "program reads (1048576 bytes)"),
              std::string::npos)
        << log();
}

TEST_F(ProgramOnX, MissingSoundFolderShowsTheMessageAndEnds) {
    // Config.ini beside the program but no Sound/; the working folder's
    // Sound/ is not the program's.
    testing::TempDir folder;
    start(kSkipDialog + "FullscreenMode=0\n", program_in(folder), kAppDir);
    const std::string box = find_window();
    ASSERT_FALSE(box.empty());
    EXPECT_EQ(xdotool({"getwindowname", box}).out, "Error\n");
    ASSERT_EQ(xdotool({"key", "Return"}).status, 0);
    EXPECT_EQ(m_program->wait_for_exit(10s), 1) << log();
    // The message, and on a second line which file failed and where the
    // sounds were looked for.
    const std::string sounds = (folder.path() / "Sound").string();
    EXPECT_NE(log().find("tamarind: Sound folder unproperly installed. Please reinstall the "
                         "game.\ntamarind: cannot load '" +
                         sounds + "/Gameover.wav'"),
              std::string::npos)
        << log();
    EXPECT_NE(log().find("(the sounds were looked for in " + sounds + ")\n"), std::string::npos)
        << log();
}

TEST_F(ProgramOnX, UndecodablePictureIsReportedAndThePlayGoesOn) {
    // A run folder whose skin has one picture spoilt; the working folder
    // holds the whole skin, which must not be taken instead.
    testing::TempDir run;
    std::filesystem::copy(kAppDir / "Graphics", run.path() / "Graphics",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directory_symlink(kAppDir / "Sound", run.path() / "Sound");
    run.write("Graphics/Skin/im_background_screen_top.png", "not a picture");
    start(kSkipDialog + "FullscreenMode=0\n", program_in(run), kAppDir);
    const std::string box = find_window();
    ASSERT_FALSE(box.empty());
    EXPECT_EQ(xdotool({"getwindowname", box}).out, "Tamarind\n");
    ASSERT_EQ(xdotool({"key", "Return"}).status, 0);

    const auto deadline = Clock::now() + 10s;
    std::string face;
    while (face.empty() && Clock::now() < deadline && m_program->running()) {
        const std::string w = find_window();
        if (!w.empty() && w != box) face = w;
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_FALSE(face.empty()) << log();
    EXPECT_EQ(window_geometry(face).size(),
              QSize(m_skin.common.GameWidth, m_skin.common.GameHeight));
    EXPECT_TRUE(m_program->running());
}

// Config.ini deleted while a game runs, then F12: the program says so and
// stays as it was, windowed where it stood, the game going on, until a
// normal exit.
TEST_F(ProgramOnX, ASkinGoneBeforeF12KeepsTheGameInItsWindow) {
    testing::TempDir run;
    std::filesystem::copy(kAppDir / "Graphics", run.path() / "Graphics",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directory_symlink(kAppDir / "Sound", run.path() / "Sound");
    start(kSkipDialog + "FullscreenMode=0\n", program_in(run), kAppDir);
    const std::string window = find_window();
    ASSERT_FALSE(window.empty());
    const QRect geometry = window_geometry(window);
    locate_face(geometry, false);
    const QImage power_on = painted_face();

    // Game A under way, the hero walked in.
    ASSERT_EQ(xdotool({"key", "1"}).status, 0);
    settle();
    ASSERT_EQ(xdotool({"key", "1"}).status, 0);
    const auto selected = Clock::now();
    bool playing = false;
    while (!playing && Clock::now() - selected < 8s) {
        playing = change(power_on, shot(), "im_item_1_10") < kSame;
    }
    ASSERT_TRUE(playing) << "no game step came";
    ASSERT_EQ(xdotool({"key", "Right"}).status, 0);
    settle();
    EXPECT_LT(change(power_on, shot(), "im_hero_01"), kSame) << "the hero did not come in";

    std::filesystem::remove(run.path() / "Config.ini");
    ASSERT_EQ(xdotool({"key", "F12"}).status, 0);
    const std::string box = other_window(window);
    ASSERT_FALSE(box.empty()) << "no message; the program said:\n" << log();
    EXPECT_EQ(xdotool({"getwindowname", box}).out, "Tamarind\n");
    EXPECT_EQ(window_geometry(window), geometry) << "the window left its place";
    dismiss(box);
    ASSERT_TRUE(m_program->running()) << log();
    EXPECT_EQ(visible_windows(), 1);
    EXPECT_EQ(window_geometry(window), geometry);

    // Still game A in the shaped window: the see-through corner shows the
    // empty screen, and the hero steps on to 3 at RIGHT.
    const QImage after = painted_face();
    EXPECT_EQ(after.pixel(geometry.topLeft()), qRgb(0, 0, 0));
    EXPECT_LT(change(power_on, after, "im_panel_game_a"), kSame);
    EXPECT_GT(change(power_on, after, "im_panel_time_1"), kChanged);
    xdotool({"mousemove", std::to_string(m_face.x() + 30), std::to_string(m_face.y() + 30)});
    ASSERT_EQ(xdotool({"key", "Right"}).status, 0);
    settle();
    const QImage stepped = shot();
    EXPECT_GT(change(power_on, stepped, "im_hero_01"), kChanged);
    EXPECT_LT(change(power_on, stepped, "im_hero_03"), kSame);

    ASSERT_EQ(xdotool({"key", "Escape"}).status, 0);
    EXPECT_EQ(m_program->wait_for_exit(10s), 0) << log();
    EXPECT_NE(stored_settings().find("FullscreenMode=0"), std::string::npos) << stored_settings();
}

// The manual's arrows and its cross under real clicks: the page turns, and
// the viewer closes, on the release, even one let go away from the button.
TEST_F(ProgramOnX, ManualTurnsAndClosesWithTheMouse) {
    start(kSkipDialog + "FullscreenMode=0\n");
    ASSERT_FALSE(find_window().empty());
    ASSERT_EQ(xdotool({"key", "F4"}).status, 0);
    const std::string manual = find_window_named("Manual");
    ASSERT_FALSE(manual.empty()) << log();
    const QRect viewer = window_geometry(manual);
    ASSERT_EQ(viewer.size(), QSize(m_skin.manual.ManualWidth, m_skin.manual.ManualHeight));
    // The 16 x 14 buttons sit 4 px in from the corners.
    const QPoint next = viewer.bottomRight() - QPoint(4 + 8, 4 + 7);
    const QPoint previous = viewer.bottomLeft() + QPoint(4 + 8, -(4 + 7));
    const QPoint cross = viewer.topRight() + QPoint(-(4 + 8), 4 + 7);
    const QRect page(viewer.topLeft() + QPoint(40, 30), QSize(viewer.width() - 80, 200));
    const QRect next_button(next - QPoint(8, 7), QSize(16, 14));
    settle();
    const QImage first = shot();

    click(next);
    settle();
    const QImage second = shot();
    EXPECT_GT(difference(first, second, page), kChanged) << "the page did not turn";
    EXPECT_LT(difference(first, second, next_button), kSame) << "the arrow stayed pressed";

    // Pressed on the previous arrow, let go outside the viewer.
    ASSERT_EQ(
        xdotool({"mousemove", std::to_string(previous.x()), std::to_string(previous.y())}).status,
        0);
    ASSERT_EQ(xdotool({"mousedown", "1"}).status, 0);
    settle();
    ASSERT_EQ(xdotool({"mousemove", "5", "5"}).status, 0);
    ASSERT_EQ(xdotool({"mouseup", "1"}).status, 0);
    settle();
    EXPECT_LT(difference(first, shot(), page), kSame) << "not back on the first page";

    click(cross);
    const auto deadline = Clock::now() + 5s;
    while (!find_window_named("Manual", 0s).empty() && Clock::now() < deadline) settle();
    EXPECT_TRUE(find_window_named("Manual", 0s).empty()) << "the viewer stayed open";
    EXPECT_TRUE(m_program->running()) << log();
}

// A display-mode switch leaves the window as it found it: the buttons'
// hints show, and the keys work, after any number of switches.
void ProgramOnX::expect_hints_and_keys_across_switches() {
    start(kSkipDialog + "FullscreenMode=0\n");
    const std::string window = find_window();
    ASSERT_FALSE(window.empty());
    locate_face(window_geometry(window), false);
    const QPoint game_a = rect_of("btn_game_a_top").center();
    EXPECT_TRUE(hint_shows_at(game_a)) << "no hint before any switch";

    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(xdotool({"key", "F12"}).status, 0);
        std::this_thread::sleep_for(700ms);
    }
    const QRect back = window_geometry(window);  // the same window throughout
    ASSERT_EQ(back.size(), QSize(m_skin.common.GameWidth, m_skin.common.GameHeight));
    locate_face(back, false);
    EXPECT_TRUE(hint_shows_at(game_a)) << "no hint after two switches";

    const QImage power_on = painted_face();
    ASSERT_EQ(xdotool({"key", "1"}).status, 0);
    settle();
    EXPECT_GT(change(power_on, shot(), "im_panel_game_a"), kChanged) << "GAME A key";
    EXPECT_TRUE(m_program->running()) << log();
}

TEST_F(ProgramOnX, HintsAndKeysAfterDisplaySwitches) {
    expect_hints_and_keys_across_switches();
}

// The same program under a real window manager, which adds frames, close
// boxes, Alt+F4 and its own idea of focus.
class ProgramUnderOpenbox : public ProgramOnX {
protected:
    static void SetUpTestSuite() {
        ProgramOnX::SetUpTestSuite();
        s_wm = std::make_unique<WindowManager>(s_server->display());
    }
    static void TearDownTestSuite() {
        s_wm.reset();
        ProgramOnX::TearDownTestSuite();
    }

    static std::unique_ptr<WindowManager> s_wm;
};

std::unique_ptr<WindowManager> ProgramUnderOpenbox::s_wm;

TEST_F(ProgramUnderOpenbox, HintsAndKeysAfterDisplaySwitches) {
    expect_hints_and_keys_across_switches();
}

// The window manager's close (close box, Alt+F4 or wmctrl) does what each
// window's own Esc does.
TEST_F(ProgramUnderOpenbox, ClosingTheStartUpDialogEndsTheProgramAndWritesNothing) {
    start("FullscreenMode=0\n");  // no driver chosen yet: the dialog shows
    const std::string dialog = find_window();
    ASSERT_FALSE(dialog.empty());
    settle();
    const std::string before = stored_settings();
    ASSERT_EQ(wmctrl({"-i", "-c", dialog}).status, 0);
    EXPECT_EQ(m_program->wait_for_exit(10s), 0) << "still running with no window";
    EXPECT_EQ(stored_settings(), before);
}

TEST_F(ProgramUnderOpenbox, ClosedDialogsHideAndTheDeviceWindowEndsTheProgram) {
    start(kSkipDialog + "FullscreenMode=0\n");
    const std::string main_window = find_window();
    ASSERT_FALSE(main_window.empty());
    const QRect face = window_geometry(main_window);
    locate_face(face, false);
    const QImage power_on = painted_face();

    const auto closes_to_hidden = [&](const std::string& title, bool alt_f4) {
        const std::string w = find_window_named(title);
        if (w.empty()) return ::testing::AssertionFailure() << title << " did not open";
        if (alt_f4) {
            xdotool({"windowactivate", "--sync", w});
            xdotool({"key", "alt+F4"});
        } else {
            wmctrl({"-i", "-c", w});
        }
        const auto deadline = Clock::now() + 5s;
        while (!find_window_named(title, 0s).empty() && Clock::now() < deadline) settle();
        if (!find_window_named(title, 0s).empty()) {
            return ::testing::AssertionFailure() << title << " is still shown";
        }
        if (!m_program->running()) return ::testing::AssertionFailure() << "the program ended";
        return ::testing::AssertionSuccess();
    };

    xdotool({"key", "F1"});
    EXPECT_TRUE(closes_to_hidden("About the author...", false));
    xdotool({"windowactivate", "--sync", main_window});
    xdotool({"key", "F4"});
    EXPECT_TRUE(closes_to_hidden("Manual", true));

    // Key settings from the context menu (the sixth entry); closed, it gives
    // the device window back: a click on GAME A works again.
    open_key_settings(main_window);
    EXPECT_TRUE(closes_to_hidden("Key settings", false));
    click(rect_of("btn_game_a_top").center());
    settle();
    EXPECT_GT(change(power_on, shot(), "im_panel_game_a"), kChanged) << "GAME A by the pointer";

    ASSERT_EQ(wmctrl({"-i", "-c", main_window}).status, 0);
    EXPECT_EQ(m_program->wait_for_exit(10s), 0) << log();
}

// The start-up and about dialogs open with their whole window, frame and
// title bar included, centred on the screen.
TEST_F(ProgramUnderOpenbox, DialogsOpenCentredWithTheirFrame) {
    const QPoint screen_centre = QRect(0, 0, XServer::kWidth, XServer::kHeight).center();
    const auto expect_centred = [&](const std::string& window, const char* what) {
        ASSERT_FALSE(window.empty()) << what;
        settle();
        const QRect frame = frame_of(window);
        EXPECT_GT(frame.height(), window_geometry(window).height()) << what << ": no frame";
        EXPECT_LE((frame.center() - screen_centre).manhattanLength(), 2)
            << what << " at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
            << frame.height();
    };
    start("FullscreenMode=0\n");
    expect_centred(find_window(), "start-up dialog");

    ASSERT_EQ(xdotool({"type", "("}).status, 0);  // "(no sound)", then play
    settle();
    ASSERT_EQ(xdotool({"key", "Return"}).status, 0);
    settle();
    ASSERT_EQ(xdotool({"key", "F1"}).status, 0);
    expect_centred(find_window_named("About the author..."), "about dialog");
}

// While the key settings dialog is open, a click on the disabled device
// window brings the dialog back to the front with the keyboard: Esc still
// leaves it.
TEST_F(ProgramUnderOpenbox, KeySettingsKeepTheKeyboardWhenTheDeviceIsClicked) {
    start(kSkipDialog + "FullscreenMode=0\n");
    const std::string main_window = find_window();
    ASSERT_FALSE(main_window.empty());
    locate_face(window_geometry(main_window), false);
    painted_face();
    open_key_settings(main_window);
    const std::string dialog = find_window_named("Key settings");
    ASSERT_FALSE(dialog.empty());
    settle();

    click(m_face + QPoint(20, m_skin.common.GameHeight - 60));  // the body, beside the dialog
    settle();
    EXPECT_EQ(xdotool({"getactivewindow"}).out, dialog + "\n") << "the dialog is not in front";
    ASSERT_EQ(xdotool({"key", "Escape"}).status, 0);
    const auto deadline = Clock::now() + 3s;
    while (!find_window_named("Key settings", 0s).empty() && Clock::now() < deadline) settle();
    EXPECT_TRUE(find_window_named("Key settings", 0s).empty()) << "Esc did not reach the dialog";
    EXPECT_TRUE(m_program->running()) << log();
}

// A desktop with no program for text files (here: nothing on PATH, so no
// xdg-open): "View 'Readme.txt'" says so in a message box instead of
// doing nothing; the play goes on once it is dismissed.
TEST_F(ProgramOnX, ADocumentNothingOpensIsReported) {
    testing::TempDir empty;
    m_extra_env = {"PATH=" + empty.path().string()};
    start(kSkipDialog + "FullscreenMode=0\n");
    ASSERT_FALSE(find_window().empty());
    settle();
    ASSERT_EQ(visible_windows(), 1);
    ASSERT_EQ(xdotool({"key", "F2"}).status, 0);
    const auto deadline = Clock::now() + 5s;
    while (visible_windows() < 2 && Clock::now() < deadline) settle();
    EXPECT_EQ(visible_windows(), 2) << "no message";
    ASSERT_EQ(xdotool({"key", "Return"}).status, 0);
    settle();
    EXPECT_EQ(visible_windows(), 1);
    EXPECT_TRUE(m_program->running()) << log();
}

// Where xdg-open is installed (the package recommends it), F2 hands
// Readme.txt to the viewer the desktop names for text.
TEST_F(ProgramOnX, ADocumentOpensInTheDesktopsViewer) {
    const std::filesystem::path opened = m_config.path() / "opened.txt";
    const std::filesystem::path viewer =
        m_config.write("viewer.sh", "#!/bin/sh\necho \"$1\" >> " + opened.string() + "\n");
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    m_config.write("data/applications/tamarind-test-viewer.desktop",
                   "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + viewer.string() +
                       " %f\nMimeType=text/plain;\n");
    m_config.write("mimeapps.list",
                   "[Default Applications]\ntext/plain=tamarind-test-viewer.desktop\n");
    m_extra_env = {"XDG_DATA_HOME=" + (m_config.path() / "data").string()};
    start(kSkipDialog + "FullscreenMode=0\n");
    ASSERT_FALSE(find_window().empty());
    settle();
    ASSERT_EQ(xdotool({"key", "F2"}).status, 0);
    const auto deadline = Clock::now() + 10s;
    while (!std::filesystem::exists(opened) && Clock::now() < deadline) settle();
    std::ifstream f(opened);
    const std::string text(std::istreambuf_iterator<char>(f), {});
    EXPECT_EQ(text, std::filesystem::canonical(kAppDir / "Readme.txt").string() + "\n") << log();
    EXPECT_EQ(visible_windows(), 1) << "a message came up";
    EXPECT_TRUE(m_program->running()) << log();
}

// Started from the root folder, as a launcher may: the skin, the sounds and
// the documents are still those beside Config.ini. SDL's disk driver keeps
// what the sound output plays.
TEST_F(ProgramOnX, StartsFromAnyFolder) {
    const std::filesystem::path played = m_config.path() / "played.raw";
    m_extra_env = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + played.string()};
    start(kSkipDialog + "FullscreenMode=0\n", kProgram, "/");
    const std::string window = find_window();
    ASSERT_FALSE(window.empty());
    const QRect geometry = window_geometry(window);
    ASSERT_EQ(geometry.size(), QSize(m_skin.common.GameWidth, m_skin.common.GameHeight)) << log();
    locate_face(geometry, false);
    const QImage face = painted_face();

    EXPECT_EQ(placeholder_pixels(face), 0) << "placeholder pixels on the face";

    // GAME A twice: the time of day, then game A's Start effect.
    ASSERT_EQ(xdotool({"key", "1"}).status, 0);
    settle();
    ASSERT_EQ(xdotool({"key", "1"}).status, 0);
    const auto loud = [&] { return sounding_bytes(played); };
    const auto deadline = Clock::now() + 5s;
    while (loud() < 1000 && Clock::now() < deadline) std::this_thread::sleep_for(100ms);
    EXPECT_GE(loud(), 1000) << "the Start effect was not played; output:\n" << log();
    EXPECT_TRUE(m_program->running()) << log();
}

// A skin of the user's with two mistakes and no Sound/ of its own: every
// load says what --check-skin says on standard error, the start and F12
// alike, and the program's own sounds play.
TEST_F(ProgramOnX, AnOwnSkinsMistakesGoToStandardErrorAndItPlaysTheProgramsSounds) {
    testing::TempDir skin;
    std::filesystem::copy(kAppDir / "Graphics", skin.path() / "Graphics",
                          std::filesystem::copy_options::recursive);
    std::ifstream shipped(kAppDir / "Config.ini", std::ios::binary);
    std::string config(std::istreambuf_iterator<char>(shipped), {});
    config.replace(config.find("btn_game_b_down.bmp"), 19, "btn_game_b_dwn.bmp");
    config.replace(config.find("[Image49]"), 9, "[Imgae49]");
    skin.write("Config.ini", config);
    const auto line_of = [&](const std::string& text) {
        return std::to_string(1 +
                              std::count(config.begin(), config.begin() + config.find(text), '\n'));
    };
    const std::string file = (skin.path() / "Config.ini").string();
    const std::string missing = file + ":" + line_of("btn_game_b_dwn.bmp") +
                                ": error: [Image5] Filename: 'btn_game_b_dwn.bmp' not found in " +
                                (skin.path() / "Graphics/Skin").string() +
                                " (did you mean 'btn_game_b_down.bmp'?)";
    const std::string section = file + ":" + line_of("[Imgae49]") +
                                ": warning: [Imgae49] unknown section, ignored with its keys (did "
                                "you mean Image49?)";
    const auto count = [&](const std::string& text) {
        const std::string out = log();
        std::size_t n = 0;
        for (auto at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
        return n;
    };
    const auto wait_for_count = [&](const std::string& text, std::size_t n) {
        const auto deadline = Clock::now() + 10s;
        while (count(text) < n && Clock::now() < deadline) std::this_thread::sleep_for(50ms);
        return count(text);
    };

    const std::filesystem::path played = m_config.path() / "played.raw";
    m_extra_env = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + played.string()};
    start(kSkipDialog + "FullscreenMode=0\n", kProgram, kAppDir, {"--skin", skin.path().string()});
    ASSERT_FALSE(find_window().empty());
    EXPECT_EQ(wait_for_count(missing, 1), 1u) << log();
    EXPECT_EQ(count(section), 1u) << log();
    EXPECT_NE(log().find("6 of the 6 sounds are not in " + (skin.path() / "Sound").string() +
                         ": playing the program's own from " + (kAppDir / "Sound").string()),
              std::string::npos)
        << log();

    // GAME A twice: the time of day, then game A's Start effect.
    settle();
    ASSERT_EQ(xdotool({"key", "1"}).status, 0);
    settle();
    ASSERT_EQ(xdotool({"key", "1"}).status, 0);
    const auto deadline = Clock::now() + 10s;
    while (sounding_bytes(played) < 1000 && Clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    EXPECT_GE(sounding_bytes(played), 1000) << "no sound; output:\n" << log();

    ASSERT_EQ(xdotool({"key", "F12"}).status, 0);
    EXPECT_EQ(wait_for_count(missing, 2), 2u) << log();
    EXPECT_TRUE(m_program->running()) << log();
}

// A Linux file name is bytes: a run folder whose name is no UTF-8 (Latin-1
// letters) works like any other. The face comes up whole, --help names the
// folder with replacement characters, and F2 hands the desktop the
// Readme's very bytes.
TEST_F(ProgramOnX, StartsFromAFolderWhoseNameIsNoUtf8) {
    testing::TempDir run;
    const std::filesystem::path folder = run.make_folder("Tamar\xefnd \xff");
    for (const char* part : {"Graphics", "Sound"}) {
        std::filesystem::copy(kAppDir / part, folder / part,
                              std::filesystem::copy_options::recursive);
    }
    for (const char* file : {"tamarind", "Config.ini", "Readme.txt"}) {
        std::filesystem::copy_file(kAppDir / file, folder / file);
    }
    const std::filesystem::path opened = m_config.path() / "opened";
    const std::filesystem::path launcher = m_config.write(
        "bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened.string() + "'\n");
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);

    SpawnOptions help;
    help.capture_stdout = true;
    Process shown({(folder / "tamarind").string(), "--help"}, help);
    const std::string text = shown.read_all();
    EXPECT_EQ(shown.wait_for_exit(10s), 0);
    EXPECT_NE(text.find("FOLDER: " + run.path().string() + "/Tamar\uFFFDnd \uFFFD)"),
              std::string::npos)
        << text;

    m_extra_env = {"PATH=" + launcher.parent_path().string()};
    start(kSkipDialog + "FullscreenMode=0\n", folder / "tamarind", "/");
    const std::string window = find_window();
    ASSERT_FALSE(window.empty());
    const QRect geometry = window_geometry(window);
    ASSERT_EQ(geometry.size(), QSize(m_skin.common.GameWidth, m_skin.common.GameHeight)) << log();
    locate_face(geometry, false);
    EXPECT_EQ(placeholder_pixels(painted_face()), 0) << "placeholder pixels on the face";

    settle();
    ASSERT_EQ(xdotool({"key", "F2"}).status, 0);
    const auto deadline = Clock::now() + 5s;
    while (!std::filesystem::exists(opened) && Clock::now() < deadline) settle();
    std::ifstream in(opened, std::ios::binary);
    const std::string url(std::istreambuf_iterator<char>(in), {});
    const std::string readme = (folder / "Readme.txt").string();
    EXPECT_EQ(QByteArray::fromPercentEncoding(QByteArray::fromStdString(url)).toStdString(),
              "file://" + readme)
        << url;
    EXPECT_TRUE(m_program->running()) << log();
}

// A folder whose path is longer than the system takes (PATH_MAX), made and
// entered one folder at a time, since no call takes the whole path: the
// program cannot read anything beside itself by name. It says so once and
// ends with status 1, in a message box and with --help alike.
TEST_F(ProgramOnX, AFolderPathLongerThanTheSystemTakesIsOneMessage) {
    testing::TempDir run;
    const std::string name(250, 'd');
    std::vector<int> folders{::open(run.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    while (folders.size() <= 20) {
        ASSERT_EQ(::mkdirat(folders.back(), name.c_str(), 0700), 0);
        folders.push_back(
            ::openat(folders.back(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_GE(folders.back(), 0);
    }
    {
        std::ifstream in(kProgram, std::ios::binary);
        const std::string program(std::istreambuf_iterator<char>(in), {});
        const int fd = ::openat(folders.back(), "tamarind", O_WRONLY | O_CREAT | O_CLOEXEC, 0700);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, program.data(), program.size()),
                  static_cast<ssize_t>(program.size()));
        ::close(fd);
    }
    const auto spawn_options = [&](SpawnOptions options, const std::string& log) {
        options.working_dir = run.path();
        options.then_into.assign(folders.size() - 1, name);
        options.out_file = m_config.path() / log;
        return options;
    };

    Process help({"./tamarind", "--help"}, spawn_options({}, "help.log"));
    EXPECT_EQ(help.wait_for_exit(10s), 1);
    std::ifstream in(m_config.path() / "help.log");
    const std::string said(std::istreambuf_iterator<char>(in), {});
    const std::string message =
        "Tamarind cannot tell which folder it was started from (File name too long), so it "
        "cannot find its Config.ini.\n";
    // Once, at the end: a sanitizer may have said something of its own before.
    ASSERT_GE(said.size(), message.size()) << said;
    EXPECT_EQ(said.find(message), said.size() - message.size()) << said;

    m_config.write("Corvenna/Tamarind50.conf", "[General]\n" + kSkipDialog);
    SpawnOptions with_display;
    with_display.env = child_environment();
    m_program = std::make_unique<Process>(std::vector<std::string>{"./tamarind"},
                                          spawn_options(with_display, "program.log"));
    const std::string box = find_window();
    if (!box.empty()) {
        EXPECT_EQ(xdotool({"getwindowname", box}).out, "Tamarind\n");
        settle();
        EXPECT_EQ(visible_windows(), 1);
        EXPECT_EQ(xdotool({"key", "Return"}).status, 0);
    }
    EXPECT_EQ(m_program->wait_for_exit(10s), 1) << log();
    EXPECT_EQ(log().find("terminate called"), std::string::npos) << log();

    // TempDir's removal goes by whole paths: these it cannot reach.
    ::unlinkat(folders.back(), "tamarind", 0);
    for (std::size_t i = folders.size() - 1; i > 0; --i) {
        ::close(folders[i]);
        ::unlinkat(folders[i - 1], name.c_str(), AT_REMOVEDIR);
    }
    ::close(folders.front());
}

// F7 mutes and unmutes the effects, each time with a notice over the face,
// and the store remembers it for the next start.
TEST_F(ProgramOnX, F7MutesTheEffectsAndTheStoreRemembersIt) {
    const std::filesystem::path played = m_config.path() / "played.raw";
    m_extra_env = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + played.string()};
    start(kSkipDialog + "FullscreenMode=0\nMuted=1\n");
    const std::string window = find_window();
    ASSERT_FALSE(window.empty());
    locate_face(window_geometry(window), false);
    painted_face();
    const auto loud = [&] { return sounding_bytes(played); };
    const auto press_f7 = [&] {
        const int before = visible_windows();
        ASSERT_EQ(xdotool({"key", "F7"}).status, 0);
        const auto deadline = Clock::now() + 2s;
        while (visible_windows() <= before && Clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        EXPECT_GT(visible_windows(), before) << "no notice came up";
    };

    // Muted from the start: game A's Start effect and its first steps are silent.
    ASSERT_EQ(xdotool({"key", "1"}).status, 0);
    settle();
    ASSERT_EQ(xdotool({"key", "1"}).status, 0);
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(loud(), 0) << "an effect sounded while muted";

    press_f7();
    EXPECT_NE(stored_settings().find("Muted=0"), std::string::npos) << stored_settings();
    const auto deadline = Clock::now() + 10s;
    while (loud() < 1000 && Clock::now() < deadline) std::this_thread::sleep_for(100ms);
    EXPECT_GE(loud(), 1000) << "the game's steps stayed silent after F7; output:\n" << log();

    press_f7();
    EXPECT_NE(stored_settings().find("Muted=1"), std::string::npos) << stored_settings();
    EXPECT_TRUE(m_program->running()) << log();
}

// F8 writes what the screen shows into Tamarind in the pictures folder,
// the see-through corners transparent; where it cannot, the program says so.
TEST_F(ProgramOnX, F8SavesTheFaceAsShownAndReportsAFailure) {
    const std::filesystem::path pictures = m_config.path() / "pics";
    m_config.write("user-dirs.dirs", "XDG_PICTURES_DIR=\"" + pictures.string() + "\"\n");
    start(kSkipDialog + "FullscreenMode=0\n");
    const std::string window = find_window();
    ASSERT_FALSE(window.empty());
    locate_face(window_geometry(window), false);
    const QImage screen = painted_face();

    ASSERT_EQ(xdotool({"key", "F8"}).status, 0);
    const std::filesystem::path folder = pictures / "Tamarind";
    std::filesystem::path file;
    const auto deadline = Clock::now() + 5s;
    while (file.empty() && Clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            file = entry.path();
    }
    ASSERT_FALSE(file.empty()) << "no screenshot in " << folder << "; output:\n" << log();
    EXPECT_EQ(file.filename().string().rfind("Tamarind 20", 0), 0u) << file;
    EXPECT_EQ(file.extension(), ".png");
    const QImage saved = QImage(QString::fromStdString(file.string()));
    ASSERT_EQ(saved.size(), QSize(m_skin.common.GameWidth, m_skin.common.GameHeight));
    EXPECT_EQ(qAlpha(saved.pixel(0, 0)), 0) << "the see-through corner";
    // The top of the face, clear of the notice in its middle, as the screen has it.
    int differing = 0;
    for (int y = 10; y < 40; ++y) {
        for (int x = 100; x < m_skin.common.GameWidth - 100; ++x) {
            differing +=
                (saved.pixel(x, y) & 0xffffff) != (screen.pixel(m_face + QPoint(x, y)) & 0xffffff);
        }
    }
    EXPECT_EQ(differing, 0);

    std::filesystem::remove_all(folder);
    m_config.write("pics/Tamarind", "a file where the folder should be");
    ASSERT_EQ(xdotool({"key", "F8"}).status, 0);
    const auto reported = Clock::now() + 5s;
    while (log().find("screenshot not saved") == std::string::npos && Clock::now() < reported)
        std::this_thread::sleep_for(100ms);
    EXPECT_NE(log().find("screenshot not saved: " + folder.string()), std::string::npos) << log();
    EXPECT_TRUE(m_program->running()) << log();
}

// HOME and XDG_CONFIG_HOME unset: the settings live below the user
// database's home, as --help says; a relative XDG_CONFIG_HOME is ignored.
// A user with no home at all (an unknown user id here, so this part needs
// root) plays with nothing stored, is told so once, and F8 says it has no
// folder for the screenshot instead of writing into "/".
TEST_F(ProgramOnX, WithoutAHomeFolder) {
    const auto settings_line = [](std::vector<std::string> argv, std::vector<std::string> env) {
        argv.push_back(kProgram.string());
        argv.push_back("--help");
        SpawnOptions options;
        options.env = environment({"HOME", "XDG_CONFIG_HOME"}, std::move(env));
        const Output help = run(std::move(argv), options);
        EXPECT_EQ(help.status, 0);
        const auto at = help.out.find("settings, high scores  ");
        return at == std::string::npos
                   ? help.out
                   : help.out.substr(at + 23, help.out.find('\n', at) - at - 23);
    };
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(settings_line({}, {}),
              std::string(user->pw_dir) + "/.config/Corvenna/Tamarind50.conf");
    EXPECT_EQ(settings_line({}, {"HOME=" + m_config.path().string(), "XDG_CONFIG_HOME=relcfg"}),
              m_config.path().string() + "/.config/Corvenna/Tamarind50.conf");
    if (::getuid() != 0) GTEST_SKIP() << "a user without a home needs root to be played";
    const std::vector<std::string> nobody{"setpriv", "--reuid=54321", "--regid=54321",
                                          "--clear-groups"};
    EXPECT_EQ(settings_line(nobody, {}), "not stored: there is no home folder");

    SpawnOptions options;
    const char* asan = std::getenv("ASAN_OPTIONS");
    options.env = environment(
        {"HOME", "XDG_CONFIG_HOME", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
         "SDL_AUDIODRIVER", "ASAN_OPTIONS"},
        {"DISPLAY=" + s_server->display(), "SDL_AUDIODRIVER=dummy",
         std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0"});
    options.out_file = m_config.path() / "program.log";
    std::vector<std::string> argv = nobody;
    argv.push_back(kProgram.string());
    m_program = std::make_unique<Process>(argv, options);
    // Nothing stored: the start-up dialog, then the device fullscreen.
    ASSERT_FALSE(find_window().empty());
    ASSERT_EQ(xdotool({"type", "("}).status, 0);
    settle();
    ASSERT_EQ(xdotool({"key", "Return"}).status, 0);
    settle();
    ASSERT_FALSE(find_window().empty());
    ASSERT_EQ(visible_windows(), 1) << log();
    ASSERT_EQ(xdotool({"key", "F8"}).status, 0);
    const auto deadline = Clock::now() + 5s;
    while (log().find("screenshot not saved") == std::string::npos && Clock::now() < deadline)
        settle();
    const std::string said = log();
    EXPECT_NE(said.find("tamarind: screenshot not saved: no pictures folder is known\n"),
              std::string::npos)
        << said;
    const std::string no_home = "tamarind: no home folder";
    EXPECT_EQ(said.find(no_home), said.rfind(no_home)) << "told more than once:\n" << said;
    EXPECT_NE(said.find(no_home), std::string::npos) << said;
    EXPECT_EQ(said.find("Failed"), std::string::npos) << said;
    ASSERT_EQ(xdotool({"key", "Escape"}).status, 0);
    EXPECT_EQ(m_program->wait_for_exit(10s), 0) << log();
}

// F6 doubles the window about its centre, with the face's shape and its
// buttons at 2x; a restart comes up at 2x, F5 goes back to 1x.
TEST_F(ProgramOnX, F6ZoomsTheWindowAndARestartKeepsTheZoom) {
    start(kSkipDialog + "FullscreenMode=0\n");
    const std::string window = find_window();
    ASSERT_FALSE(window.empty());
    const QRect one_window = window_geometry(window);
    locate_face(one_window, false);
    const QImage one = painted_face();
    const QPoint one_face = m_face;

    ASSERT_EQ(xdotool({"key", "F6"}).status, 0);
    const QRect two_window = geometry_of_size(window, one_window.size() * 2);
    ASSERT_EQ(two_window.size(), one_window.size() * 2) << log();
    EXPECT_LE((two_window.center() - one_window.center()).manhattanLength(), 2);
    EXPECT_NE(stored_settings().find("Zoom=2"), std::string::npos) << stored_settings();
    std::this_thread::sleep_for(1200ms);  // the notice over the face is gone
    expect_zoomed_face(one, one_face, two_window, 2);

    const std::string stored = stored_settings();
    m_program.reset();
    start(stored.substr(stored.find('\n') + 1));
    const std::string again = find_window();
    ASSERT_FALSE(again.empty());
    const QRect restarted = window_geometry(again);
    EXPECT_EQ(restarted.size(), one_window.size() * 2);
    expect_zoomed_face(one, one_face, restarted, 2);

    ASSERT_EQ(xdotool({"key", "F5"}).status, 0);
    EXPECT_EQ(geometry_of_size(again, one_window.size()).size(), one_window.size());
    EXPECT_NE(stored_settings().find("Zoom=1"), std::string::npos) << stored_settings();
    EXPECT_TRUE(m_program->running()) << log();
}

// With Qt's scaling at 2, the face at 1x takes twice the pixels: the same
// shape and buttons as a zoom of 2 on an unscaled screen.
TEST_F(ProgramOnX, QtsScalingShowsTheFaceLargerWithItsShapeAndButtons) {
    start(kSkipDialog + "FullscreenMode=0\n");
    std::string window = find_window();
    ASSERT_FALSE(window.empty());
    locate_face(window_geometry(window), false);
    const QImage one = painted_face();
    const QPoint one_face = m_face;
    m_program.reset();

    m_extra_env = {"QT_SCALE_FACTOR=2"};
    start(kSkipDialog + "FullscreenMode=0\n");
    window = find_window();
    ASSERT_FALSE(window.empty());
    const QRect scaled = window_geometry(window);
    EXPECT_EQ(scaled.size(), QSize(m_skin.common.GameWidth, m_skin.common.GameHeight) * 2);
    expect_zoomed_face(one, one_face, scaled, 2);
}

// A netbook's 1024 x 600 at Qt's scale 2 (512 x 300 to Qt): the face at
// 1x does not fit. The window comes up at the largest factor that does,
// whole, with its shape, its buttons and its hints there, F5 and F6 keep
// it, and fullscreen shows the whole face too.
class ProgramOnANetbook : public ProgramOnX {
protected:
    static void SetUpTestSuite() { s_server = std::make_unique<XServer>(1024, 600); }
    static void TearDownTestSuite() { s_server.reset(); }

    // The screen position of the face pixel `at`, the face at `scale`
    // screen pixels a face pixel from `origin`.
    static QPoint on_screen(QPointF origin, QPoint at, double scale) {
        return (origin + QPointF(at) * scale).toPoint();
    }
};

TEST_F(ProgramOnANetbook, AFaceLargerThanTheScreenShowsWholeAtTheFactorThatFits) {
    m_extra_env = {"QT_SCALE_FACTOR=2"};
    start(kSkipDialog + "FullscreenMode=0\n");
    const std::string window = find_window();
    ASSERT_FALSE(window.empty());
    // 300 / 372 of the face in Qt's pixels, twice that on the screen.
    const double scale = 2 * 300.0 / m_skin.common.GameHeight;
    const QSize whole(std::lround(m_skin.common.GameWidth * scale), 600);
    const QRect geometry = geometry_of_size(window, whole);
    ASSERT_EQ(geometry.size(), whole) << log();
    m_face = geometry.topLeft();
    const QImage face = painted_face();
    // The see-through corner shows the empty screen; the body at the far
    // right, past RIGHT, and at the bottom is painted.
    EXPECT_EQ(face.pixel(geometry.topLeft() + QPoint(1, 1)), qRgb(0, 0, 0));
    const QRect right = element_rect(m_skin, "btn_right_top", QPoint(0, 0));
    EXPECT_NE(face.pixel(on_screen(geometry.topLeft(), right.center(), scale)), qRgb(0, 0, 0));
    EXPECT_NE(face.pixel(geometry.center().x(), geometry.bottom() - 20), qRgb(0, 0, 0));
    expect_game_a_takes_a_press(geometry.topLeft(), scale);
    const QRect game_a = element_rect(m_skin, "btn_game_a_top", QPoint(0, 0));
    EXPECT_TRUE(hint_shows_at(on_screen(geometry.topLeft(), game_a.center(), scale)));

    // F5 and F6 offer that one size: the window stays, nothing is stored.
    for (const char* key : {"F6", "F5"}) {
        ASSERT_EQ(xdotool({"key", key}).status, 0);
        settle();
        EXPECT_EQ(window_geometry(window).size(), whole) << key;
    }
    EXPECT_EQ(stored_settings().find("Zoom="), std::string::npos) << stored_settings();

    // Fullscreen: the whole face, centred, GAME A where it shows.
    m_program.reset();
    start(kSkipDialog + "FullscreenMode=1\n");
    const std::string full = find_window();
    ASSERT_FALSE(full.empty());
    ASSERT_EQ(window_geometry(full), QRect(0, 0, 1024, 600)) << log();
    const QPointF origin((1024 - m_skin.common.GameWidth * scale) / 2, 0);
    m_face = origin.toPoint();
    painted_face();
    expect_game_a_takes_a_press(origin, scale);
    EXPECT_TRUE(m_program->running()) << log();
}

// "Fit" in fullscreen: the face as wide as the screen, centred from top to
// bottom; GAME A takes a press at its place there.
TEST_F(ProgramOnX, FullscreenFitShowsTheLargestFace) {
    start(kSkipDialog + "Zoom=0\n");
    const std::string window = find_window();
    ASSERT_FALSE(window.empty());
    ASSERT_EQ(window_geometry(window), QRect(0, 0, XServer::kWidth, XServer::kHeight));
    const double scale = double(XServer::kWidth) / m_skin.common.GameWidth;
    const QPointF face(0, (XServer::kHeight - m_skin.common.GameHeight * scale) / 2);
    expect_game_a_takes_a_press(face, scale);
    EXPECT_TRUE(m_program->running()) << log();
}

TEST_F(ProgramOnX, AFaceThatDrawsNothingShowsItsOutlineAndItsMenu) {
    // Only [Common] in Config.ini: 85 elements without pictures or size.
    testing::TempDir folder;
    std::filesystem::copy_file(kProgram, folder.path() / "tamarind");
    std::filesystem::create_directory_symlink(kAppDir / "Sound", folder.path() / "Sound");
    folder.write("Config.ini", "[Common]\n");
    start(kSkipDialog + "FullscreenMode=0\n", folder.path() / "tamarind", folder.path());
    const std::string window = find_window();
    ASSERT_FALSE(window.empty());
    const QRect geometry = window_geometry(window);
    ASSERT_EQ(geometry.size(), QSize(564, 372));
    // A screenshot once `ready` holds of it, or the last one after a while.
    const auto shot_when = [&](const auto& ready) {
        const auto deadline = Clock::now() + 10s;
        QImage image = shot();
        while (!ready(image) && Clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
            image = shot();
        }
        return image;
    };

    // The outline, and through the middle the empty screen, not a block of
    // the see-through magenta.
    const QPoint inner = geometry.topLeft() + QPoint(3, 3);
    const QImage face =
        shot_when([&](const QImage& image) { return image.pixel(inner) == qRgb(255, 255, 255); });
    EXPECT_EQ(face.pixel(inner), qRgb(255, 255, 255));
    EXPECT_EQ(face.pixel(geometry.topLeft()), qRgb(0, 0, 0));
    EXPECT_EQ(face.pixel(geometry.center()), qRgb(0, 0, 0));

    // A right-click on the outline brings the menu up beside the pointer.
    const QPoint edge = geometry.topLeft() + QPoint(2, geometry.height() / 2);
    ASSERT_EQ(xdotool({"mousemove", std::to_string(edge.x()), std::to_string(edge.y())}).status, 0);
    ASSERT_EQ(xdotool({"click", "3"}).status, 0);
    const QRect beside(edge + QPoint(8, 8), QSize(40, 40));
    const QImage menu =
        shot_when([&](const QImage& image) { return difference(face, image, beside) > kChanged; });
    EXPECT_GT(difference(face, menu, beside), kChanged);
    EXPECT_TRUE(m_program->running()) << log();
}

// A program stopped during a game (SIGSTOP here; a debugger or a swapping
// machine alike) resumes with one game step, not with every step of the
// time it stood still: left alone, the hero walks in 8.65 s after the game
// is selected and meets an item 4.9 s later, inside the 5 s stop.
TEST_F(ProgramOnX, StoppedDuringAGameResumesWithoutPlayingTheLostTime) {
    start(kSkipDialog + "FullscreenMode=0\n");
    const std::string window = find_window();
    ASSERT_FALSE(window.empty());
    locate_face(window_geometry(window), false);
    const QImage power_on = painted_face();
    ASSERT_EQ(xdotool({"key", "1"}).status, 0);
    settle();
    ASSERT_EQ(xdotool({"key", "1"}).status, 0);
    const auto selected = Clock::now();
    QImage before;
    bool hero_in = false;
    while (!hero_in && Clock::now() - selected < 15s) {
        before = shot();
        hero_in = change(power_on, before, "im_hero_01") < kSame;
    }
    ASSERT_TRUE(hero_in) << "the hero never walked in";

    ASSERT_EQ(::kill(m_program->pid(), SIGSTOP), 0);
    std::this_thread::sleep_for(5s);
    ASSERT_EQ(::kill(m_program->pid(), SIGCONT), 0);
    settle();
    const QImage after = shot();
    for (std::string_view miss : {"im_panel_miss_01", "im_miss_1", "im_miss_2_3",
                                  "im_panel_digit_pos_3", "im_panel_digit_pos_4"}) {
        EXPECT_LT(difference(before, after, rect_of(miss)), kSame) << miss;
    }
    EXPECT_TRUE(m_program->running()) << log();
}

// Without a display, with one that does not answer or a platform Qt does
// not have: one line naming it, and status 1 (no abort, no Qt advice). The
// two informational options, and the skin check, which needs no display
// (and finds nothing wrong with the shipped skin).
TEST(Program, CommandLineAndDisplaysThatCannotBeUsed) {
    // An X display no server holds.
    int unused = 5999;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(unused))) ++unused;
    const std::string x_display = ":" + std::to_string(unused);
    testing::TempDir runtime;
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        int status;
        std::string out_start;
    };
    const Case cases[] = {
        {{"--version"}, {}, 0, "tamarind "},
        {{"--help"}, {}, 0, "usage: tamarind "},
        {{}, {}, 1, "tamarind: no display"},
        {{},
         {"DISPLAY=" + x_display},
         1,
         "tamarind: cannot connect to the X display '" + x_display},
        {{},
         {"WAYLAND_DISPLAY=nonexistent-socket", "XDG_RUNTIME_DIR=" + runtime.path().string()},
         1,
         "tamarind: cannot connect to the Wayland display 'nonexistent-socket' (nothing answers "
         "at " +
             runtime.path().string() + "/nonexistent-socket)"},
        {{"-platform", "nosuch"},
         {"DISPLAY=" + x_display},
         1,
         "tamarind: Qt has no display platform 'nosuch' here"},
        {{"--check-skin"},
         {},
         0,
         "tamarind: skin in " + kAppDir.string() + ": no errors or warnings\n"},
        {{"--check-skin", "/no/such/skin"},
         {},
         1,
         "/no/such/skin: error: the skin folder is not there\n"},
        {{"--check-skin", "a", "b"}, {}, 2, "tamarind: unknown argument 'b'"},
    };
    // --help names the folder everything is read from: the program's own.
    const std::string folder = "FOLDER: " + std::filesystem::canonical(kAppDir).string() + ")";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? (c.env.empty() ? "" : c.env.front()) : c.args.front());
        SpawnOptions options;
        options.env = environment(
            {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"},
            c.env);
        options.out_file = ::testing::TempDir() + "/tamarind-e2e-" + std::to_string(getpid());
        std::vector<std::string> argv{kProgram.string()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Process p(argv, options);
        EXPECT_EQ(p.wait_for_exit(10s), c.status);
        std::ifstream f(options.out_file);
        const std::string text(std::istreambuf_iterator<char>(f), {});
        EXPECT_EQ(text.rfind(c.out_start, 0), 0u) << text;
        if (c.status == 1 && c.out_start.starts_with("tamarind: ")) {
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
            EXPECT_EQ(text.find("einstall"), std::string::npos) << text;
        }
        if (c.args == std::vector<std::string>{"--help"}) {
            EXPECT_NE(text.find(folder), std::string::npos) << text;
            EXPECT_NE(text.find("FOLDER/Sound/"), std::string::npos) << text;
            EXPECT_NE(text.find("F5 smaller, F6 larger"), std::string::npos) << text;
            EXPECT_NE(text.find("F7 mute"), std::string::npos) << text;
            EXPECT_NE(text.find("F8 screenshot"), std::string::npos) << text;
        }
        std::filesystem::remove(options.out_file);
    }
}

}  // namespace
}  // namespace tamarind::e2e
