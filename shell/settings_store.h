#pragma once

// The per-user settings store: twelve values, each kept as text, each written
// to disk the moment it changes. Several running instances may share it;
// none of them loses what another has written. Nothing is cached: every
// read looks at what is stored.

#include <array>
#include <cstdint>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/settings_location.h"

namespace tamarind::shell {

class ErrorMessageBox;

enum class SettingKind : std::uint8_t { Integer, Boolean };

struct SettingDefinition {
    std::string_view name;
    SettingKind kind;
    int default_value;  // booleans: 1 true, 0 false
};

inline constexpr std::string_view kFullscreenMode = "FullscreenMode";
inline constexpr std::string_view kSoundMode = "SoundMode";
inline constexpr std::string_view kSplashScreen = "SplashScreen";
inline constexpr std::string_view kHiScore1 = "HiScore1";
inline constexpr std::string_view kHiScore2 = "HiScore2";
inline constexpr std::string_view kMuted = "Muted";
inline constexpr std::string_view kZoom = "Zoom";

// Every value the program keeps; no other is read or written.
inline constexpr std::array<SettingDefinition, 12> kSettings{{
    {kFullscreenMode, SettingKind::Boolean, 1},
    {kSoundMode, SettingKind::Integer, -1},
    {kSplashScreen, SettingKind::Boolean, 1},
    {"Key1", SettingKind::Integer, 2},
    {"Key2", SettingKind::Integer, 3},
    {"Key3", SettingKind::Integer, 4},
    {"Key4", SettingKind::Integer, 39},
    {"Key5", SettingKind::Integer, 40},
    {kHiScore1, SettingKind::Integer, 0},
    {kHiScore2, SettingKind::Integer, 0},
    {kMuted, SettingKind::Boolean, 0},  // the sound effects muted with F7
    {kZoom, SettingKind::Integer, 1},   // 1..4 times, 0 "fit" (F5, F6); anything else 1
}};

// The text form of an integer value: decimal, '-' when negative.
std::string format_integer(int value);

// The integer a stored text stands for: an optional '-' and decimal digits,
// nothing else (no '+', no blanks), within 32 bits. Anything else is no
// integer at all.
std::optional<int> parse_integer(std::string_view text);

struct SettingValue {
    std::string_view name;
    int value;
};

class SettingsStore {
public:
    // Opens the current user's store (see settings_location.h), creating
    // its folder. A store that cannot be created is reported ("Failed to
    // create key %s"); it then reads as empty and every write is reported
    // as failed. Failures after the first of their kind go to `log` only.
    explicit SettingsStore(ErrorMessageBox& messages, std::ostream& log = std::cerr);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The stored integer, or `def` when the value is missing, is not text
    // or is not a decimal integer. Always what is stored at that moment,
    // other instances' writes included; takes no lock.
    int read_integer(std::string_view name, int def);
    // Stores the decimal text; on disk when this returns. A failure is
    // reported as "Failed to set data for '<name>'" and leaves nothing
    // pending: the next read gives what the disk holds.
    void write_integer(std::string_view name, int value);
    // Several values in one write, or none when each already holds its
    // text. A failure is reported once, naming the first value.
    void write_integers(std::span<const SettingValue> values);

    // Read as an integer with default 1 or 0; true when not 0.
    bool read_boolean(std::string_view name, bool def);
    // Stores "1" or "0".
    void write_boolean(std::string_view name, bool value);

    // Stores a high score unless the stored one is already as high: another
    // instance may have stored a better score since this one read it.
    // Returns the value stored afterwards.
    // A failure is shown through `messages`, or the store's own box.
    int write_high_score(std::string_view name, int value, ErrorMessageBox& messages);
    int write_high_score(std::string_view name, int value) {
        return write_high_score(name, value, m_messages);
    }

    // Where the values live: the settings file, or the registry key.
    const std::string& location() const { return m_location.name(); }

private:
    void report_write_failure(std::string_view name, const StoreProblem& why,
                              ErrorMessageBox& messages);
    void report(const std::string& message, const StoreProblem& why, ErrorMessageBox& messages);

    ErrorMessageBox& m_messages;
    std::ostream& m_log;
    SettingsLocation m_location;
    std::vector<StoreProblem> m_shown;  // the problems a message box has shown
};

}  // namespace tamarind::shell
