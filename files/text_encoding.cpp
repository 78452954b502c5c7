/*
 * Checks UTF-8 and converts other encodings to it, putting U+FFFD where the input is malformed.
 * One strict sequence check serves both the yes-or-no test and the repair, and the portable
 * converters build their output one code point at a time through a shared encoder. On Windows,
 * UTF-16 strings and code page text go through the system's converters instead; code page text
 * becomes wide first and then UTF-8, with Latin-1 as the fallback.
 */
#include "files/text_encoding.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstddef>
#include <cwchar>

namespace tamarind::files {

namespace {

// The length of the UTF-8 sequence at `at`, or 0 when none starts there.
std::size_t sequence_length(std::string_view bytes, std::size_t at) {
    // Plain char may be signed; a byte such as 0xE9 would then be negative and pass the ASCII test
    // below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // The second byte's range rules out overlong forms, surrogates and what
    // lies past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong forms, so
    // all of these end in the 0 below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 9F BF would spell U+07FF, which fits in two bytes, and ED A0 80 would spell the
        // surrogate U+D800; the narrowed ranges refuse both.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // This must come before the following bytes are read; a sequence cut off by the end of the
    // text counts as invalid.
    if (at + length > bytes.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    }
    return length;
}

}  // namespace

// Does not check cp: surrogates and values above U+10FFFF must be kept out by the caller. The lead
// byte takes the top bits and each further byte six more, so U+20AC becomes E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool is_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = sequence_length(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string valid_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = sequence_length(bytes, i);
        if (length == 0) {
            append_utf8(out, U'\uFFFD');
            // Only one byte is skipped, so that a valid character right after a broken sequence
            // survives: E2 82 41 gives two U+FFFD and then "A".
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

// The caller decides the byte order; a byte-order mark left in the input is converted like any
// other character.
std::string utf8_from_utf16(std::string_view bytes, bool big_endian) {
    auto unit_at = [&](std::size_t i) {
        auto b0 = static_cast<unsigned char>(bytes[i]);
        auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(big_endian ? (b0 << 8) | b1 : (b1 << 8) | b0);
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        char16_t unit = unit_at(i);
        // A high surrogate counts only with a whole low one behind it: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = U+1F600. Otherwise it alone is replaced, and the next unit is examined
        // on its own.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            char16_t low = unit_at(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                append_utf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        append_utf8(out, (unit >= 0xD800 && unit <= 0xDFFF) ? U'\uFFFD' : char32_t{unit});
    }
    // An odd byte left at the end is half a unit and still leaves a visible mark.
    if (i < bytes.size()) append_utf8(out, U'\uFFFD');
    return out;
}

std::string utf8_from_latin1(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // A Latin-1 byte is its own code point, so E9 becomes C3 A9; without the cast a signed char
    // would widen to a huge value.
    for (const char c : bytes) append_utf8(out, static_cast<unsigned char>(c));
    return out;
}

#ifdef _WIN32
std::wstring wide_from_utf8(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // Without MB_ERR_INVALID_CHARS a stray byte becomes U+FFFD.
    const int units = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    // The first call only measures. As the size is passed explicitly, no terminator is counted,
    // and a failure gives an empty string.
    std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0) ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), units);
    return wide;
}

std::string utf8_from_wide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    // A lone surrogate becomes U+FFFD.
    const int bytes =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) {
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), bytes, nullptr, nullptr);
    }
    return text;
}

namespace {

// The system's ANSI code page, not this process's: the program's manifest
// makes GetACP() answer UTF-8, but a skin saved by an editor without a
// byte-order mark is in the code page of the user's Windows.
unsigned system_code_page() {
    wchar_t text[8] = {};
    // The code page arrives as decimal digits in text, hence the parse below.
    if (::GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, text, 8) > 0) {
        const unsigned page = static_cast<unsigned>(std::wcstoul(text, nullptr, 10));
        // 0 means that the locale has no ANSI code page, and UTF-8 is no use for text that is not
        // in it; both fall back to 1252.
        if (page != 0 && page != CP_UTF8) return page;
    }
    return 1252;
}

}  // namespace
#endif

std::string utf8_from_system_code_page(std::string_view bytes) {
#ifdef _WIN32
    if (bytes.empty()) return {};
    const unsigned page = system_code_page();
    const int size = static_cast<int>(bytes.size());
    const int units = ::MultiByteToWideChar(page, 0, bytes.data(), size, nullptr, 0);
    // If the system cannot convert from this page, Latin-1 still gives every byte a character, so
    // the text is not lost.
    if (units <= 0) return utf8_from_latin1(bytes);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    ::MultiByteToWideChar(page, 0, bytes.data(), size, wide.data(), units);
    return utf8_from_wide(wide);
#else
    return utf8_from_latin1(bytes);
#endif
}

}  // namespace tamarind::files
