/*
 * Sorts the words of the command line into a ProgramOptions in one pass from left to right. Plain
 * flags are tried first, then the table of options that need a value; a word neither takes goes to
 * the others. A mistake does not stop the pass: it leaves its message in the error field, where a
 * later one replaces it.
 */
#include "shell/command_line.h"

#include <array>

#include "files/path_text.h"

namespace tamarind::shell {

namespace {

struct ValueOption {
    std::string_view name;
    std::string_view needs;  // what its value is, for the message
    // A pointer to member, so one loop can fill whichever field the matched row names.
    std::optional<std::filesystem::path> ProgramOptions::*value;
};

constexpr std::array<ValueOption, 3> kValueOptions{{
    {"--skin", "a folder", &ProgramOptions::skin_folder},
    {"--record", "a file", &ProgramOptions::record_file},
    {"--replay", "a file", &ProgramOptions::replay_file},
}};

}  // namespace

ProgramOptions parse_options(const std::vector<std::string_view>& args) {
    ProgramOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        if (arg == "--check-skin" || arg.starts_with("--check-skin=")) {
            options.check_skin = true;
            if (arg == "--check-skin=") {
                options.error = "--check-skin= needs a folder";
            } else if (arg.size() > 13) {
                // The prefix with its '=' is 13 characters long, so "--check-skin=abc" gives
                // "abc".
                options.check_skin_folder = files::path_from_text(arg.substr(13));
            } else if (i + 1 < args.size() && !args[i + 1].empty() &&
                       !args[i + 1].starts_with('-')) {
                // The increment consumes the folder's word. A word starting with '-' is left for
                // the next turn, so "--check-skin --watch" sets both flags.
                options.check_skin_folder = files::path_from_text(args[++i]);
            }
            continue;
        }
        if (arg == "--watch") {
            options.watch = true;
            continue;
        }
        bool taken = false;
        for (const ValueOption& option : kValueOptions) {
            std::optional<std::string_view> value;
            if (arg == option.name) {
                // Unlike --check-skin, the next word is taken whatever it starts with: "--skin
                // --watch" names a folder "--watch".
                if (i + 1 < args.size()) value = args[++i];
            } else if (arg.starts_with(option.name) && arg.size() > option.name.size() &&
                       arg[option.name.size()] == '=') {
                // Requiring '=' right after the name keeps "--skinny" from passing as --skin; it
                // ends among the others.
                value = arg.substr(option.name.size() + 1);
            } else {
                continue;
            }
            taken = true;
            // Covers both an option that ends the line and an empty value, as in "--record=".
            if (!value || value->empty()) {
                options.error = std::string(option.name) + " needs " + std::string(option.needs);
            } else {
                options.*option.value = files::path_from_text(*value);
            }
        }
        if (!taken) options.others.emplace_back(arg);
    }
    // Tested after the loop, so the order of the two does not matter; an earlier message is kept.
    if (options.record_file && options.replay_file && options.error.empty()) {
        options.error = "--record and --replay cannot be used together";
    }
    return options;
}

std::string skin_folder_message(const std::filesystem::path& folder) {
    return "Configuration file (Config.ini) not found in " + files::shown_path(folder) + ".";
}

}  // namespace tamarind::shell
