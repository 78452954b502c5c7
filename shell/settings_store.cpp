#include "shell/settings_store.h"

#include <algorithm>
#include <charconv>

#include "shell/home_folder.h"
#include "shell/message_box.h"

namespace tamarind::shell {

std::string format_integer(int value) {
    return std::to_string(value);
}

std::optional<int> parse_integer(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

SettingsStore::SettingsStore(ErrorMessageBox& messages, std::ostream& log)
    : m_messages(messages), m_log(log) {
    if (m_location.name().empty()) {
        m_log << kNoHomeMessage << '\n' << std::flush;
        return;
    }
    if (const auto problem = m_location.create()) {
        report("Failed to create key " + m_location.name(), *problem, m_messages);
        return;
    }
    m_location.remove_leftovers();
}

void SettingsStore::report(const std::string& message, const StoreProblem& why,
                           ErrorMessageBox& messages) {
    // A read-only or full disk fails every write the same way: one box says
    // so, the rest of the run only logs it, until something new goes wrong.
    if (std::find(m_shown.begin(), m_shown.end(), why) != m_shown.end()) {
        m_log << message << " (" << why << ")\n" << std::flush;
        return;
    }
    m_shown.push_back(why);
    messages.show_error(message + "\n" + why);
}

void SettingsStore::report_write_failure(std::string_view name, const StoreProblem& why,
                                         ErrorMessageBox& messages) {
    report("Failed to set data for '" + std::string(name) + "'", why, messages);
}

int SettingsStore::read_integer(std::string_view name, int def) {
    const std::optional<std::string> text = m_location.stored(name);
    return text ? parse_integer(*text).value_or(def) : def;
}

void SettingsStore::write_integer(std::string_view name, int value) {
    const SettingValue one{name, value};
    write_integers({&one, 1});
}

void SettingsStore::write_integers(std::span<const SettingValue> values) {
    std::vector<SettingText> wanted;
    for (const SettingValue& v : values) wanted.push_back({v.name, format_integer(v.value)});
    const auto changes = [&wanted](const SettingsLocation::Lookup& stored_now) {
        std::vector<SettingText> differing;
        for (const SettingText& w : wanted) {
            if (stored_now(w.name) != w.text) differing.push_back(w);
        }
        return differing;
    };
    // Texts already stored as they would be written cost no write and no
    // lock: every start writes the five key bindings back, mostly unchanged.
    bool stored_already = true;
    m_location.look([&](const SettingsLocation::Lookup& stored_now) {
        stored_already = changes(stored_now).empty();
    });
    if (stored_already) return;
    // One write fails once: its first value is the one named, as a write
    // value by value would have stopped there.
    if (const auto problem = m_location.update(changes)) {
        report_write_failure(values.front().name, *problem, m_messages);
    }
}

bool SettingsStore::read_boolean(std::string_view name, bool def) {
    return read_integer(name, def ? 1 : 0) != 0;
}

void SettingsStore::write_boolean(std::string_view name, bool value) {
    write_integer(name, value ? 1 : 0);
}

int SettingsStore::write_high_score(std::string_view name, int value, ErrorMessageBox& messages) {
    std::optional<int> stored;
    // The comparison and the write happen under one lock, so no other
    // instance can store a better score in between.
    const auto problem = m_location.update([&](const SettingsLocation::Lookup& stored_now) {
        const std::optional<std::string> text = stored_now(name);
        stored = text ? parse_integer(*text) : std::nullopt;
        if (stored && *stored >= value) return std::vector<SettingText>{};
        return std::vector<SettingText>{{name, format_integer(value)}};
    });
    if (problem) {
        report_write_failure(name, *problem, messages);
        return read_integer(name, 0);
    }
    return stored && *stored >= value ? *stored : value;
}

}  // namespace tamarind::shell
