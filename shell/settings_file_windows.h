#pragma once

// The settings as a text file on Windows: the portable copy's
// Tamarind50.ini beside the program. The same text as the settings file on
// Linux, under the same rules (settings_file.h): only a regular file in
// UTF-8 of at most kMaxSettingsFileSize is read or replaced, and a write
// replaces the file whole (a new file moved over it), so that readers take
// no lock. The caller holds the writers' lock around update().

#include <filesystem>
#include <functional>
#include <optional>

#include "shell/settings_location.h"

namespace tamarind::shell::windows_file {

// Checks that the folder is there; a missing file is no problem.
std::optional<StoreProblem> create(const std::filesystem::path& file);

void look(const std::filesystem::path& file,
          const std::function<void(const SettingsLocation::Lookup&)>& see);

std::optional<StoreProblem> update(const std::filesystem::path& file,
                                   const SettingsLocation::Decide& decide);

// Removes the new files of writes that never reached their move.
void remove_leftovers(const std::filesystem::path& file);

}  // namespace tamarind::shell::windows_file
