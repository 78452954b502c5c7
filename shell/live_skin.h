#pragma once

// --watch: the skin laid out again, and the manual's pages loaded again, a
// moment after its maker saves one of its files, the device running on.
// After each reload the skin checker's findings go to standard error. A
// reload that fails keeps the last good face (or pages) and names what
// stopped it in a notice over the face, until a later reload loads, and on
// standard error; nothing of it ends the program.

#include <filesystem>

#include "shell/skin_report.h"
#include "skin/skin_watch.h"

namespace tamarind::window {
class MainWindow;
}

namespace tamarind::shell {
class ManualForm;
}

namespace tamarind::shell {

class LiveSkin final {
public:
    // `config_file` is the Config.ini `window` was laid out from and
    // `manual` loaded from; `report` prints the checker's findings of each
    // load. The references must outlive this object.
    LiveSkin(window::MainWindow& window, ManualForm& manual, std::filesystem::path config_file,
             SkinReport& report);

private:
    void reload();

    window::MainWindow& m_window;
    ManualForm& m_manual;
    const std::filesystem::path m_config_file;
    bool m_problem_shown = false;  // the notice names the last failure
    SkinReport& m_report;
    skin::SkinWatch m_watch;
};

}  // namespace tamarind::shell
