// How fast the device core runs on its virtual clock: game play with random
// button presses and the display changes collected as the window does,
// whole games, and bare clock expiries.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/device.h"
#include "core/random.h"

namespace {

using tamarind::core::Button;
using tamarind::core::Device;
using tamarind::core::LocalTime;
using tamarind::core::Sample;
using tamarind::core::SeededRandom;
using tamarind::core::SegmentSet;

class BenchHost final : public tamarind::core::DeviceHost {
public:
    void Snd_Play(Sample sample) override { m_last_sample = sample; }
    void write_integer_setting(std::string_view, std::int32_t value) override {
        benchmark::DoNotOptimize(value);
    }
    LocalTime local_time() override { return {7, 9, 13, 7}; }
    int random_0_to_3() override { return m_random.draw_0_to_3(); }

private:
    SeededRandom m_random{12345};
    Sample m_last_sample{};
};

// Powers on and leaves the power-on picture for the time of day.
void show_time_of_day(Device& device) {
    device.start();
    device.button_down(Button::Time);
    device.button_up(Button::Time);
}

// A player that presses LEFT or RIGHT at random virtual moments (mostly
// RIGHT, so the hero gets through the gate now and then) and starts a new
// game of A whenever one has ended.
class Player {
public:
    explicit Player(Device& device) : m_device(device) {}

    void press(Button b) {
        m_device.button_down(b);
        m_device.button_up(b);
        m_changes_seen += collect_changes();
    }

    // The window's share of the work: take the changed set and look up the
    // new state of every segment in it.
    std::uint64_t collect_changes() {
        const SegmentSet changed = m_device.display().take_changes();
        std::uint64_t seen = 0;
        tamarind::core::for_each_segment(changed, [&](tamarind::core::Segment s) {
            seen += m_device.display().visible(s) ? 2 : 1;
        });
        return seen;
    }

    // Runs the next event, a timer expiry or a press, whichever is first.
    // Returns the number of expiries run.
    std::uint64_t next_event() {
        const int mode = m_device.state().Gam_Mode;
        if (mode == tamarind::core::Mode_Game_Over || mode == tamarind::core::Mode_Time_1) {
            press(Button::GameA);
            ++m_games_started;
            return 0;
        }
        const auto due = m_device.next_due();
        if (!due || m_next_press <= *due) {
            const std::uint64_t expiries = m_device.advance_to(m_next_press);
            press(m_random.draw_0_to_3() == 0 ? Button::Left : Button::Right);
            m_next_press = m_device.now() + 50 + (m_random.next() % 600);
            return expiries;
        }
        const std::uint64_t expiries = m_device.advance_to(*due);
        m_changes_seen += collect_changes();
        return expiries;
    }

    std::uint64_t games_started() const { return m_games_started; }
    std::uint64_t changes_seen() const { return m_changes_seen; }

private:
    Device& m_device;
    SeededRandom m_random{99};
    std::int64_t m_next_press = 0;
    std::uint64_t m_games_started = 0;
    std::uint64_t m_changes_seen = 0;
};

void BM_GamePlay(benchmark::State& state) {
    BenchHost host;
    Device device(host);
    show_time_of_day(device);
    Player player(device);
    std::uint64_t expiries = 0;
    std::uint64_t events = 0;
    for (auto _ : state) {
        expiries += player.next_event();
        ++events;
    }
    benchmark::DoNotOptimize(player.changes_seen());
    state.counters["expiries"] = benchmark::Counter(double(expiries), benchmark::Counter::kIsRate);
    state.counters["events"] = benchmark::Counter(double(events), benchmark::Counter::kIsRate);
    state.counters["games"] =
        benchmark::Counter(double(player.games_started()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GamePlay);

// One iteration is a whole game: GAME A from the time of day, random
// presses while it runs, and the game-over sequence back to the time of day.
void BM_WholeGame(benchmark::State& state) {
    BenchHost host;
    Device device(host);
    show_time_of_day(device);
    Player player(device);
    std::uint64_t expiries = 0;
    for (auto _ : state) {
        player.press(Button::GameA);
        while (device.state().Gam_Mode != tamarind::core::Mode_Game_Over) {
            expiries += player.next_event();
        }
        // Let the final picture stand its 30 s, then the clock comes back.
        expiries += device.advance_by(30'000);
        player.collect_changes();
    }
    state.counters["games"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["expiries"] = benchmark::Counter(double(expiries), benchmark::Counter::kIsRate);
    state.counters["expiries_per_game"] =
        benchmark::Counter(double(expiries) / double(state.iterations()));
}
BENCHMARK(BM_WholeGame);

// The time of day, expiry by expiry: the clock redraw and the colon.
void BM_TimeOfDayExpiries(benchmark::State& state) {
    BenchHost host;
    Device device(host);
    show_time_of_day(device);
    Player player(device);
    std::uint64_t expiries = 0;
    for (auto _ : state) {
        expiries += device.advance_to(*device.next_due());
        benchmark::DoNotOptimize(player.collect_changes());
    }
    state.counters["expiries"] = benchmark::Counter(double(expiries), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TimeOfDayExpiries);

}  // namespace

BENCHMARK_MAIN();
