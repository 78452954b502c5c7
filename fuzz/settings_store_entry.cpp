#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "fuzz/entries.h"
#include "fuzz/scratch.h"
#include "shell/message_box.h"
#include "shell/settings_store.h"
#include "shell/settings_text.h"

namespace tamarind::fuzz {

namespace {

class QuietBox final : public shell::ErrorMessageBox {
public:
    void show_error(const std::string&) override { shown = true; }
    bool shown = false;
};

bool decimal_text(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Two values as a write stores them, whatever the file held.
const std::array<shell::SettingText, 2> kWrites{{{"Key1", "-5"}, {shell::kHiScore2, "2147483647"}}};

std::optional<std::string> written_text(std::string_view name) {
    for (const shell::SettingText& write : kWrites) {
        if (write.name == name) return write.text;
    }
    return std::nullopt;
}

// The store's folder, the same for every input: the store keeps nothing
// between operations. (Each setenv would keep its old text for good.)
const std::filesystem::path& config_home() {
    static const std::filesystem::path home = [] {
        const std::filesystem::path folder = fresh_scratch_folder();
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        return folder;
    }();
    return home;
}

// The file an input stands for: the input itself, or, for one that starts
// with the byte 1, the rest after its second byte K, behind a comment that
// makes the file end K bytes below the store's limit, where a write can
// take it over. Inputs of a few kilobytes thus reach the limit.
std::string file_of(std::string_view input) {
    if (input.size() < 2 || input[0] != '\x01') return std::string(input);
    const auto below = static_cast<unsigned char>(input[1]);
    const std::string_view rest = input.substr(2);
    const std::size_t fill = shell::kMaxSettingsFileSize - below - rest.size() - 2;
    return ';' + std::string(fill, 'x') + '\n' + std::string(rest);
}

std::string disk_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void settings_store(Input input) {
    const std::string_view text = as_text(input);
    if (shell::parse_integer(text)) {
        require(decimal_text(text), "only an optional '-' and digits are an integer");
    }

    // The text as the store edits it: the values written read back, every
    // other one reads as before. (The input as it is: a padding comment
    // would change nothing here but the time taken.)
    const std::string edited = shell::with_texts(text, kWrites);
    for (const shell::SettingDefinition& setting : shell::kSettings) {
        const std::optional<std::string> written = written_text(setting.name);
        require(shell::stored_text(edited, setting.name) ==
                    (written ? written : shell::stored_text(text, setting.name)),
                "a write changes the values written and no other");
    }

    // The file on disk through the store, as the program reads it at start
    // and writes a value.
    const std::string contents = file_of(text);
    const std::string_view file = contents;
    std::filesystem::remove_all(config_home());
    const std::filesystem::path path =
        config_home() / shell::kOrganisation / (std::string(shell::kApplication) + ".conf");
    write_file(path, {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
    QuietBox box;
    std::ostringstream log;
    shell::SettingsStore store(box, log);
    for (const shell::SettingDefinition& setting : shell::kSettings) {
        if (setting.kind == shell::SettingKind::Boolean) {
            (void)store.read_boolean(setting.name, setting.default_value != 0);
        } else {
            (void)store.read_integer(setting.name, setting.default_value);
        }
    }
    const int other = store.read_integer("Key2", -7);
    store.write_integer("Key1", 12345);
    if (box.shown) {
        require(disk_file(path) == file, "a refused write changes nothing");
        return;
    }
    require(disk_file(path).size() <= shell::kMaxSettingsFileSize,
            "the store writes no file larger than it reads");
    require(store.read_integer("Key1", 0) == 12345, "a written value reads back");
    require(store.read_integer("Key2", -7) == other,
            "a write leaves the other values as they were");
}

}  // namespace tamarind::fuzz
