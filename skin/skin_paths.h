#pragma once

// Where Config.ini and the pictures it names are found.
//
// Folder and file names in Config.ini are written for Windows: a backslash
// separates folders, and letter case does not matter. Here a backslash is a
// separator too, and a name that does not exist in its exact letter case is
// looked up case-insensitively, one path component at a time, so
// "graphics\SKIN\Body.BMP" finds "Graphics/Skin/body.bmp" and "été.png"
// finds "ÉTÉ.PNG": letters compare by their upper case, UTF-16 unit by
// unit, as Windows compares file names. Relative names resolve against the
// folder Config.ini is read from, whatever the working directory: a
// launcher or a terminal may start the program anywhere.

#include <filesystem>
#include <optional>
#include <string_view>

namespace tamarind::skin {

inline constexpr std::string_view kConfigFileName = "Config.ini";

// Config.ini in `folder`. When no file of that exact name is there but one
// differing only in letter case is, that one; otherwise the exact name
// (which then does not exist).
std::filesystem::path config_path_in(const std::filesystem::path& folder);

// The configured text as a path, backslashes turned into separators.
std::filesystem::path native_path(std::string_view text);

// True for a regular file (or a link to one); a folder, a device or a pipe
// of that name is not a picture file.
bool file_exists(const std::filesystem::path& path);

// The configured text as a path in `base` (the folder Config.ini is read
// from): a relative name is joined to it, an absolute one stays as it is.
std::filesystem::path path_in(const std::filesystem::path& base, std::string_view text);

// The existing file that the configured text names, relative to `base`,
// found as described above, or nullopt.
std::optional<std::filesystem::path> resolve_existing_file(const std::filesystem::path& base,
                                                           std::string_view path_text);

// The existing folder that the configured text names, relative to `base`,
// found the same way, or nullopt.
std::optional<std::filesystem::path> resolve_existing_folder(const std::filesystem::path& base,
                                                             std::string_view folder_text);

// Where the file that the configured text names lies or would appear: the
// deepest folder on its way that exists (found as above) and the name that
// matters in it, the file's own when its folder exists, else that of the
// next folder down. Whatever makes, replaces or removes the file, or a
// folder on its way, changes an entry of that name there.
struct PathAnchor {
    std::filesystem::path folder;
    std::filesystem::path name;
    bool is_file = false;  // the name is the file's own
};
std::optional<PathAnchor> anchor_of(const std::filesystem::path& base, std::string_view path_text);

// A folder value (ending in a backslash) joined with a file name, as the
// loaders join them, then resolved.
std::optional<std::filesystem::path> resolve_existing_file(const std::filesystem::path& base,
                                                           std::string_view folder_text,
                                                           std::string_view file_text);

}  // namespace tamarind::skin
