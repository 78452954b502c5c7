#include "shell/command_line.h"

namespace tamarind::shell {

ProgramOptions parse_options(const std::vector<std::string_view>& args) {
    constexpr std::string_view kSkin = "--skin";
    ProgramOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == kSkin) {
            if (i + 1 == args.size() || args[i + 1].empty()) {
                options.error = "--skin needs a folder";
                ++i;
            } else {
                options.skin_folder = std::filesystem::path(args[++i]);
            }
        } else if (arg.starts_with("--skin=")) {
            const std::string_view folder = arg.substr(kSkin.size() + 1);
            if (folder.empty()) {
                options.error = "--skin needs a folder";
            } else {
                options.skin_folder = std::filesystem::path(folder);
            }
        } else {
            options.others.emplace_back(arg);
        }
    }
    return options;
}

std::string skin_folder_message(const std::filesystem::path& folder) {
    return "Configuration file (Config.ini) not found in " + folder.string() + ".";
}

}  // namespace tamarind::shell
