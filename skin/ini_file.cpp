#include "skin/ini_file.h"

#include "files/regular_file.h"
#include "files/text_encoding.h"
#include "skin/integer_conversion.h"

namespace tamarind::skin {

namespace {

// '\r' counts as blank, so trim also takes the CR off a CRLF line; '\n' is absent because parse
// splits on it first.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The file's text as UTF-8. A byte-order mark says what the file is.
// Without one, text that is valid UTF-8 is UTF-8: letters of Latin-1 or a
// Windows code page beyond ASCII hardly ever make valid UTF-8 by chance
// (an odd pair like "Ã©" would), and plain ASCII is the same in all of
// them. The rest is in the system's code page, as Windows' own profile
// reader takes it.
std::string decoded_text(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        return files::utf8_from_utf16(bytes.substr(2), bytes[0] == '\xFE');
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) return files::valid_utf8(bytes.substr(3));
    if (files::is_utf8(bytes)) return std::string(bytes);
    return files::utf8_from_system_code_page(bytes);
}

// Cuts after max_chars characters, counting UTF-8 sequences as one, so a
// cut never splits a character.
void cut_to_characters(std::string& s, std::size_t max_chars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        bool continuation = (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
        // The cut falls on the first byte of character max_chars + 1, so the last kept character
        // retains its continuation bytes.
        if (!continuation && ++chars > max_chars) {
            s.resize(i);
            return;
        }
    }
}

std::string value_of(std::string_view raw) {
    raw = trim(raw);
    // Two characters are needed, or a lone quote would count as both the opening and the closing
    // one.
    if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') &&
        raw.back() == raw.front()) {
        raw = raw.substr(1, raw.size() - 2);
    }
    std::string value(raw);
    cut_to_characters(value, IniFile::kMaxValueLength);
    return value;
}

}  // namespace

IniFile IniFile::load(const std::filesystem::path& path) {
    std::string contents;
    if (!files::read_regular_file(path, kMaxFileSize, contents).read()) return {};
    IniFile file = parse(contents);
    file.m_was_read = true;
    return file;
}

IniFile IniFile::parse(std::string_view bytes) {
    const std::string decoded = decoded_text(bytes);
    std::string_view contents = decoded;

    IniFile file;
    Section* current = nullptr;  // null: entries here are ignored
    std::string current_name;
    for (int number = 1; !contents.empty(); ++number) {
        std::size_t end = contents.find('\n');
        std::string_view line = trim(contents.substr(0, end));
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        if (line.empty()) continue;
        Line& record = file.m_lines.emplace_back();
        record.number = number;

        if (line.front() == '[') {
            std::size_t close = line.find(']');
            if (close == std::string_view::npos) {
                record.section = current_name;
                record.value = line;
                continue;
            }
            current_name = trim(line.substr(1, close - 1));
            std::string name = lower_ascii(current_name);
            auto [it, inserted] = file.m_sections.try_emplace(std::move(name));
            current = (inserted && !it->first.empty()) ? &it->second : nullptr;
            record.kind = Line::Kind::Section;
            record.section = current_name;
            record.used = current != nullptr;
            continue;
        }

        record.section = current_name;
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            record.value = line;
            continue;
        }
        record.kind = Line::Kind::Entry;
        record.key = trim(line.substr(0, equals));
        record.value = value_of(line.substr(equals + 1));
        if (current == nullptr || record.key.empty()) continue;
        record.used = current->try_emplace(lower_ascii(record.key), record.value).second;
    }
    return file;
}

// The view refers to the string held in the map, so it must not be used once this object is gone
// or assigned to.
std::optional<std::string_view> IniFile::find(std::string_view section,
                                              std::string_view key) const {
    auto s = m_sections.find(lower_ascii(section));
    if (s == m_sections.end()) return std::nullopt;
    auto k = s->second.find(lower_ascii(key));
    if (k == s->second.end()) return std::nullopt;
    return std::string_view(k->second);
}

std::string IniFile::read_text(std::string_view section, std::string_view key,
                               std::string_view default_text) const {
    return std::string(find(section, key).value_or(default_text));
}

std::int32_t IniFile::read_integer(std::string_view section, std::string_view key,
                                   std::int32_t default_value) const {
    // An absent key becomes empty text, which parse_integer rejects for want of digits, so absent
    // and malformed values reach the default by one path.
    std::string text = read_text(section, key, "");
    if (text.size() > 2 && (text.starts_with("0x") || text.starts_with("0X"))) {
        text.replace(0, 2, "$");
    }
    return parse_integer(text).value_or(default_value);
}

}  // namespace tamarind::skin
