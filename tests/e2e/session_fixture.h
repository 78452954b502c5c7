#pragma once

// The real program with --record or --replay on a private Xvfb server,
// beside tamarind-device: what both tests of sessions need.

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "skin/ini_file.h"
#include "skin/skin_config.h"
#include "skin/skin_elements.h"
#include "tests/common/picture_difference.h"
#include "tests/common/temp_dir.h"
#include "tests/e2e/face_layout.h"
#include "tests/e2e/x_session.h"

namespace tamarind::e2e {

inline const std::filesystem::path kProgram = TAMARIND_PROGRAM;
inline const std::filesystem::path kDriver = TAMARIND_DEVICE_PROGRAM;
inline const std::filesystem::path kAppDir = kProgram.parent_path();

// Lit segments look like the power-on picture, where every one is lit;
// unlit ones differ plainly from it (the smallest, the colon, by some 9).
constexpr double kSame = 3.0;
constexpr double kChanged = 6.0;

inline std::string text_of(const std::filesystem::path& file) {
    std::ifstream f(file);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

inline std::vector<std::string> lines_starting(const std::string& text, std::string_view start) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(start)) lines.push_back(line);
    }
    return lines;
}

// The names after lit= of a face line.
inline std::vector<std::string> lit_names(const std::string& face) {
    std::vector<std::string> names;
    std::istringstream in(face.substr(face.find("lit=") + 4));
    for (std::string name; std::getline(in, name, ',');) names.push_back(name);
    return names;
}

// The value of `field` (as "misses=") in a state line.
inline int field_of(const std::string& state, std::string_view field) {
    const auto at = state.find(" " + std::string(field));
    return at == std::string::npos ? -1 : std::atoi(state.c_str() + at + field.size() + 1);
}

class SessionOnX : public ::testing::Test {
protected:
    static constexpr std::string_view kSettings =
        "[General]\nSplashScreen=0\nSoundMode=0\nFullscreenMode=0\n";

    static void SetUpTestSuite() { s_server = std::make_unique<XServer>(); }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override {
        const skin::IniFile ini = skin::IniFile::load(kAppDir / "Config.ini");
        ASSERT_TRUE(ini.was_read());
        m_skin = skin::SkinConfig::read(ini);
    }

    // The program in a window with the start-up dialog off, started with
    // `args`; `more_settings` are further lines of its settings file.
    void start(const std::vector<std::string>& args, const std::string& more_settings = {}) {
        launch(args, more_settings);
        find_face();
    }

    // The same without waiting for its window.
    void launch(const std::vector<std::string>& args, const std::string& more_settings = {}) {
        m_config.write("Corvenna/Tamarind50.conf", std::string(kSettings) + more_settings);
        const char* asan = std::getenv("ASAN_OPTIONS");
        SpawnOptions options;
        options.env =
            environment({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME",
                         "SDL_AUDIODRIVER", "ASAN_OPTIONS"},
                        {"DISPLAY=" + s_server->display(),
                         "XDG_CONFIG_HOME=" + m_config.path().string(), "SDL_AUDIODRIVER=dummy",
                         std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                             "detect_leaks=0"});
        options.out_file = log_file();
        std::vector<std::string> argv{kProgram.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        m_program = std::make_unique<Process>(argv, options);
    }

    std::filesystem::path log_file() const { return m_config.path() / "program.log"; }
    std::filesystem::path settings_file() const {
        return m_config.path() / "Corvenna/Tamarind50.conf";
    }

    Output xdotool(std::vector<std::string> args) const {
        args.insert(args.begin(), "xdotool");
        SpawnOptions options;
        options.env = environment({"DISPLAY"}, {"DISPLAY=" + s_server->display()});
        return run(std::move(args), options);
    }

    // Waits for the program's window and notes where its face lies.
    void find_face() {
        const auto deadline = Clock::now() + 20s;
        while (Clock::now() < deadline && m_program->running()) {
            const Output r =
                xdotool({"search", "--onlyvisible", "--pid", std::to_string(m_program->pid())});
            if (r.status == 0 && !r.out.empty()) {
                m_window = r.out.substr(0, r.out.find('\n'));
                std::istringstream geometry(
                    xdotool({"getwindowgeometry", "--shell", m_window}).out);
                int x = 0, y = 0;
                for (std::string line; std::getline(geometry, line);) {
                    if (line.starts_with("X=")) x = std::atoi(line.c_str() + 2);
                    if (line.starts_with("Y=")) y = std::atoi(line.c_str() + 2);
                }
                m_face = QPoint(x, y);
                // Without a window manager the keyboard follows the pointer.
                const QPoint body = m_face + QPoint(30, 30);
                xdotool({"mousemove", std::to_string(body.x()), std::to_string(body.y())});
                xdotool({"windowfocus", "--sync", m_window});
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
        FAIL() << "no window; the program said:\n" << text_of(log_file());
    }

    QRect rect_of(std::string_view name) const { return element_rect(m_skin, name, m_face); }

    double change(const QImage& a, const QImage& b, std::string_view name) const {
        const QRect r = rect_of(name);
        return testing::mean_difference(a.copy(r), b.copy(r));
    }

    // Every segment of the power-on picture that `before` and `after` (two
    // face lines) both show lit looks lit in `shot`, taken between them;
    // one both show dark looks dark. Segments that change between them
    // are not looked at.
    void expect_shows(const QImage& power_on, const QImage& shot, const std::string& before,
                      const std::string& after) const {
        const std::vector<std::string> lit = lit_names(before);
        const std::vector<std::string> lit_after = lit_names(after);
        const auto in = [](const std::vector<std::string>& names, const std::string& name) {
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        for (const std::string& name : lit_names(m_power_on_face)) {
            const bool want = in(lit, name);
            if (want != in(lit_after, name)) continue;
            const double d = change(power_on, shot, name);
            if (want) {
                EXPECT_LT(d, kSame) << name << " should be lit";
            } else {
                EXPECT_GT(d, kChanged) << name << " should be dark";
            }
        }
    }

    // tamarind-device's output for `script`, and its exit status.
    Output driver(const std::filesystem::path& script) const {
        SpawnOptions options;
        options.env = environment({}, {});
        return run({"sh", "-c", "exec \"$0\" < \"$1\"", kDriver.string(), script.string()},
                   options);
    }

    QImage shot() const { return screenshot(s_server->display()); }

    static inline std::unique_ptr<XServer> s_server;
    testing::TempDir m_config;
    skin::SkinConfig m_skin;
    std::unique_ptr<Process> m_program;
    std::string m_window;
    QPoint m_face;
    // Every segment lit, as tamarind-device prints the power-on face.
    const std::string m_power_on_face = [] {
        testing::TempDir dir;
        const std::filesystem::path script = dir.write("power_on", "play\nface\n");
        SpawnOptions options;
        const Output r =
            run({"sh", "-c", "exec \"$0\" < \"$1\"", kDriver.string(), script.string()}, options);
        return r.out.substr(0, r.out.find('\n'));
    }();
};

}  // namespace tamarind::e2e
