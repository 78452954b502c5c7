// Plays effects through the sound library on a schedule and logs each play
// request for a latency analysis, and the CPU time of this process and of
// the sound server's processes over marked spans. Used by sound_figures.py;
// by hand:
//
//   effect_probe WAV REQLOG SERVER_PIDS STEP...
//
// SERVER_PIDS: comma-separated pids whose CPU time counts with ours ("-"
// for none). Steps, run in order:
//   wait:SECONDS         sleep
//   play:TAG             play the effect, logging "REQ t_ns TAG call_ms"
//   burst:COUNT:MS:TAG   COUNT plays MS apart, each logged with TAG
//   cpu:NAME             from here to the next cpu step, or to "cpu:-",
//                        prints "CPU NAME ours_ns server_ns wall_ns"
//   output               prints "OUTPUT what" (what plays the effects now)
// Output type 2, as the user's "Microsoft DirectSound": the sound server
// where one answers, else SDL's default (SDL_AUDIODRIVER chooses SDL).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sound/library.h"

namespace {

using namespace tamarind::sound;
using Clock = std::chrono::steady_clock;

long long now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Time on the CPU of every thread of a process, from the scheduler.
long long cpu_ns(const std::string& pid) {
    long long total = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + pid + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        long long ns = 0;
        if (in >> ns) total += ns;
    }
    return total;
}

std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, by);) parts.push_back(part);
    return parts;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: effect_probe WAV REQLOG SERVER_PIDS STEP...\n");
        return 2;
    }
    std::vector<std::string> servers;
    if (std::string(argv[3]) != "-") servers = split(argv[3], ',');
    auto server_ns = [&] {
        long long total = 0;
        for (const auto& pid : servers) total += cpu_ns(pid);
        return total;
    };

    SoundLibrary library;
    library.start(OutputType::DirectSound);
    const SampleHandle effect = library.load(argv[1]);
    if (!effect) {
        std::fprintf(stderr, "effect_probe: %s\n", library.last_load_error().c_str());
        return 1;
    }
    std::FILE* log = std::fopen(argv[2], "w");
    if (!log) return 1;
    auto play = [&](const std::string& tag) {
        const long long t = now_ns();
        library.play(effect);
        std::fprintf(log, "REQ %lld %s %.4f\n", t, tag.c_str(), (now_ns() - t) / 1e6);
        std::fflush(log);
    };

    std::string span;
    long long ours0 = 0, server0 = 0, wall0 = 0;
    for (int i = 4; i < argc; ++i) {
        const std::vector<std::string> step = split(argv[i], ':');
        if (step[0] == "wait") {
            std::this_thread::sleep_for(std::chrono::duration<double>(std::stod(step.at(1))));
        } else if (step[0] == "play") {
            play(step.at(1));
        } else if (step[0] == "burst") {
            const int count = std::stoi(step.at(1));
            const auto gap = std::chrono::milliseconds(std::stoi(step.at(2)));
            auto next = Clock::now();
            for (int k = 0; k < count; ++k) {
                std::this_thread::sleep_until(next);
                play(step.at(3));
                next += gap;
            }
            std::this_thread::sleep_until(next);
        } else if (step[0] == "output") {
            const auto device = library.device();
            std::printf("OUTPUT %s\n", device ? device->driver.c_str() : "(closed)");
        } else if (step[0] == "cpu") {
            const long long ours = cpu_ns("self"), server = server_ns(), wall = now_ns();
            if (!span.empty())
                std::printf("CPU %s %lld %lld %lld\n", span.c_str(), ours - ours0, server - server0,
                            wall - wall0);
            span = step.at(1) == "-" ? "" : step.at(1);
            ours0 = ours;
            server0 = server;
            wall0 = wall;
        } else {
            std::fprintf(stderr, "effect_probe: unknown step '%s'\n", argv[i]);
            return 2;
        }
    }
    std::fflush(stdout);
    std::fclose(log);
    return 0;
}
