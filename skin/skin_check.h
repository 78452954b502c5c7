#pragma once

// The skin checker: reads a skin folder the way the program loads it (the
// same reader, defaults, integer conversion, path lookup and decoders) and
// names every mistake it finds at once, where the program itself shows a
// red square, leaves an element out or stops at the first bad picture.
// Needs no window: the pictures go through QImageReader alone.

#include <filesystem>
#include <string_view>
#include <vector>

#include "skin/skin_findings.h"

namespace tamarind::skin {

// Fullscreen offsets are checked against a screen of this size.
inline constexpr int kCheckScreenWidth = 1920;
inline constexpr int kCheckScreenHeight = 1080;

struct SkinCheckRequest {
    // The folder Config.ini is read from.
    std::filesystem::path config_folder;
    // The program's own folder, whose sounds play where the skin has none;
    // empty, or the same as config_folder: no other folder.
    std::filesystem::path program_folder;
    // The sound files as the sound layer names them ("Sound/Gameover.wav"),
    // the first the one the program cannot start without.
    std::vector<std::string_view> sound_files;
};

// Config.ini's findings in the order of its lines, then those of files
// it does not name.
Findings check_skin(const SkinCheckRequest& request);

}  // namespace tamarind::skin
