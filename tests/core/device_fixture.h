#pragma once

// A device on a hand-driven clock with a host that records what the device
// asked for and answers with scripted draws and a settable local time.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/device.h"

namespace tamarind::core::testing {

// The four digit positions as text, a blank position as ' '.
inline std::string shown_digits(const Display& display) {
    std::string out;
    for (int p = 1; p <= 4; ++p) {
        const DigitContent& d = display.digit(p);
        out += d.kind == DigitContent::Kind::Digit ? char('0' + d.digit) : ' ';
    }
    return out;
}

class FakeHost final : public DeviceHost {
public:
    void Snd_Play(Sample sample) override { sounds.push_back(sample); }
    void write_integer_setting(std::string_view name, std::int32_t value) override {
        writes.emplace_back(std::string(name), value);
    }
    LocalTime local_time() override { return time; }
    int random_0_to_3() override {
        ++draw_count;
        if (draws.empty()) return idle_draw;
        const int d = draws.front();
        draws.pop_front();
        return d;
    }

    std::vector<Sample> take_sounds() { return std::exchange(sounds, {}); }

    std::vector<Sample> sounds;
    std::vector<std::pair<std::string, int>> writes;
    LocalTime time{};
    std::deque<int> draws;  // consumed first
    int idle_draw = 1;      // then this: 1..3 means "no new item"
    int draw_count = 0;
};

class DeviceTest : public ::testing::Test {
protected:
    void press(Button b) {
        device.button_down(b);
        device.button_up(b);
    }
    void wait(std::int64_t ms) { device.advance_by(ms); }
    bool lit(Segment s) const { return device.display().visible(s); }
    const DeviceState& state() const { return device.state(); }

    std::string digits() const { return shown_digits(device.display()); }

    // Power on, then select game A and let it start on its own; the clock
    // then stands at the moment play began.
    void start_game(Button game = Button::GameA) {
        device.start();
        press(Button::Time);  // leave the power-on picture
        press(game);
        wait(3450);
        ASSERT_EQ(state().Gam_Mode, game == Button::GameA ? Mode_Game_A : Mode_Game_B);
        host.take_sounds();
    }

    // Runs game steps until the next one is due, one expiry at a time.
    void step() {
        const auto due = device.next_due();
        ASSERT_TRUE(due.has_value());
        device.advance_to(*due);
    }

    FakeHost host;
    Device device{host};
};

}  // namespace tamarind::core::testing
