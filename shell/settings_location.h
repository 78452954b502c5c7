#pragma once

// Where the settings live and how they are read and replaced, without any
// cache: a read looks at what is stored now, a change is stored at once or
// not at all.
//
// On Linux and other Unix systems: the file
// $XDG_CONFIG_HOME/Corvenna/Tamarind50.conf (default ~/.config, see
// home_folder.h), read and
// written by the program itself. Only a regular file is read or replaced
// (a symbolic link to one is followed and stays a link); a file larger than
// kMaxSettingsFileSize, or in another encoding than UTF-8 (UTF-16), reads
// as empty and is never replaced, and no write makes the file larger than
// that: every value on disk is one a read sees. A write replaces the file
// whole (a new file renamed over it), so readers take no lock; writers lock the
// file "Tamarind50.conf.guard" beside it and wait at most kWriteLockWait
// for another instance. On Windows: the registry key
// HKEY_CURRENT_USER\Software\Corvenna\Tamarind50 through QSettings; or,
// for a portable copy (a file "portable.txt" beside the program), the file
// Tamarind50.ini beside the program, with the text and the rules of the
// Linux file, and nothing in the registry.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/settings_text.h"

namespace tamarind::shell {

inline constexpr char kOrganisation[] = "Corvenna";
inline constexpr char kApplication[] = "Tamarind50";

// Ten short values take a few hundred bytes.
inline constexpr std::size_t kMaxSettingsFileSize = std::size_t{1} << 20;
// A write takes a few milliseconds; an instance that holds the lock this
// long is stopped or stuck.
inline constexpr std::chrono::milliseconds kWriteLockWait{1000};

// Why an operation failed: what it failed on and why, for example
// "/home/u/.config/Corvenna/Tamarind50.conf: not a regular file".
using StoreProblem = std::string;

class SettingsLocation {
public:
    // The current user's location; touches nothing yet.
    SettingsLocation();

    // The settings file, or the registry key. Empty when the user has no
    // home folder: then nothing is stored, and reads find nothing.
    const std::string& name() const { return m_name; }

    // Creates the folder (or the key) if it is missing.
    std::optional<StoreProblem> create() const;

    // The text stored for a value: nothing when it is missing, is not text,
    // or the store cannot be read.
    using Lookup = std::function<std::optional<std::string>(std::string_view value_name)>;
    // Decides what to store, given what is stored now; an empty list
    // stores nothing.
    using Decide = std::function<std::vector<SettingText>(const Lookup& stored_now)>;

    // Without any lock: `see` looks at one moment of the store.
    void look(const std::function<void(const Lookup&)>& see) const;

    std::optional<std::string> stored(std::string_view value_name) const {
        std::optional<std::string> text;
        look([&](const Lookup& stored_now) { text = stored_now(value_name); });
        return text;
    }

    // Under the writers' lock: no other instance writes between `decide`
    // reading the store and what it decided reaching the disk.
    std::optional<StoreProblem> update(const Decide& decide) const;

    // Removes what a writer killed mid-write left behind; skipped while
    // another instance is writing.
    void remove_leftovers() const;

private:
    std::string m_name;
#ifdef _WIN32
    std::filesystem::path m_portable_file;  // empty: the registry
#endif
};

#ifdef _WIN32
// Whose presence beside the program makes a copy portable.
inline constexpr char kPortableMarker[] = "portable.txt";
#endif

}  // namespace tamarind::shell
