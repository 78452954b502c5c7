#pragma once

// An INI (profile) file read once into memory, with the lookup rules of the
// Windows profile reader that skins were written for:
//
// - "[name]" opens a section (blanks inside the brackets are dropped, text
//   after ']' is ignored); "key = value" is an entry; lines without '=' are
//   ignored, and so are entries before the first section.
// - Section and key names match without regard to ASCII letter case.
// - Blanks around names and values are dropped; one pair of matching
//   enclosing quotes (double or single) is then removed from a value, which
//   keeps the blanks inside them.
// - A value is at most 2047 characters; a longer one is cut.
// - The first of duplicate keys in a section wins. Sections are not merged:
//   a section name seen again opens nothing, its entries are ignored.
// - LF and CRLF line ends. The text is UTF-16 (Windows "Unicode" text)
//   after a UTF-16 byte-order mark, UTF-8 after a UTF-8 one; without a
//   mark it is UTF-8 when it is valid UTF-8 with at least one letter
//   beyond ASCII, else the system's legacy code page (the ANSI code page on
//   Windows, as its own profile reader takes it, Latin-1 elsewhere). Values
//   are UTF-8 whatever the file was.
// - Comment lines need no rule of their own: ";Left=5" is an entry whose
//   key is ";Left", which no lookup asks for, and "; [Image3]" does not
//   start with '[', so a commented-out line never has an effect.
//
// A missing or unreadable file, or one larger than kMaxFileSize, reads as
// an empty one: every lookup gives the caller's default.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamarind::skin {

class IniFile {
public:
    static constexpr std::size_t kMaxValueLength = 2047;
    // A larger file is not read (a skin's Config.ini takes a few kilobytes).
    static constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1} << 20;

    IniFile() = default;
    static IniFile load(const std::filesystem::path& path);
    static IniFile parse(std::string_view bytes);

    // Whether load() could read the file.
    bool was_read() const { return m_was_read; }

    // The value as stored, or nullopt when the section or key is absent.
    std::optional<std::string_view> find(std::string_view section, std::string_view key) const;

    std::string read_text(std::string_view section, std::string_view key,
                          std::string_view default_text) const;

    // The text with an empty default; "0x"/"0X" followed by more text is
    // rewritten to "$" and the rest, then converted by parse_integer. The
    // default is returned when the key is absent or the text is no integer.
    std::int32_t read_integer(std::string_view section, std::string_view key,
                              std::int32_t default_value) const;

    // Every line that is not blank, in file order with its number, as the
    // lookups saw it: what a skin checker needs to point at a line. The
    // lookups themselves do not use it.
    struct Line {
        enum class Kind : std::uint8_t {
            Section,  // "[name]": `section` is the name as written
            Entry,    // "key=value" in `section`
            Other,    // no '=' in it, or a '[' without ']': `value` is the line
        };
        int number = 0;  // 1-based
        Kind kind = Kind::Other;
        std::string section;  // as written; empty before the first section
        std::string key;      // as written
        std::string value;    // as find() gives it
        // False for what the lookups ignore: a section seen again and its
        // entries, a key seen again in its section, an entry before any section.
        bool used = false;
    };
    const std::vector<Line>& lines() const { return m_lines; }

private:
    using Section = std::map<std::string, std::string, std::less<>>;
    // Keyed by the lower-case section name.
    std::map<std::string, Section, std::less<>> m_sections;
    std::vector<Line> m_lines;
    bool m_was_read = false;
};

}  // namespace tamarind::skin
