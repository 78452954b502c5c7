#include "shell/settings_text.h"

#include <algorithm>
#include <vector>

namespace tamarind::shell {

namespace {

constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

constexpr bool is_line_end(char c) {
    return c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

bool is_general(std::string_view section) {
    constexpr std::string_view kGeneral = "general";
    return section.size() == kGeneral.size() &&
           std::equal(section.begin(), section.end(), kGeneral.begin(),
                      [](char a, char b) { return (a | 0x20) == b; });
}

// Whether a line carries on into the next. QSettings reads a '\' together
// with the character after it, so only an odd run of them at the end takes
// the line end along.
bool carries_on(std::string_view line) {
    std::size_t run = 0;
    while (run < line.size() && line[line.size() - 1 - run] == '\\') ++run;
    return run % 2 == 1;
}

// One entry "key=value" of the file, possibly over several lines joined by
// a '\' at their ends.
struct Entry {
    std::size_t begin = 0;  // first byte of its first line
    std::size_t end = 0;    // after its last line's line end
    std::string_view key;
    std::string value;  // the raw value, its lines joined
    bool top_level = false;
};

struct Layout {
    std::vector<Entry> entries;
    // Where a new top-level entry goes: after the last entry of the first
    // [General] section, or after its header; npos when there is none.
    std::size_t insert_at = std::string_view::npos;
};

// The end of the line that starts at `pos` (before its line end) and the
// start of the next line.
std::pair<std::size_t, std::size_t> line_at(std::string_view file, std::size_t pos) {
    std::size_t end = pos;
    while (end < file.size() && !is_line_end(file[end])) ++end;
    std::size_t next = end;
    if (next < file.size() && file[next] == '\r') ++next;
    if (next < file.size() && file[next] == '\n') ++next;
    return {end, next};
}

Layout lay_out(std::string_view file) {
    Layout layout;
    bool top_level = true;  // before any section
    bool in_first_general = false;
    bool general_seen = false;
    std::size_t last_top_before_sections = std::string_view::npos;
    bool any_section = false;
    std::size_t pos = 0;
    while (pos < file.size()) {
        const std::size_t begin = pos;
        auto [end, next] = line_at(file, begin);
        std::string_view line = trimmed(file.substr(begin, end - begin));
        pos = next;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            const std::string_view name = trimmed(
                line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            top_level = is_general(name);
            in_first_general = top_level && !general_seen;
            if (in_first_general) layout.insert_at = next;
            general_seen |= top_level;
            any_section = true;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        Entry entry;
        entry.begin = begin;
        entry.key = trimmed(line.substr(0, eq));
        entry.top_level = top_level;
        // The value, with continued lines joined.
        std::string_view part = file.substr(begin, end - begin);
        part = part.substr(part.find('=') + 1);
        while (carries_on(part) && next < file.size()) {
            // The '\' stays, with a '\n' for the line end it took along.
            entry.value.append(part);
            entry.value += '\n';
            const std::size_t from = next;
            const auto [from_end, from_next] = line_at(file, from);
            end = from_end;
            next = from_next;
            part = file.substr(from, end - from);
        }
        entry.value.append(part);
        entry.end = pos = next;
        if (in_first_general) layout.insert_at = entry.end;
        if (top_level && !any_section) last_top_before_sections = entry.end;
        layout.entries.push_back(std::move(entry));
    }
    if (!general_seen) layout.insert_at = last_top_before_sections;
    return layout;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') return (c | 0x20) - 'a' + 10;
    return -1;
}

// Appends the character a backslash escape at value[i] (the character after
// the backslash) stands for; returns the index after the escape.
std::size_t unescape(const std::string& value, std::size_t i, std::string& out) {
    if (i >= value.size()) return i;
    const char c = value[i++];
    switch (c) {
        case 'a':
            out += '\a';
            return i;
        case 'b':
            out += '\b';
            return i;
        case 'f':
            out += '\f';
            return i;
        case 'n':
            out += '\n';
            return i;
        case 'r':
            out += '\r';
            return i;
        case 't':
            out += '\t';
            return i;
        case 'v':
            out += '\v';
            return i;
        case '\n':
            // A line joined to the next: nothing, but the blanks before it stay.
            return i;
        case 'x': {
            // Any number of digits; only the last two count.
            unsigned code = 0;
            while (i < value.size() && hex_value(value[i]) >= 0)
                code = code * 16 + static_cast<unsigned>(hex_value(value[i++]));
            out += static_cast<char>(code);
            return i;
        }
        default:
            break;
    }
    if (c >= '0' && c <= '7') {
        auto code = static_cast<unsigned>(c - '0');
        while (i < value.size() && value[i] >= '0' && value[i] <= '7')
            code = code * 8 + static_cast<unsigned>(value[i++] - '0');
        out += static_cast<char>(code);
        return i;
    }
    out += c;
    return i;
}

// The text a raw value stands for, or nothing when it is not one text.
std::optional<std::string> text_of(const std::string& value) {
    std::string out;
    std::size_t kept = 0;  // length without trailing blanks outside quotes
    bool quoted = false;
    std::size_t i = 0;
    while (i < value.size() && is_blank(value[i])) ++i;
    while (i < value.size()) {
        const char c = value[i++];
        if (c == '\\') {
            i = unescape(value, i, out);
            kept = out.size();
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == ';') {
            break;
        } else if (!quoted && c == ',') {
            return std::nullopt;  // a list
        } else {
            out += c;
            if (quoted || !is_blank(c)) kept = out.size();
        }
    }
    out.resize(kept);
    if (out.starts_with("@@")) return out.substr(1);
    if (out.starts_with("@String(") && out.ends_with(')')) return out.substr(8, out.size() - 9);
    if (out.starts_with('@')) return std::nullopt;  // a byte array or another type
    return out;
}

}  // namespace

std::optional<std::string> stored_text(std::string_view file, std::string_view name) {
    const Layout layout = lay_out(file);
    for (auto e = layout.entries.rbegin(); e != layout.entries.rend(); ++e) {
        if (e->top_level && e->key == name) return text_of(e->value);
    }
    return std::nullopt;
}

std::string with_texts(std::string_view file, std::span<const SettingText> values) {
    const Layout layout = lay_out(file);
    struct Edit {
        std::size_t begin;
        std::size_t end;
        std::string text;
    };
    std::vector<Edit> edits;
    std::string added;
    for (const SettingText& v : values) {
        const std::string line = std::string(v.name) + '=' + v.text;
        bool replaced = false;
        for (const Entry& e : layout.entries) {
            if (!e.top_level || e.key != v.name) continue;
            // The entry's own line end stays with it.
            std::size_t content_end = e.end;
            while (content_end > e.begin && is_line_end(file[content_end - 1])) --content_end;
            const std::string eol(file.substr(content_end, e.end - content_end));
            edits.push_back({e.begin, e.end, replaced ? std::string() : line + eol});
            replaced = true;
        }
        if (!replaced) added += line + '\n';
    }
    if (!added.empty()) {
        if (layout.insert_at == std::string_view::npos) {
            edits.push_back({0, 0, "[General]\n" + added + (file.empty() ? "" : "\n")});
        } else {
            const std::size_t at = layout.insert_at;
            // A lone CR ends a line too, but a '\n' right after it would
            // only complete that line end.
            const bool line_open = at > 0 && file[at - 1] != '\n';
            std::size_t content_end = at;
            while (content_end > 0 && is_line_end(file[content_end - 1])) --content_end;
            // A '\' ending the line before would carry it on into ours: an
            // empty line ends it first.
            const bool carried_on = carries_on(file.substr(0, content_end));
            edits.push_back(
                {at, at, std::string(line_open ? "\n" : "") + (carried_on ? "\n" : "") + added});
        }
    }
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    std::string out;
    out.reserve(file.size() + added.size() + 16);
    std::size_t pos = 0;
    for (const Edit& e : edits) {
        out.append(file.substr(pos, e.begin - pos));
        out += e.text;
        pos = e.end;
    }
    out.append(file.substr(pos));
    return out;
}

}  // namespace tamarind::shell
