#include <array>
#include <cstdlib>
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
    void show_error(const std::string&) override {}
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

}  // namespace

void settings_store(Input input) {
    const std::string_view file = as_text(input);
    if (shell::parse_integer(file)) {
        require(decimal_text(file), "only an optional '-' and digits are an integer");
    }

    // The text as the store edits it: the values written read back, every
    // other one reads as before.
    const std::string edited = shell::with_texts(file, kWrites);
    for (const shell::SettingDefinition& setting : shell::kSettings) {
        const std::optional<std::string> written = written_text(setting.name);
        require(shell::stored_text(edited, setting.name) ==
                    (written ? written : shell::stored_text(file, setting.name)),
                "a write changes the values written and no other");
    }

    // The file on disk through the store, as the program reads it at start
    // and writes a value.
    std::filesystem::remove_all(config_home());
    write_file(config_home() / shell::kOrganisation / (std::string(shell::kApplication) + ".conf"),
               input);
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
    require(store.read_integer("Key1", 0) == 12345, "a written value reads back");
    require(input.size() > shell::kMaxSettingsFileSize || store.read_integer("Key2", -7) == other,
            "a write leaves the other values as they were");
}

}  // namespace tamarind::fuzz
