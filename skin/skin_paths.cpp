#include "skin/skin_paths.h"

#include <QString>

#include <string>
#include <system_error>
#include <vector>

#include "files/path_text.h"
#include "files/text_encoding.h"

namespace tamarind::skin {

namespace fs = std::filesystem;

namespace {

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// A name as letters: UTF-8, or, for a Linux name whose bytes are no UTF-8,
// Latin-1, the encoding such names were mostly given in. Config.ini's names
// are UTF-8 whatever the file's encoding, so a Latin-1 skin still finds
// the Latin-1 names its files were unpacked with.
QString letters_of(std::string_view name) {
    const QByteArrayView bytes(name.data(), static_cast<qsizetype>(name.size()));
    if (files::is_utf8(name)) return QString::fromUtf8(bytes);
    return QString::fromLatin1(bytes);
}

// As Windows compares file names: each UTF-16 unit by its upper case, so
// "été.png" is "ÉTÉ.PNG" but "ß" is not "SS".
bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (equal_ignoring_ascii_case(a, b)) return true;
    const QString x = letters_of(a);
    const QString y = letters_of(b);
    if (x.size() != y.size()) return false;
    for (qsizetype i = 0; i < x.size(); ++i) {
        if (QChar::toUpper(x.at(i).unicode()) != QChar::toUpper(y.at(i).unicode())) return false;
    }
    return true;
}

bool is_folder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// The entry of `folder` whose name equals `name` but for letter case and
// that passes `accept`; the smallest such name when several do, so the
// choice does not depend on the order the folder lists them in.
template <typename Accept>
std::optional<fs::path> find_ignoring_case(const fs::path& folder, const fs::path& name,
                                           Accept accept) {
    const std::string wanted = files::text_from_path(name);
    std::optional<fs::path> best;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path entry_name = it->path().filename();
        if (!equal_ignoring_case(files::text_from_path(entry_name), wanted)) continue;
        const fs::path candidate = folder / entry_name;
        if (!accept(candidate)) continue;
        if (!best || candidate.filename() < best->filename()) best = candidate;
    }
    return best;
}

}  // namespace

fs::path native_path(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        if (c == '\\') c = '/';
    }
    return files::path_from_text(s);
}

bool file_exists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

fs::path path_in(const fs::path& base, std::string_view text) {
    const fs::path path = native_path(text);
    return path.is_absolute() ? path : base / path;
}

std::optional<PathAnchor> anchor_of(const fs::path& base, std::string_view path_text) {
    const fs::path path = path_in(base, path_text);
    // A name ending in a separator is a folder, whatever is on the disk.
    if (!path.has_filename()) return std::nullopt;

    std::vector<fs::path> parts;
    for (const fs::path& part : path.relative_path()) {
        if (!part.empty()) parts.push_back(part);
    }
    if (parts.empty()) return std::nullopt;

    fs::path current = path.root_path();
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        fs::path exact = current / parts[i];
        if (parts[i] == "." || parts[i] == ".." || is_folder(exact)) {
            current = std::move(exact);
        } else if (auto found = find_ignoring_case(current, parts[i], is_folder)) {
            current = std::move(*found);
        } else {
            return PathAnchor{std::move(current), parts[i], false};
        }
    }
    return PathAnchor{std::move(current), parts.back(), true};
}

std::optional<fs::path> resolve_existing_file(const fs::path& base, std::string_view path_text) {
    const fs::path path = path_in(base, path_text);
    if (file_exists(path)) return path;
    const std::optional<PathAnchor> anchor = anchor_of(base, path_text);
    // Only a file in a folder that exists is found.
    if (!anchor || !anchor->is_file) return std::nullopt;
    fs::path exact = anchor->folder / anchor->name;
    if (file_exists(exact)) return exact;
    return find_ignoring_case(anchor->folder, anchor->name,
                              [](const fs::path& p) { return file_exists(p); });
}

std::optional<fs::path> resolve_existing_folder(const fs::path& base,
                                                std::string_view folder_text) {
    const fs::path path = path_in(base, folder_text);
    fs::path current = path.root_path();
    for (const fs::path& part : path.relative_path()) {
        if (part.empty()) continue;
        fs::path exact = current / part;
        if (part == "." || part == ".." || is_folder(exact)) {
            current = std::move(exact);
        } else if (auto found = find_ignoring_case(current, part, is_folder)) {
            current = std::move(*found);
        } else {
            return std::nullopt;
        }
    }
    if (!is_folder(current)) return std::nullopt;
    return current;
}

std::optional<fs::path> resolve_existing_file(const fs::path& base, std::string_view folder_text,
                                              std::string_view file_text) {
    std::string joined(folder_text);
    joined += file_text;
    return resolve_existing_file(base, joined);
}

fs::path config_path_in(const fs::path& folder) {
    const fs::path exact = folder / kConfigFileName;
    if (file_exists(exact)) return exact;
    auto found = find_ignoring_case(folder, fs::path(kConfigFileName),
                                    [](const fs::path& p) { return file_exists(p); });
    return found.value_or(exact);
}

}  // namespace tamarind::skin
