#pragma once

// Text of other encodings into the program's UTF-8, for the file names and
// the text files that come from outside.

#include <string>
#include <string_view>

namespace tamarind::files {

// Whether `bytes` is UTF-8 as the standard has it: no stray continuation
// byte, no overlong form, no surrogate, nothing past U+10FFFF.
bool is_utf8(std::string_view bytes);

// The same bytes with every one that is no part of a UTF-8 sequence
// replaced by U+FFFD: text that can be shown.
std::string valid_utf8(std::string_view bytes);

// UTF-16 (without its byte-order mark) into UTF-8; a lone surrogate or an
// odd last byte becomes U+FFFD.
std::string utf8_from_utf16(std::string_view bytes, bool big_endian);

// One byte a letter: Latin-1 (ISO 8859-1), whose 256 letters are the first
// 256 of Unicode.
std::string utf8_from_latin1(std::string_view bytes);

// The system's legacy eight-bit text: the ANSI code page on Windows (what
// its profile reader takes a file without byte-order mark to be), Latin-1
// elsewhere.
std::string utf8_from_system_code_page(std::string_view bytes);

#ifdef _WIN32
// UTF-8 and the UTF-16 of Windows' W calls; what cannot be converted
// becomes U+FFFD.
std::wstring wide_from_utf8(std::string_view text);
std::string utf8_from_wide(std::wstring_view wide);
#endif

// One code point appended as UTF-8.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace tamarind::files
