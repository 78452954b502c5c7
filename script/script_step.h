#pragma once

// One line of a device script read into the step it asks for. Reading
// knows only the words: what a step means for a device (a second play, a
// wait past the end of the clock) is for whoever runs it.
//
//   seed N | clock YYYY-MM-DD HH:MM[:SS[.mmm]] | hiscore A|B N | play
//   (YYYY: four to nine digits)
//   down B | up B | press B   (B: GAME_A GAME_B TIME LEFT RIGHT)
//   wait MS | stall MS | face | state [EXPECTED] | sounds | store
//
// Blank lines and lines whose first non-blank character is '#' hold no step.

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "core/device.h"

namespace tamarind::script {

// One wait may advance the clock by at most this much (about 24.8 days);
// longer spans take several waits.
inline constexpr std::int64_t kMaxWaitMs = 2'147'483'647;

// Longer lines are an error rather than an unbounded read.
inline constexpr std::size_t kMaxLineLength = 4096;

// A clock's year has four to nine digits, 0000 to 999999999: past the
// last year a system clock can read (Qt's clock ends in 292278994).
inline constexpr std::size_t kMaxClockYearDigits = 9;
inline constexpr int kMaxClockYear = 999'999'999;

enum class Op {
    Seed,
    Clock,
    HiScore,
    Play,
    Down,
    Up,
    Press,
    Wait,
    Stall,
    Face,
    State,
    Sounds,
    Store,
};

struct Step {
    Op op = Op::Play;
    std::int64_t number = 0;  // seed; hiscore's score; wait's and stall's milliseconds
    int game = 0;             // hiscore: 1 for A, 2 for B
    core::Button button = core::Button::GameA;
    std::chrono::year_month_day date{};        // clock
    std::chrono::milliseconds time_of_day{0};  // clock
    std::optional<std::string> expected;       // state: the words after it, one space apart
};

struct ParsedLine {
    std::optional<Step> step;  // none for a blank line or a comment
    std::string error;         // what is wrong with the line; empty when it read
};

// Reads one line (without its line end).
ParsedLine parse_line(std::string_view line);

// "clock YYYY-MM-DD HH:MM:SS.mmm", which parse_line reads back as the same
// clock: `year` 0..kMaxClockYear, a valid date, a time within the day.
std::string clock_line(int year, unsigned month, unsigned day,
                       std::chrono::milliseconds time_of_day);

// The script's name of a button, as down, up and press take it.
std::string_view button_name(core::Button button);

// Makes a word from the script safe to quote in a message: printable ASCII
// stays, every other byte becomes \xNN, and a long word is cut short.
std::string quoted(std::string_view word);

enum class LineRead { Line, End, TooLong };

// Reads the next line of a script into `line`: stops at kMaxLineLength so
// that an endless line cannot exhaust memory, drops the CR of a CR-LF end
// and, on the first line (`first`), a UTF-8 byte-order mark. A last line
// without '\n' still counts. A stream that fails sets its badbit and ends.
LineRead read_line(std::istream& in, std::string& line, bool first);

}  // namespace tamarind::script
