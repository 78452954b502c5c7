// Figures for the face widget, on the shipped skin under the offscreen
// platform: full and partial repaints, the shape, and (with --timing) the
// lateness of device timer expiries and the time from a key press to the
// end of the paint it causes, over a minute of real play.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/random.h"
#include "input/integer_settings.h"
#include "skin/skin_paths.h"
#include "window/device_clock.h"
#include "window/main_window.h"

namespace {

using namespace tamarind;

class BenchHost final : public core::DeviceHost {
public:
    void Snd_Play(core::Sample) override {}
    void write_integer_setting(std::string_view, std::int32_t) override {}
    core::LocalTime local_time() override { return {12, 20, 14, 37}; }
    int random_0_to_3() override { return m_random.draw_0_to_3(); }

private:
    core::SeededRandom m_random{7};
};

class DefaultSettings final : public input::IntegerSettings {
public:
    int read_integer(std::string_view, int def) override { return def; }
    void write_integer(std::string_view, int) override {}
};

std::filesystem::path app_dir() {
    return TAMARIND_APP_DIR;
}

// The shipped Config.ini with the backdrop stretched, written beside it.
std::filesystem::path stretched_config() {
    std::ifstream in(app_dir() / "Config.ini", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const std::string key = "BackdropStretch=";
    if (const auto at = s.find(key); at != std::string::npos) s[at + key.size()] = '1';
    const auto path = std::filesystem::temp_directory_path() / "tamarind-bench-stretched.ini";
    std::ofstream(path, std::ios::binary) << s;
    return path;
}

struct Face {
    explicit Face(bool fullscreen, const std::filesystem::path& config = app_dir() / "Config.ini") {
        std::filesystem::current_path(app_dir());
        keys.set_up(settings);
        window.set_fullscreen(fullscreen);
        window.lay_out(config, {1920, 1080});
        device.start();  // every segment lit: the most to draw
        window.device_changed();
        window.show();
        QCoreApplication::processEvents();
    }
    BenchHost host;
    core::Device device{host};
    DefaultSettings settings;
    input::KeyBindings keys;
    window::MainWindow window{device, keys};
};

void BM_FullRepaintWindowed(benchmark::State& state) {
    Face face(false);
    for (auto _ : state) face.window.repaint();
}
BENCHMARK(BM_FullRepaintWindowed)->Unit(benchmark::kMicrosecond);

void BM_FullRepaintFullscreenStretched(benchmark::State& state) {
    Face face(true, stretched_config());
    for (auto _ : state) face.window.repaint();
}
BENCHMARK(BM_FullRepaintFullscreenStretched)->Unit(benchmark::kMicrosecond);

void BM_OneSegmentChange(benchmark::State& state) {
    Face face(false);
    bool on = false;
    for (auto _ : state) {
        face.device.display().show(core::Segment::im_hero_05, on = !on);
        face.window.device_changed();
        QCoreApplication::processEvents();  // the paint of the changed rectangle
    }
}
BENCHMARK(BM_OneSegmentChange)->Unit(benchmark::kMicrosecond);

void BM_ShapeRecompute(benchmark::State& state) {
    Face face(false);
    for (auto _ : state) face.window.update_shape();
}
BENCHMARK(BM_ShapeRecompute)->Unit(benchmark::kMicrosecond);

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * double(v.size())))];
}

// A minute of game A with random presses, on the real event loop.
void timing(int seconds) {
    Face face(false);
    face.window.clock().start();
    std::vector<double> late;
    std::vector<double> step_late;  // of the game-step expiries only
    face.window.clock().set_probe([&](std::int64_t due, double late_ms) {
        late.push_back(late_ms);
        const auto& step = face.device.timer(core::TimerId::Timer_Game);
        if (step.enabled() && step.due() == due) step_late.push_back(late_ms);
    });

    std::vector<double> key_to_paint;
    core::SeededRandom random(99);
    const auto press = [&](Qt::Key key) {
        QElapsedTimer t;
        t.start();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&face.window, &down);
        QCoreApplication::processEvents();  // the paint it causes
        key_to_paint.push_back(double(t.nsecsElapsed()) / 1e6);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&face.window, &up);
    };
    press(Qt::Key_1);  // the time of day
    press(Qt::Key_1);  // game A

    QTimer player;
    player.setTimerType(Qt::PreciseTimer);
    QObject::connect(&player, &QTimer::timeout, [&] {
        const auto mode = face.device.state().Gam_Mode;
        if (mode == core::Mode_Game_Over || mode == core::Mode_Time_1) {
            press(Qt::Key_1);
        } else {
            press(random.next() % 3 ? Qt::Key_Right : Qt::Key_Left);
        }
        player.start(150 + int(random.next() % 500));
    });
    player.start(300);
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();

    std::vector<double> error;
    for (double l : late) error.push_back(std::abs(l));
    std::printf("device timer expiries: %zu wake-ups, error median %.3f ms, p99 %.3f ms, "
                "max %.3f ms\n",
                error.size(), percentile(error, 0.5), percentile(error, 0.99),
                percentile(error, 1.0));
    if (step_late.size() >= 100) {
        std::printf("game steps: %zu; the 100th was %+.3f ms off its due time, the last %+.3f ms\n",
                    step_late.size(), step_late[99], step_late.back());
    }
    std::printf("key press to painted frame: %zu presses, median %.3f ms, p99 %.3f ms\n",
                key_to_paint.size(), percentile(key_to_paint, 0.5), percentile(key_to_paint, 0.99));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--timing") == 0) {
            timing(i + 1 < argc ? std::atoi(argv[i + 1]) : 75);
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
