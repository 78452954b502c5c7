#pragma once

// The integer conversion that every numeric Config.ini value goes through.
//
// Accepted: leading blanks (space, tab), an optional '-' or '+', then either
// decimal digits or a hexadecimal marker ("$", "x", "X", "0x", "0X") and hex
// digits of either case; nothing may follow the digits and at least one is
// required. Decimal values must fit -2147483648..2147483647. Hexadecimal
// values may use up to 32 bits and are a signed 32-bit pattern ("$FFFFFFFF"
// is -1); a '-' before them negates that pattern modulo 2^32 ("-$10" is -16).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "skin/result.h"

namespace tamarind::skin {

std::optional<std::int32_t> parse_integer(std::string_view text);

// "'<text>' is not a valid integer value".
std::string invalid_integer_message(std::string_view text);

// parse_integer with the error message for texts that do not convert.
Result<std::int32_t> convert_integer(std::string_view text);

}  // namespace tamarind::skin
