#pragma once

// Names the program presents itself with.

namespace tamarind::shell {

// The task bar's text and the title of the program's message boxes.
inline constexpr char kApplicationTitle[] = "Tamarind";
// The title of the sound start-up's failure message.
inline constexpr char kErrorTitle[] = "Error";
// Matches the desktop entry, so that a Wayland compositor finds the icon.
inline constexpr char kDesktopFileName[] = "org.tamarind.Tamarind";

inline constexpr char kSoundFolderMessage[] =
    "Sound folder unproperly installed. Please reinstall the game.";

}  // namespace tamarind::shell
