#pragma once

// The thirteen entries of the main window's command menu, in menu order.
// One table builds both the right-click context menu and the fullscreen
// game menu, so the two never drift apart. The window reads it; the shell
// supplies the handlers and keeps the check marks.

#include <Qt>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

namespace tamarind::window {

enum class Command : std::uint8_t {
    About,
    Readme,
    Whatsnew,
    Manual,
    Separator1,
    Config,
    Keys,
    HiScore,
    Separator2,
    Fullscreen,
    SplashScreen,
    Separator3,
    Exit,
};

inline constexpr std::string_view kSeparatorCaption = "-";

struct CommandEntry {
    Command id;
    std::string_view name;     // the component's name, pm_1_about ...
    std::string_view caption;  // as shown; "-" for a separator
    Qt::Key shortcut;          // Qt::Key_unknown for none
    bool checkable;
    bool is_default;  // shown in bold
    bool checked = false;
    std::function<void()> handler;  // the command; empty for a separator

    bool separator() const { return caption == kSeparatorCaption; }
};

class CommandTable {
public:
    static constexpr std::size_t kSize = 13;

    CommandTable()
        : m_entries{{
              entry_of(Command::About, "pm_1_about", "About...", Qt::Key_F1, false, true),
              entry_of(Command::Readme, "pm_2_readme", "View 'Readme.txt'", Qt::Key_F2, false,
                       false),
              entry_of(Command::Whatsnew, "pm_3_whatsnew", "View 'Whatsnew.txt'", Qt::Key_F3, false,
                       false),
              entry_of(Command::Manual, "pm_4_manual", "View manual", Qt::Key_F4, false, false),
              entry_of(Command::Separator1, "pm_5_n1", kSeparatorCaption, Qt::Key_unknown, false,
                       false),
              entry_of(Command::Config, "pm_6_config", "Edit configuration file", Qt::Key_unknown,
                       false, false),
              entry_of(Command::Keys, "pm_7_keys", "Key settings", Qt::Key_unknown, false, false),
              entry_of(Command::HiScore, "pm_8_hiscore", "Reset Hiscores", Qt::Key_unknown, false,
                       false),
              entry_of(Command::Separator2, "pm_9_n2", kSeparatorCaption, Qt::Key_unknown, false,
                       false),
              entry_of(Command::Fullscreen, "pm_10_fullscreen", "Display in fullscreen mode",
                       Qt::Key_F12, true, false),
              entry_of(Command::SplashScreen, "pm_11_splashscreen",
                       "Display splash screen at startup", Qt::Key_unknown, true, false),
              entry_of(Command::Separator3, "pm_13_n3", kSeparatorCaption, Qt::Key_unknown, false,
                       false),
              entry_of(Command::Exit, "pm_14_exit", "Exit", Qt::Key_Escape, false, false),
          }} {}

    const std::array<CommandEntry, kSize>& entries() const { return m_entries; }

    CommandEntry& entry(Command c) { return m_entries[static_cast<std::size_t>(c)]; }
    const CommandEntry& entry(Command c) const { return m_entries[static_cast<std::size_t>(c)]; }

    bool checked(Command c) const { return entry(c).checked; }
    void set_checked(Command c, bool on) { entry(c).checked = on; }
    void set_handler(Command c, std::function<void()> handler) {
        entry(c).handler = std::move(handler);
    }

    // The entry whose shortcut is `key`, or nullptr.
    const CommandEntry* for_shortcut(int key) const {
        for (const CommandEntry& e : m_entries) {
            if (e.shortcut != Qt::Key_unknown && e.shortcut == key) return &e;
        }
        return nullptr;
    }

    // Runs the entry's command. A copy runs, so a command may replace
    // handlers or close the menu that called it.
    void run(Command c) const {
        const std::function<void()> handler = entry(c).handler;
        if (handler) handler();
    }

private:
    static CommandEntry entry_of(Command id, std::string_view name, std::string_view caption,
                                 Qt::Key shortcut, bool checkable, bool is_default) {
        CommandEntry e{id, name, caption, shortcut, checkable, is_default, false, {}};
        return e;
    }

    std::array<CommandEntry, kSize> m_entries;
};

}  // namespace tamarind::window
