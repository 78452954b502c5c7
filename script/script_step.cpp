/*
 * Turns script text into steps: read_line takes one bounded line from a stream, and parse_line
 * splits it into words, finds the command in a table, checks the argument count and calls the
 * reader for that command. A reader fills its part of the Step and returns an error text, empty on
 * success. The count must be checked first, because readers index their arguments directly. The
 * words are views into the caller's line, while the finished step owns its text and may outlive
 * it. clock_line and button_name go the other way, from values to script text.
 */
#include "script/script_step.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <istream>
#include <limits>
#include <vector>

namespace tamarind::script {

namespace {

using core::Button;

constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The views point into the line, which must outlive them. After trailing blanks start equals i,
// and the length check keeps that from adding an empty word; parse_line relies on this when it
// looks at a word's first character.
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !is_blank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// An exact decimal integer: an optional '-', then digits, nothing else.
// Values beyond the 64-bit range come back as the nearest bound with
// `overflow` set, so callers can tell "too large" from "not a number".
struct ParsedInteger {
    bool ok = false;
    bool overflow = false;
    std::int64_t value = 0;
};

ParsedInteger parse_integer(std::string_view word) {
    ParsedInteger result;
    if (word.empty() || word.front() == '+') return result;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), result.value);
    // On overflow from_chars still moves its end past all the digits, so this test comes first:
    // 99999999999999999999x is no number, while the same digits alone reach the overflow branch
    // below.
    if (end != word.data() + word.size()) return result;
    if (ec == std::errc::result_out_of_range) {
        result.overflow = true;
        result.value = word.front() == '-' ? std::numeric_limits<std::int64_t>::min()
                                           : std::numeric_limits<std::int64_t>::max();
        return result;
    }
    result.ok = ec == std::errc{};
    return result;
}

struct ButtonName {
    std::string_view name;
    Button button;
};

constexpr std::array<ButtonName, 5> kButtons{{
    {"GAME_A", Button::GameA},
    {"GAME_B", Button::GameB},
    {"TIME", Button::Time},
    {"LEFT", Button::Left},
    {"RIGHT", Button::Right},
}};

// Reads `digits` characters of `text` from `pos` as a non-negative number,
// or -1 when any of them is not a digit.
int fixed_digits(std::string_view text, std::size_t pos, std::size_t digits) {
    // The caller has checked that pos + digits lies within the text. At most nine digits are asked
    // for, so the largest result, 999999999, fits an int.
    int n = 0;
    for (std::size_t i = pos; i < pos + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kAnyCount = std::numeric_limits<std::size_t>::max();

using Args = std::vector<std::string_view>;

struct Command {
    std::string_view name;
    std::string_view usage;
    std::size_t arguments;  // kAnyCount: any number
    Op op;
};

// Names match exactly, case included, and the usage text is printed when the count is wrong. A new
// command needs a row here, a larger array size and a case in parse_line's switch.
constexpr std::array<Command, 13> kCommands{{
    {"seed", "seed N", 1, Op::Seed},
    {"clock", "clock YYYY-MM-DD HH:MM[:SS[.mmm]]", 2, Op::Clock},
    {"hiscore", "hiscore A|B N", 2, Op::HiScore},
    {"play", "play", 0, Op::Play},
    {"down", "down BUTTON", 1, Op::Down},
    {"up", "up BUTTON", 1, Op::Up},
    {"press", "press BUTTON", 1, Op::Press},
    {"wait", "wait MS", 1, Op::Wait},
    {"stall", "stall MS", 1, Op::Stall},
    {"face", "face", 0, Op::Face},
    {"state", "state [EXPECTED]", kAnyCount, Op::State},
    {"sounds", "sounds", 0, Op::Sounds},
    {"store", "store", 0, Op::Store},
}};

std::string read_seed(const Args& args, Step& step) {
    const ParsedInteger n = parse_integer(args[0]);
    if (!n.ok) {
        return "bad seed " + quoted(args[0]) +
               " (expected an integer -9223372036854775808..9223372036854775807)";
    }
    step.number = n.value;
    return {};
}

// The calendar repeats itself every 400 years, leap days included, and the
// script's clock reads no year: a year past 9999 is the same as the one a
// whole number of cycles before it.
int within_cycles(int year) {
    constexpr int kCycle = 400;
    constexpr int kLast = 9999;
    // 10000 becomes 9600 and 999999999 becomes 9999, each at the same place in its cycle. The
    // result never exceeds 9999, which std::chrono::year can hold; its range ends at 32767.
    return year <= kLast ? year : kLast + 1 - kCycle + (year - (kLast + 1)) % kCycle;
}

std::string read_clock(const Args& args, Step& step) {
    using namespace std::chrono;
    const std::string_view date = args[0];
    const std::string_view time = args[1];
    // YYYY-MM-DD, the year of four to nine digits.
    const std::size_t year_digits = date.size() - std::min<std::size_t>(date.size(), 6);
    // Everything after the year takes six characters, so 2026-01-05 leaves four year digits and
    // needs dashes at 4 and 7. A date of six characters or fewer leaves none and fails before any
    // index is used.
    const bool date_shape = year_digits >= 4 && year_digits <= kMaxClockYearDigits &&
                            date[year_digits] == '-' && date[year_digits + 3] == '-';
    // HH:MM, HH:MM:SS or HH:MM:SS.mmm
    const bool time_shape = (time.size() == 5 || time.size() == 8 || time.size() == 12) &&
                            time[2] == ':' && (time.size() < 8 || time[5] == ':') &&
                            (time.size() < 12 || time[8] == '.');
    const int y = date_shape ? fixed_digits(date, 0, year_digits) : -1;
    const int mo = date_shape ? fixed_digits(date, year_digits + 1, 2) : -1;
    const int d = date_shape ? fixed_digits(date, year_digits + 4, 2) : -1;
    const int h = time_shape ? fixed_digits(time, 0, 2) : -1;
    const int mi = time_shape ? fixed_digits(time, 3, 2) : -1;
    const int s = time_shape && time.size() >= 8 ? fixed_digits(time, 6, 2) : 0;
    const int ms = time_shape && time.size() == 12 ? fixed_digits(time, 9, 3) : 0;
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0 || ms < 0) {
        return "bad clock " + quoted(std::string(date) + " " + std::string(time)) +
               " (expected YYYY-MM-DD HH:MM, HH:MM:SS or HH:MM:SS.mmm)";
    }
    step.date = year_month_day{year{within_cycles(y)}, month{static_cast<unsigned>(mo)},
                               day{static_cast<unsigned>(d)}};
    // Two digits allow 2026-02-30 or month 13, which ok() turns down. The leap-day rule still
    // holds for the year within_cycles returned, and the message shows the date as written.
    if (!step.date.ok()) return "no such date " + std::string(date);
    if (h > 23 || mi > 59 || s > 59) {
        return "no such time of day " + std::string(time) + " (00:00..23:59:59)";
    }
    step.time_of_day = hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
    return {};
}

std::string read_hiscore(const Args& args, Step& step) {
    const std::string_view game = args[0];
    if (game != "A" && game != "B") return "unknown game " + quoted(game) + " (expected A or B)";
    const ParsedInteger n = parse_integer(args[1]);
    if (!n.ok || n.value < std::numeric_limits<std::int32_t>::min() ||
        n.value > std::numeric_limits<std::int32_t>::max()) {
        return "bad high score " + quoted(args[1]) +
               " (expected an integer -2147483648..2147483647)";
    }
    step.game = game == "A" ? 1 : 2;
    step.number = n.value;
    return {};
}

std::string read_button(const Args& args, Step& step) {
    for (const ButtonName& b : kButtons) {
        if (b.name == args[0]) {
            step.button = b.button;
            return {};
        }
    }
    return "unknown button " + quoted(args[0]) + " (buttons: GAME_A, GAME_B, TIME, LEFT, RIGHT)";
}

std::string read_milliseconds(std::string_view command, const Args& args, Step& step) {
    const ParsedInteger n = parse_integer(args[0]);
    // Overflow counts here so that a huge positive span is called too long. A huge negative one
    // has the minimum as its value, passes this test and is refused as bad by the next.
    if ((n.ok || n.overflow) && n.value > kMaxWaitMs) {
        return std::string(command) + " of " + quoted(args[0]) + " ms is too long (at most " +
               std::to_string(kMaxWaitMs) + " ms at once)";
    }
    if (!n.ok || n.value < 0) {
        return "bad " + std::string(command) + " " + quoted(args[0]) +
               " (expected milliseconds 0.." + std::to_string(kMaxWaitMs) + ")";
    }
    step.number = n.value;
    return {};
}

std::string read_expected(const Args& args, Step& step) {
    if (args.empty()) return {};
    std::string expected;
    for (std::string_view word : args) {
        // Runs of blanks between words shrink to one space, so "state a=1   b=2" expects "a=1
        // b=2". With no words at all, expected stays unset.
        if (!expected.empty()) expected += ' ';
        expected += word;
    }
    step.expected = std::move(expected);
    return {};
}

}  // namespace

std::string clock_line(int year, unsigned month, unsigned day,
                       std::chrono::milliseconds time_of_day) {
    const auto ms = time_of_day.count();
    char line[64];
    // Each division drops the smaller units and each remainder the larger ones: 49530250 ms gives
    // 13 hours, 45 minutes, 30 seconds and 250 ms, printed as 13:45:30.250.
    std::snprintf(line, sizeof line, "clock %04d-%02u-%02u %02d:%02d:%02d.%03d", year, month, day,
                  static_cast<int>(ms / 3'600'000), static_cast<int>(ms / 60'000 % 60),
                  static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000));
    return line;
}

std::string_view button_name(core::Button button) {
    for (const ButtonName& b : kButtons) {
        if (b.button == button) return b.name;
    }
    return {};
}

std::string quoted(std::string_view word) {
    constexpr std::size_t kShown = 40;
    constexpr char kHex[] = "0123456789abcdef";
    std::string out = "'";
    for (std::size_t i = 0; i < word.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        // The quote and the backslash are escaped too, so script text can neither seem to end the
        // quotation nor pass for an escape: a'b is shown as 'a\x27b'.
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '\'') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    if (word.size() > kShown) out += "...";
    return out + "'";
}

ParsedLine parse_line(std::string_view line) {
    const std::vector<std::string_view> words = split_words(line);
    ParsedLine parsed;
    // No step and no error marks a line to skip. Only a '#' that opens the first word starts a
    // comment: "play # go" has two arguments too many.
    if (words.empty() || words.front().front() == '#') return parsed;

    const Command* command = nullptr;
    for (const Command& c : kCommands) {
        if (c.name == words.front()) command = &c;
    }
    if (command == nullptr) {
        parsed.error = "unknown command " + quoted(words.front());
        return parsed;
    }
    const Args args(words.begin() + 1, words.end());
    if (command->arguments != kAnyCount && args.size() != command->arguments) {
        parsed.error = std::string(args.size() < command->arguments ? "missing" : "too many") +
                       " arguments for " + std::string(command->name) +
                       " (usage: " + std::string(command->usage) + ")";
        return parsed;
    }
    Step step;
    step.op = command->op;
    switch (command->op) {
        case Op::Seed:
            parsed.error = read_seed(args, step);
            break;
        case Op::Clock:
            parsed.error = read_clock(args, step);
            break;
        case Op::HiScore:
            parsed.error = read_hiscore(args, step);
            break;
        case Op::Down:
        case Op::Up:
        case Op::Press:
            parsed.error = read_button(args, step);
            break;
        case Op::Wait:
        case Op::Stall:
            parsed.error = read_milliseconds(command->name, args, step);
            break;
        case Op::State:
            parsed.error = read_expected(args, step);
            break;
        case Op::Play:
        case Op::Face:
        case Op::Sounds:
        case Op::Store:
            break;
    }
    // The step is handed over only when its reader reported nothing, so a half-filled one never
    // gets out and a result never holds both a step and an error.
    if (parsed.error.empty()) parsed.step = std::move(step);
    return parsed;
}

// On TooLong the rest of the line stays in the stream, so another call would go on in the middle
// of it.
LineRead read_line(std::istream& in, std::string& line, bool first) {
    line.clear();
    // Reading straight from the buffer bypasses the istream's own bookkeeping, so the end and
    // error bits are set by hand below.
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) return LineRead::End;
    using Traits = std::istream::traits_type;
    for (;;) {
        Traits::int_type c = Traits::eof();
        try {
            c = buffer->sbumpc();
        } catch (...) {
            // A file stream reports read errors (stdin a directory, say)
            // by throwing; to the caller that is a bad stream.
            in.setstate(std::ios::badbit);
            return LineRead::End;
        }
        if (Traits::eq_int_type(c, Traits::eof())) {
            in.setstate(std::ios::eofbit);
            // Text before the end of the stream is a last line without '\n'; the next call then
            // finds nothing and returns End.
            if (line.empty()) return LineRead::End;
            break;
        }
        const char ch = Traits::to_char_type(c);
        if (ch == '\n') break;
        // The CR of a CR-LF line end is not part of the line's length.
        if (line.size() >= kMaxLineLength && !(line.size() == kMaxLineLength && ch == '\r'))
            return LineRead::TooLong;
        // A CR may bring the line to kMaxLineLength + 1 characters. If '\n' or the end of the
        // stream follows, the CR is dropped below; any other character then makes the line
        // TooLong.
        line.push_back(ch);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Editors that save "UTF-8 with BOM" put one before the first line.
    if (first && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
    return LineRead::Line;
}

}  // namespace tamarind::script
