#pragma once

// The program's own options, told apart from everything else on the
// command line: --help, --version, --skin FOLDER (or --skin=FOLDER), which
// reads Config.ini, and every file it names without a folder, from FOLDER
// in place of the program's own folder, --watch, which lays the skin out
// again whenever one of its files changes, --record FILE and --replay FILE
// (or --record=FILE, --replay=FILE), --check-skin [FOLDER] (or
// --check-skin=FOLDER), which checks a skin and opens no window.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamarind::shell {

struct ProgramOptions {
    bool help = false;
    bool version = false;
    bool watch = false;
    std::optional<std::filesystem::path> skin_folder;  // the last --skin given
    std::optional<std::filesystem::path> record_file;  // the last --record given
    std::optional<std::filesystem::path> replay_file;  // the last --replay given
    bool check_skin = false;
    // Its FOLDER, when one followed it (a word not starting with '-').
    std::optional<std::filesystem::path> check_skin_folder;
    std::vector<std::string> others;  // the rest, in order: Qt's options, or mistakes
    std::string error;                // an option with nothing after it; --record with --replay
};

ProgramOptions parse_options(const std::vector<std::string_view>& args);

// What the program says, and then ends, when FOLDER of --skin holds no
// Config.ini it can read.
std::string skin_folder_message(const std::filesystem::path& folder);

}  // namespace tamarind::shell
