#pragma once

// What the device needs from whoever runs it. The core never reads a clock,
// a file or a sound card itself: the program, the headless driver and the
// tests each supply their own host.

#include <array>
#include <cstdint>
#include <string_view>

namespace tamarind::core {

// The six effects, in the slot order the sound layer keeps them.
enum class Sample : std::uint8_t { Gameover, Miss, Point, Start, Moveup, Movedown };

inline constexpr std::array<std::string_view, 6> kSampleNames{"Gameover", "Miss",   "Point",
                                                              "Start",    "Moveup", "Movedown"};

constexpr std::string_view name_of(Sample s) {
    return kSampleNames[static_cast<std::size_t>(s)];
}

// The local wall-clock fields the clock displays show.
struct LocalTime {
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
};

class DeviceHost {
public:
    virtual ~DeviceHost() = default;

    // Plays one effect on the single effect channel, cutting off the one
    // sounding. Does nothing while sound is off.
    virtual void Snd_Play(Sample sample) = 0;

    // Stores an integer setting by value name ("HiScore1", "HiScore2").
    virtual void write_integer_setting(std::string_view name, std::int32_t value) = 0;

    // The local date and time now; asked afresh on every clock expiry.
    virtual LocalTime local_time() = 0;

    // A uniform draw from 0..3.
    virtual int random_0_to_3() = 0;
};

}  // namespace tamarind::core
