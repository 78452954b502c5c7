#pragma once

// --watch: the skin laid out again a moment after its maker saves one of
// its files, the device running on. A reload that fails keeps the last good
// face, names the problem in a notice over it until a later reload loads,
// and prints it on standard error; nothing of it ends the program.

#include <filesystem>

#include "skin/skin_watch.h"

namespace tamarind::window {
class MainWindow;
}

namespace tamarind::shell {

class LiveSkin final {
public:
    // `config_file` is the Config.ini `window` was laid out from.
    LiveSkin(window::MainWindow& window, std::filesystem::path config_file);

private:
    void reload();

    window::MainWindow& m_window;
    const std::filesystem::path m_config_file;
    bool m_problem_shown = false;  // the notice names the last failure
    skin::SkinWatch m_watch;
};

}  // namespace tamarind::shell
