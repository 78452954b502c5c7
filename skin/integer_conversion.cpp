/*
 * Converts text to a signed 32-bit integer in one pass: blanks, sign, hexadecimal marker, then
 * digits up to the end. parse_integer does the work and reports failure as nullopt;
 * convert_integer wraps it for callers that need an error text.
 */
#include "skin/integer_conversion.h"

namespace tamarind::skin {

namespace {

int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::int32_t> parse_integer(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string_view digits = text.substr(i);

    bool hex = false;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        hex = true;
        digits.remove_prefix(2);
    } else if (digits.starts_with('$') || digits.starts_with('x') || digits.starts_with('X')) {
        hex = true;
        digits.remove_prefix(1);
    }
    // Catches empty text as well as a bare sign or marker, such as "-" or "$".
    if (digits.empty()) return std::nullopt;

    // Accumulate in 64 bits and stop as soon as the range is left, so that
    // leading zeros are fine and long texts cannot overflow.
    std::uint64_t magnitude = 0;
    if (hex) {
        for (char c : digits) {
            int d = hex_digit_value(c);
            if (d < 0) return std::nullopt;
            magnitude = magnitude * 16 + static_cast<std::uint64_t>(d);
            // Checked after each digit, so the next step starts from at most 32 bits and cannot
            // overflow 64.
            if (magnitude > 0xFFFF'FFFFu) return std::nullopt;
        }
        auto pattern = static_cast<std::uint32_t>(magnitude);
        // Unsigned subtraction wraps by definition: "-$FFFFFFFF" gives 1, and "-$80000000" keeps
        // its pattern, -2147483648.
        if (negative) pattern = 0u - pattern;
        return static_cast<std::int32_t>(pattern);
    }
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        if (magnitude > limit) return std::nullopt;
    }
    // Negated in 64 bits, because 2147483648, allowed after '-', does not fit a positive int32_t.
    auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::string invalid_integer_message(std::string_view text) {
    std::string message = "'";
    message += text;
    message += "' is not a valid integer value";
    return message;
}

Result<std::int32_t> convert_integer(std::string_view text) {
    // The test is whether a value is present, so a converted 0 is a success.
    if (auto value = parse_integer(text)) return *value;
    return Error{invalid_integer_message(text)};
}

}  // namespace tamarind::skin
