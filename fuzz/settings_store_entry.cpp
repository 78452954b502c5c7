#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/entries.h"
#include "fuzz/scratch.h"
#include "shell/message_box.h"
#include "shell/settings_store.h"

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

}  // namespace

void settings_store(Input input) {
    const std::string_view text = as_text(input);
    if (shell::parse_integer(text)) {
        require(decimal_text(text), "only an optional '-' and digits are an integer");
    }

    // A location of its own for each input: files are then told apart by
    // their names alone, whatever their sizes and times.
    const std::filesystem::path home = fresh_scratch_folder();
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    write_file(home / shell::kOrganisation / (std::string(shell::kApplication) + ".conf"), input);
    {
        QuietBox box;
        shell::SettingsStore store(box);
        for (const shell::SettingDefinition& setting : shell::kSettings) {
            if (setting.kind == shell::SettingKind::Boolean) {
                (void)store.read_boolean(setting.name, setting.default_value != 0);
            } else {
                (void)store.read_integer(setting.name, setting.default_value);
            }
        }
        // The store edits the file in place: what it wrote must read back,
        // and what else the file held must read as before.
        const int other = store.read_integer("Key2", -7);
        store.write_integer("Key1", 12345);
        require(store.read_integer("Key1", 0) == 12345, "a written value reads back");
        require(
            input.size() > shell::kMaxSettingsFileSize || store.read_integer("Key2", -7) == other,
            "a write leaves the other values as they were");
    }
    std::filesystem::remove_all(home);
}

}  // namespace tamarind::fuzz
