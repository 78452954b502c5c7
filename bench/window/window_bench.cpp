// Figures for the face widget, on the shipped skin under the offscreen
// platform: full and partial repaints, the shape, (with --zoom) repaints
// at 2x and 4x against 1x, and (with --timing) the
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
#include <memory>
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

// Time and random seed are fixed, so the same steps give the same device behaviour in every run;
// sounds and setting writes are dropped to keep them out of the figures.
class BenchHost final : public core::DeviceHost {
public:
    void Snd_Play(core::Sample) override {}
    void write_integer_setting(std::string_view, std::int32_t) override {}
    core::LocalTime local_time() override { return {12, 20, 14, 37}; }
    int random_0_to_3() override { return m_random.draw_0_to_3(); }

private:
    core::SeededRandom m_random{7};
};

// Each read returns the caller's default, so stored key bindings of the user cannot change which
// keys timing() has to send.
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
    // Replaces the one character after the equals sign, so BackdropStretch=0 becomes
    // BackdropStretch=1; without the key the text is copied unchanged.
    if (const auto at = s.find(key); at != std::string::npos) s[at + key.size()] = '1';
    const auto path = std::filesystem::temp_directory_path() / "tamarind-bench-stretched.ini";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before a caller opens it.
    std::ofstream(path, std::ios::binary) << s;
    return path;
}

// Declaration order matters: device is built from host, and window from device and keys.
// Destruction runs the other way, so the window goes first.
struct Face {
    explicit Face(bool fullscreen, const std::filesystem::path& config = app_dir() / "Config.ini",
                  int zoom = 1, QSize screen = {1920, 1080}) {
        std::filesystem::current_path(app_dir());
        keys.set_up(settings);
        // Mode and zoom have to be set before lay_out, which does not get them as arguments.
        window.set_fullscreen(fullscreen);
        window.set_zoom(zoom);
        window.lay_out(config, screen);
        device.start();  // every segment lit: the most to draw
        window.device_changed();
        window.show();
        // Handles the events that show() leaves pending here, so that they do not fall into a
        // caller's measured loop.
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
    // repaint() paints before it returns, where update() would only post a request, so each pass
    // holds a whole paint.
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
        // The flip makes successive passes ask for opposite states, so there is a change to paint.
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

// Takes a copy, so sorting leaves the caller's order alone. The index is p times the count, cut to
// a whole number and capped at the last element: of 15 values, 0.5 gives 7.5 and so index 7, the
// middle one, and 1.0 gives 15, capped to 14, the maximum.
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
        // A wake-up counts as a game step when the game timer's due time equals the reported one,
        // which holds only while the timer has not yet been re-armed for its next step.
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
        // Read before the release is sent, so only the press counts. Anything else processEvents()
        // found pending is included.
        key_to_paint.push_back(double(t.nsecsElapsed()) / 1e6);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&face.window, &up);
    };
    press(Qt::Key_1);  // the time of day
    press(Qt::Key_1);  // game A

    QTimer player;
    // Qt's default coarse timers may be off by about 5 % of the interval.
    player.setTimerType(Qt::PreciseTimer);
    QObject::connect(&player, &QTimer::timeout, [&] {
        const auto mode = face.device.state().Gam_Mode;
        // Starts another game when one has ended, so game steps keep coming until the time is up.
        if (mode == core::Mode_Game_Over || mode == core::Mode_Time_1) {
            press(Qt::Key_1);
        } else {
            // Remainders 1 and 2 give Right and 0 gives Left, so Right comes about twice as often.
            press(random.next() % 3 ? Qt::Key_Right : Qt::Key_Left);
        }
        // Restarts the running timer with a new interval; a draw of 1234 gives 150 + 234 = 384 ms.
        player.start(150 + int(random.next() % 500));
    });
    player.start(300);
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();

    std::vector<double> error;
    // Lateness is signed; without abs() early and late wake-ups would offset each other in the
    // median.
    for (double l : late) error.push_back(std::abs(l));
    std::printf(
        "device timer expiries: %zu wake-ups, error median %.3f ms, p99 %.3f ms, "
        "max %.3f ms\n",
        error.size(), percentile(error, 0.5), percentile(error, 0.99), percentile(error, 1.0));
    // Index 99 needs 100 entries. step_late is still in order of arrival, so comparing the two
    // figures shows whether lateness builds up over the run.
    if (step_late.size() >= 100) {
        std::printf("game steps: %zu; the 100th was %+.3f ms off its due time, the last %+.3f ms\n",
                    step_late.size(), step_late[99], step_late.back());
    }
    std::printf("key press to painted frame: %zu presses, median %.3f ms, p99 %.3f ms\n",
                key_to_paint.size(), percentile(key_to_paint, 0.5), percentile(key_to_paint, 0.99));
}

// Milliseconds per call of `work`, over `calls` calls.
template <typename Work>
double ms_per_call(int calls, Work work) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < calls; ++i) work();
    return double(t.nsecsElapsed()) / 1e6 / calls;
}

// Repaints at each zoom against 1x, interleaved round by round so that the
// machine's ups and downs fall on every column alike; medians of the rounds.
void zoom_figures(int rounds) {
    const QSize large_screen(3840, 2160);  // room for the window at 4x
    const auto config = app_dir() / "Config.ini";
    // Rows keep plain pointers to these faces, so both vectors must outlive them. The 1x face
    // comes first, as the ratios divide by it.
    std::vector<std::unique_ptr<Face>> windowed;
    for (const int zoom : {1, 2, 4}) {
        windowed.push_back(std::make_unique<Face>(false, config, zoom, large_screen));
    }
    const auto stretched = stretched_config();
    std::vector<std::unique_ptr<Face>> fullscreen;
    for (const int zoom : {1, window::kZoomFit}) {
        fullscreen.push_back(std::make_unique<Face>(true, stretched, zoom));
    }
    const auto one_segment = [](Face& face) {
        // One flag serves all faces. A batch is 200 calls, an even number, so each ends with the
        // segment off and the next begins by lighting it.
        static bool on = false;
        return [&face] {
            face.device.display().show(core::Segment::im_hero_05, on = !on);
            face.window.device_changed();
            QCoreApplication::processEvents();
        };
    };
    // ms[i] collects one sample per round for faces[i]; whole selects a full repaint over a
    // segment change.
    struct Row {
        const char* what;
        std::vector<Face*> faces;
        bool whole;
        std::vector<std::vector<double>> ms;
    };
    std::vector<Row> rows = {
        {"full repaint, windowed",
         {windowed[0].get(), windowed[1].get(), windowed[2].get()},
         true,
         {}},
        {"one segment changed",
         {windowed[0].get(), windowed[1].get(), windowed[2].get()},
         false,
         {}},
        {"full repaint, fullscreen 1920x1080 stretched, 1x | fit",
         {fullscreen[0].get(), fullscreen[1].get()},
         true,
         {}},
    };
    for (Row& row : rows) row.ms.resize(row.faces.size());
    for (int r = 0; r < rounds; ++r) {
        for (Row& row : rows) {
            for (std::size_t i = 0; i < row.faces.size(); ++i) {
                Face& face = *row.faces[i];
                row.ms[i].push_back(row.whole ? ms_per_call(20, [&] { face.window.repaint(); })
                                              : ms_per_call(200, one_segment(face)));
            }
        }
    }
    std::printf("%-56s %10s %10s %10s   ratios to 1x\n", "ms per repaint, median of rounds", "1x",
                "2x | fit", "4x");
    for (const Row& row : rows) {
        std::vector<double> median;
        for (const auto& ms : row.ms) median.push_back(percentile(ms, 0.5));
        std::printf("%-56s", row.what);
        // A row with two faces gets a blank third column, which keeps the ratios aligned.
        for (std::size_t i = 0; i < 3; ++i) {
            if (i < median.size()) {
                std::printf(" %10.4f", median[i]);
            } else {
                std::printf(" %10s", "");
            }
        }
        std::printf("  ");
        for (std::size_t i = 1; i < median.size(); ++i)
            std::printf(" %6.2f", median[i] / median[0]);
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Must precede the QApplication, which picks its platform plugin when constructed. A platform
    // already set by the user is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--timing") == 0) {
            timing(i + 1 < argc ? std::atoi(argv[i + 1]) : 75);
            return 0;
        }
        if (std::strcmp(argv[i], "--zoom") == 0) {
            zoom_figures(i + 1 < argc ? std::atoi(argv[i + 1]) : 15);
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    // The registered functions first run here, after the QApplication exists, which the widgets in
    // Face need.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
