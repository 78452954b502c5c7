/*
 * Feeds one input to the skin's integer conversion as a single value, then to the config reader
 * and the skin checker as a file. For the conversion, plain_number works out the expected result
 * on its own, and config_ini compares the two. Text that isn't a plain number gets only the weaker
 * check that the two conversion functions agree.
 */
#include <charconv>
#include <cstdint>
#include <optional>

#include "fuzz/entries.h"
#include "fuzz/scratch.h"
#include "skin/integer_conversion.h"
#include "skin/skin_check.h"
#include "skin/skin_config.h"

namespace tamarind::fuzz {

namespace {

bool all_of(std::string_view text, bool (*digit)(char)) {
    for (char c : text) {
        if (!digit(c)) return false;
    }
    // Empty text is refused, so a lone "-" or "$" doesn't count as a plain number.
    return !text.empty();
}

bool decimal(char c) {
    return c >= '0' && c <= '9';
}

bool hexadecimal(char c) {
    return decimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A plain number ("-123", "$1aF") and the value it must convert to,
// worked out another way (nothing when it is out of range).
struct PlainNumber {
    bool plain = false;
    std::optional<std::int32_t> value;
};

PlainNumber plain_number(std::string_view text) {
    const bool hex = text.starts_with('$');
    // The bool serves as the offset: 1 skips a single '$' or '-', 0 keeps the text whole.
    const std::string_view digits = text.substr(hex || text.starts_with('-'));
    if (!all_of(digits, hex ? hexadecimal : decimal)) return {};
    std::int64_t value = 0;
    // from_chars reads a minus sign itself but knows no '$', so only hex starts past its prefix.
    const std::errc ec = std::from_chars(hex ? digits.data() : text.data(),
                                         text.data() + text.size(), value, hex ? 16 : 10)
                             .ec;
    const bool fits = ec == std::errc{} && (hex ? value <= INT64_C(0xFFFFFFFF)
                                                : value >= INT32_MIN && value <= INT32_MAX);
    if (!fits) return {true, std::nullopt};
    // Hex above INT32_MAX wraps to a negative: "$FFFFFFFF" gives -1, while decimal "4294967295"
    // has already been turned away as out of range.
    return {true, static_cast<std::int32_t>(value)};
}

}  // namespace

void config_ini(Input input) {
    const std::string_view text = as_text(input);
    const std::optional<std::int32_t> parsed = skin::parse_integer(text);
    if (const PlainNumber plain = plain_number(text); plain.plain) {
        require(parsed == plain.value, "a plain number converts to its value");
    }
    const skin::Result<std::int32_t> converted = skin::convert_integer(text);
    require(converted ? parsed == *converted
                      : !parsed && converted.error().message == skin::invalid_integer_message(text),
            "convert_integer agrees with parse_integer");

    const skin::IniFile ini = skin::IniFile::load(write_scratch("Config.ini", input));
    require(ini.was_read(), "a regular file is read");
    const skin::SkinConfig config = skin::SkinConfig::read(ini);
    (void)config.fullscreen.BgColor.colour();
    (void)config.video_mode.TranspColor.colour();

    // The checker reads the same file at every load: it must come through
    // too, and point only at lines the file has, in their order.
    const auto file = write_scratch("Config.ini", input);
    const skin::Findings findings = skin::check_skin({file.parent_path(), {}, {}});
    const int lines = ini.lines().empty() ? 0 : ini.lines().back().number;
    int last = 0;
    for (const skin::Finding& finding : findings) {
        if (finding.file != file) continue;
        require(finding.line >= 0 && finding.line <= lines, "a finding's line is in the file");
        require(finding.line == 0 || finding.line >= last, "findings in the order of the lines");
        if (finding.line > 0) last = finding.line;
        (void)skin::format_finding(finding);
    }
}

}  // namespace tamarind::fuzz
