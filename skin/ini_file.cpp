#include "skin/ini_file.h"

#include "files/regular_file.h"
#include "skin/integer_conversion.h"

namespace tamarind::skin {

namespace {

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

// UTF-16 text after its byte-order mark, to UTF-8; a lone surrogate or an
// odd last byte becomes U+FFFD.
std::string utf16_to_utf8(std::string_view bytes, bool big_endian) {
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
    if (i < bytes.size()) append_utf8(out, U'\uFFFD');
    return out;
}

// Cuts after max_chars characters, counting UTF-8 sequences as one, so a
// cut never splits a character.
void cut_to_characters(std::string& s, std::size_t max_chars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        bool continuation = (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
        if (!continuation && ++chars > max_chars) {
            s.resize(i);
            return;
        }
    }
}

std::string value_of(std::string_view raw) {
    raw = trim(raw);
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

IniFile IniFile::parse(std::string_view contents) {
    std::string decoded;
    if (contents.starts_with("\xFF\xFE") || contents.starts_with("\xFE\xFF")) {
        decoded = utf16_to_utf8(contents.substr(2), contents[0] == '\xFE');
        contents = decoded;
    }
    if (contents.starts_with("\xEF\xBB\xBF")) contents.remove_prefix(3);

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
    std::string text = read_text(section, key, "");
    if (text.size() > 2 && (text.starts_with("0x") || text.starts_with("0X"))) {
        text.replace(0, 2, "$");
    }
    return parse_integer(text).value_or(default_value);
}

}  // namespace tamarind::skin
