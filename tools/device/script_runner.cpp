#include "tools/device/script_runner.h"

#include <array>
#include <charconv>
#include <chrono>
#include <istream>
#include <limits>
#include <ostream>
#include <vector>

#include "core/segments.h"

namespace tamarind::driver {

namespace {

using core::Button;

constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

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

std::optional<Button> button_named(std::string_view name) {
    for (const ButtonName& b : kButtons) {
        if (b.name == name) return b.button;
    }
    return std::nullopt;
}

std::string bad_button(std::string_view word) {
    return "unknown button " + quoted(word) + " (buttons: GAME_A, GAME_B, TIME, LEFT, RIGHT)";
}

// Reads `digits` characters of `text` from `pos` as a non-negative number,
// or -1 when any of them is not a digit.
int fixed_digits(std::string_view text, std::size_t pos, std::size_t digits) {
    int n = 0;
    for (std::size_t i = pos; i < pos + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

enum class LineRead { Line, End, TooLong };

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One line without its '\n', stopping at kMaxLineLength so that an endless
// line cannot exhaust memory. A last line without '\n' still counts.
LineRead read_line(std::istream& in, std::string& line) {
    line.clear();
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
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        const char ch = Traits::to_char_type(c);
        if (ch == '\n') return LineRead::Line;
        // The CR of a CR-LF line end is not part of the line's length.
        if (line.size() >= kMaxLineLength && !(line.size() == kMaxLineLength && ch == '\r'))
            return LineRead::TooLong;
        line.push_back(ch);
    }
}

}  // namespace

std::string quoted(std::string_view word) {
    constexpr std::size_t kShown = 40;
    constexpr char kHex[] = "0123456789abcdef";
    std::string out = "'";
    for (std::size_t i = 0; i < word.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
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

struct ScriptRunner::Command {
    std::string_view name;
    std::string_view usage;
    std::size_t arguments;
    Error (ScriptRunner::*run)(Args, std::ostream&);
};

const ScriptRunner::Command* ScriptRunner::find_command(std::string_view name) {
    using R = ScriptRunner;
    static constexpr std::array<Command, 12> kCommands{{
        {"seed", "seed N", 1, &R::cmd_seed},
        {"clock", "clock YYYY-MM-DD HH:MM", 2, &R::cmd_clock},
        {"hiscore", "hiscore A|B N", 2, &R::cmd_hiscore},
        {"play", "play", 0, &R::cmd_play},
        {"down", "down BUTTON", 1, &R::cmd_down},
        {"up", "up BUTTON", 1, &R::cmd_up},
        {"press", "press BUTTON", 1, &R::cmd_press},
        {"wait", "wait MS", 1, &R::cmd_wait},
        {"face", "face", 0, &R::cmd_face},
        {"state", "state", 0, &R::cmd_state},
        {"sounds", "sounds", 0, &R::cmd_sounds},
        {"store", "store", 0, &R::cmd_store},
    }};
    for (const Command& c : kCommands) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

ScriptRunner::ScriptRunner(std::int64_t seed)
    : m_host(static_cast<std::uint64_t>(seed)), m_device(m_host) {
    m_host.follow(m_device);
    m_device.clear_held_flags();
}

int ScriptRunner::run(std::istream& in, std::ostream& out, std::ostream& err) {
    std::string line;
    for (std::uint64_t number = 1;; ++number) {
        Error error;
        const LineRead read = read_line(in, line);
        if (read == LineRead::End) break;
        if (read == LineRead::TooLong) {
            error = "line is longer than " + std::to_string(kMaxLineLength) + " characters";
        } else {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Editors that save "UTF-8 with BOM" put one before the first line.
            if (number == 1 && line.starts_with(kByteOrderMark))
                line.erase(0, kByteOrderMark.size());
            m_line = number;
            error = run_line(line, out);
        }
        if (error) {
            out.flush();
            err << "line " << number << ": " << *error << '\n';
            err.flush();
            return kExitScriptError;
        }
    }
    out.flush();
    return in.bad() ? kExitReadError : kExitOk;
}

std::optional<std::string> ScriptRunner::run_line(std::string_view line, std::ostream& out) {
    const std::vector<std::string_view> words = split_words(line);
    if (words.empty() || words.front().front() == '#') return std::nullopt;

    const Command* command = find_command(words.front());
    if (command == nullptr) return "unknown command " + quoted(words.front());
    const std::size_t given = words.size() - 1;
    if (given != command->arguments) {
        return std::string(given < command->arguments ? "missing" : "too many") +
               " arguments for " + std::string(command->name) +
               " (usage: " + std::string(command->usage) + ")";
    }
    Error error = (this->*command->run)(Args(words).subspan(1), out);
    if (!error && m_host.sounds_overflowed()) {
        error = "more than " + std::to_string(DriverHost::kMaxRecordedSounds) +
                " sounds since the last sounds command (ask for them more often)";
    }
    return error;
}

ScriptRunner::Error ScriptRunner::cmd_seed(Args args, std::ostream&) {
    const ParsedInteger n = parse_integer(args[0]);
    if (!n.ok) {
        return "bad seed " + quoted(args[0]) +
               " (expected an integer -9223372036854775808..9223372036854775807)";
    }
    // Negative seeds take their two's-complement bit pattern.
    m_host.reseed(static_cast<std::uint64_t>(n.value));
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::cmd_clock(Args args, std::ostream&) {
    using namespace std::chrono;
    const std::string_view date = args[0];
    const std::string_view time = args[1];
    const bool date_shape = date.size() == 10 && date[4] == '-' && date[7] == '-';
    const bool time_shape = time.size() == 5 && time[2] == ':';
    const int y = date_shape ? fixed_digits(date, 0, 4) : -1;
    const int mo = date_shape ? fixed_digits(date, 5, 2) : -1;
    const int d = date_shape ? fixed_digits(date, 8, 2) : -1;
    const int h = time_shape ? fixed_digits(time, 0, 2) : -1;
    const int mi = time_shape ? fixed_digits(time, 3, 2) : -1;
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0) {
        return "bad clock " + quoted(std::string(date) + " " + std::string(time)) +
               " (expected YYYY-MM-DD HH:MM)";
    }
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)},
                             day{static_cast<unsigned>(d)}};
    if (!ymd.ok()) return "no such date " + std::string(date);
    if (h > 23 || mi > 59) return "no such time of day " + std::string(time) + " (00:00..23:59)";
    m_host.set_clock(ymd, hours{h} + minutes{mi});
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::cmd_hiscore(Args args, std::ostream&) {
    const std::string_view game = args[0];
    if (game != "A" && game != "B") return "unknown game " + quoted(game) + " (expected A or B)";
    const ParsedInteger n = parse_integer(args[1]);
    if (!n.ok || n.value < std::numeric_limits<std::int32_t>::min() ||
        n.value > std::numeric_limits<std::int32_t>::max()) {
        return "bad high score " + quoted(args[1]) +
               " (expected an integer -2147483648..2147483647)";
    }
    const auto& hi = m_device.state().Gam_HiScore;
    const int value = static_cast<int>(n.value);
    m_device.set_high_scores(game == "A" ? value : hi[1], game == "B" ? value : hi[2]);
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::cmd_play(Args, std::ostream&) {
    // The program runs its play action once; a second one would restart
    // timers the device does not expect to be touched mid-game.
    if (m_play_line) {
        return "play again (the play action runs once; it ran on line " +
               std::to_string(*m_play_line) + ")";
    }
    // The program's play action comes before any game; buttons pressed
    // before it can start one, which the all-segments picture would then
    // hide while its timers ran on.
    const int mode = m_device.state().Gam_Mode;
    if (mode == core::Mode_Game_A || mode == core::Mode_Game_B)
        return std::string("play during a game (the play action comes before any game)");
    m_play_line = m_line;
    m_host.set_sound_enabled(true);
    m_device.start();
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::cmd_down(Args args, std::ostream&) {
    const std::optional<Button> b = button_named(args[0]);
    if (!b) return bad_button(args[0]);
    m_device.button_down(*b);
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::cmd_up(Args args, std::ostream&) {
    const std::optional<Button> b = button_named(args[0]);
    if (!b) return bad_button(args[0]);
    m_device.button_up(*b);
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::cmd_press(Args args, std::ostream&) {
    const std::optional<Button> b = button_named(args[0]);
    if (!b) return bad_button(args[0]);
    m_device.button_down(*b);
    m_device.button_up(*b);
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::cmd_wait(Args args, std::ostream&) {
    const ParsedInteger n = parse_integer(args[0]);
    if ((n.ok || n.overflow) && n.value > kMaxWaitMs) {
        return "wait of " + quoted(args[0]) + " ms is too long (at most " +
               std::to_string(kMaxWaitMs) + " ms at once)";
    }
    if (!n.ok || n.value < 0) {
        return "bad wait " + quoted(args[0]) + " (expected milliseconds 0.." +
               std::to_string(kMaxWaitMs) + ")";
    }
    if (n.value > std::numeric_limits<std::int64_t>::max() - m_device.now()) {
        return "wait would run the virtual clock past its end";
    }
    m_device.advance_by(n.value);
    return std::nullopt;
}

std::string ScriptRunner::face_line() const {
    using core::DigitContent;
    using core::Segment;
    const core::Display& display = m_device.display();
    std::string line = "face digits=\"";
    for (int p = 1; p <= 4; ++p) {
        const DigitContent& d = display.digit(p);
        const bool shown = display.visible(core::SegmentTables::Vid_Digit_Pos(p));
        line +=
            shown && d.kind == DigitContent::Kind::Digit ? static_cast<char>('0' + d.digit) : ' ';
    }
    line += "\" lit=";
    bool first = true;
    for (const core::SegmentInfo& info : core::kSegmentTable) {
        const auto i = core::index_of(info.segment);
        if (i >= core::index_of(Segment::im_panel_digit_pos_1) &&
            i <= core::index_of(Segment::im_panel_digit_pos_4)) {
            continue;
        }
        if (!display.visible(info.segment)) continue;
        if (!first) line += ',';
        line += info.name;
        first = false;
    }
    return line;
}

std::string ScriptRunner::state_line() const {
    const core::DeviceState& s = m_device.state();
    std::string line = "state t=" + std::to_string(m_device.now());
    const auto field = [&line](std::string_view name, int value) {
        line += ' ';
        line += name;
        line += '=';
        line += std::to_string(value);
    };
    field("mode", s.Gam_Mode);
    field("score", s.Gam_Score);
    field("misses", s.Gam_Misses);
    field("hero", s.Gam_Hero_Pos);
    field("gate", s.Gam_Gate);
    field("phase", s.Gam_Phase);
    field("limit", s.Gam_Item_Limit);
    field("hiscore", s.Gam_HiScore[1]);
    line += ',' + std::to_string(s.Gam_HiScore[2]);
    for (int lane = 1; lane <= 2; ++lane) {
        line += lane == 1 ? " lane1=" : " lane2=";
        for (int cell = 1; cell <= 10; ++cell) line += s.Gam_Lanes[lane][cell] != 0 ? '1' : '0';
    }
    return line;
}

ScriptRunner::Error ScriptRunner::cmd_face(Args, std::ostream& out) {
    out << face_line() << '\n' << std::flush;
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::cmd_state(Args, std::ostream& out) {
    out << state_line() << '\n' << std::flush;
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::cmd_sounds(Args, std::ostream& out) {
    const std::vector<core::Sample> sounds = m_host.take_sounds();
    std::string line = "sounds ";
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        if (i > 0) line += ',';
        line += core::name_of(sounds[i]);
    }
    out << line << '\n' << std::flush;
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::cmd_store(Args, std::ostream& out) {
    std::string line = "store ";
    const std::vector<SettingWrite> writes = m_host.take_settings();
    for (std::size_t i = 0; i < writes.size(); ++i) {
        if (i > 0) line += ',';
        line += writes[i].name + '=' + std::to_string(writes[i].value);
    }
    out << line << '\n' << std::flush;
    return std::nullopt;
}

}  // namespace tamarind::driver
