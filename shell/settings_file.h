#pragma once

// What the settings files of both systems share (the Linux file and a
// Windows portable copy's Tamarind50.ini): reading one under the store's
// rules, what a write puts in its place, and the names of its whole-file
// replacements while they are written.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/settings_location.h"

namespace tamarind::shell {

struct SettingsFileContents {
    bool exists = false;
    unsigned mode = 0;  // the permission bits, where the system has them
    std::string text;   // empty too when the file is not ours to read
    // Why the file is not ours to read or replace; it then reads as empty
    // and every write to it fails.
    std::optional<StoreProblem> problem;
};

// A regular file's contents, bounded; nothing but a problem for anything
// else at the path (a FIFO, a device, a folder), for a file over
// kMaxSettingsFileSize and for one in another encoding: what the store
// cannot read, it must not replace, or a write would drop every value it
// holds. `shown` is the path as messages name it.
SettingsFileContents read_settings_file(const std::filesystem::path& path,
                                        const std::string& shown);

// What a write decided by `decide` puts in place of `now`: the new text;
// nothing when nothing changes; or the problem that forbids it.
struct NextSettingsText {
    std::optional<std::string> text;
    std::optional<StoreProblem> problem;
};
NextSettingsText next_settings_text(const SettingsFileContents& now, const std::string& shown,
                                    const SettingsLocation::Decide& decide);

// "<name>.tmp-XXXXXX": the suffix of a new file while it is written, ".tmp-"
// and six random letters or digits. The marker keeps the clean-up at start
// from taking a user's own file beside the settings for one
// ("Tamarind50.conf.backup" has six letters too).
std::string temporary_suffix();

// Whether `file_name` is one of those of the settings file `settings_name`.
bool is_temporary_name(std::string_view file_name, std::string_view settings_name);

}  // namespace tamarind::shell
