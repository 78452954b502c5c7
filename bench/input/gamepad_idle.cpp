// CPU time and wake-ups of a quiet Qt event loop: alone (the reference),
// with the game controller input started and no controller, and with one
// (SDL's virtual joystick) connected and left alone. The cases run
// interleaved, a rotating order per round; medians side by side, with the
// ratio to the reference. GAMEPAD_IDLE_SECONDS sets each span (2).

#include <sys/resource.h>

#include <QCoreApplication>
#include <QTimer>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "input/gamepad.h"

namespace {

struct Figures {
    double cpu_percent;
    double wakeups_per_second;
};

struct Usage {
    double cpu_seconds;
    long switches;  // voluntary: the times the process went to sleep
};

Usage usage() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return {seconds(u.ru_utime) + seconds(u.ru_stime), u.ru_nvcsw};
}

// Runs the event loop for `span` and measures it.
Figures measure(std::chrono::milliseconds span) {
    const Usage before = usage();
    const auto t0 = std::chrono::steady_clock::now();
    QTimer::singleShot(span, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const Usage after = usage();
    // The one wake-up that ends the span is the measurement's own.
    return {100 * (after.cpu_seconds - before.cpu_seconds) / elapsed,
            (after.switches - before.switches - 1) / elapsed};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const char* seconds = std::getenv("GAMEPAD_IDLE_SECONDS");
    const std::chrono::milliseconds span{seconds ? std::atoi(seconds) * 1000 : 2000};
    constexpr int kRounds = 5;

    // SDL's joysticks first, so that a virtual one can be plugged in.
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        std::printf("gamepad-idle: skipped: %s\n", SDL_GetError());
        return 0;
    }
    const auto ignore = [](tamarind::core::Button, bool) {};
    const auto always = [] { return true; };
    const std::string no_folder = "/nonexistent";  // no device changes to see

    const std::array<const char*, 3> names{"event loop alone (reference)",
                                           "gamepad started, no controller",
                                           "gamepad, one controller connected"};
    std::array<std::vector<double>, 3> cpu, wakeups;
    for (int round = 0; round < kRounds; ++round) {
        for (int k = 0; k < 3; ++k) {
            const int c = (round + k) % 3;
            std::unique_ptr<tamarind::input::Gamepad> gamepad;
            int pad = -1;
            if (c == 2) {
                SDL_VirtualJoystickDesc desc{};
                desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
                desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
                desc.naxes = SDL_CONTROLLER_AXIS_MAX;
                desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
                pad = SDL_JoystickAttachVirtualEx(&desc);
            }
            if (c > 0) {
                gamepad = std::make_unique<tamarind::input::Gamepad>(ignore, always, no_folder);
                gamepad->start();
            }
            const Figures f = measure(span);
            cpu[c].push_back(f.cpu_percent);
            wakeups[c].push_back(f.wakeups_per_second);
            gamepad.reset();
            if (pad >= 0) SDL_JoystickDetachVirtual(pad);
        }
    }

    std::printf("gamepad-idle: medians of %d interleaved spans of %lld ms\n", kRounds,
                static_cast<long long>(span.count()));
    const double ref_cpu = median(cpu[0]);
    for (int c = 0; c < 3; ++c) {
        std::printf("  %-36s %7.3f %% of one core (%5.1fx), %6.1f wake-ups/s\n", names[c],
                    median(cpu[c]), ref_cpu > 0 ? median(cpu[c]) / ref_cpu : 0.0,
                    median(wakeups[c]));
    }
    return 0;
}
