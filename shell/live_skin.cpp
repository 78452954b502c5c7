/*
 * Reloads the face, then the manual, from one reading of Config.ini when the watch calls. The
 * manual is tried only after the face has loaded, so one reload names at most one problem, the
 * first met.
 */
#include "shell/live_skin.h"

#include <QString>

#include <iostream>
#include <optional>
#include <string>

#include "shell/manual_form.h"
#include "window/main_window.h"

namespace tamarind::shell {

// m_watch is the last member: built after what reload() uses, and destroyed before it. It takes
// the path from m_config_file, as the parameter has been moved from.
LiveSkin::LiveSkin(window::MainWindow& window, ManualForm& manual,
                   std::filesystem::path config_file, SkinReport& report)
    : m_window(window),
      m_manual(manual),
      m_config_file(std::move(config_file)),
      m_report(report),
      m_watch(m_config_file, [this] { reload(); }) {}

void LiveSkin::reload() {
    // Read once for the face and the manual.
    const skin::Result<skin::SkinConfig> config = skin::read_skin_config(m_config_file);
    const skin::LayoutOutcome outcome = m_window.reload_skin(config);
    m_report.report();
    struct Problem {
        const char* notice;  // before the message
        const char* line;    // on standard error, before the message
        std::string message;
    };
    std::optional<Problem> problem;
    if (outcome.status != skin::LayoutOutcome::Status::Done) {
        problem = Problem{"Skin not reloaded: ", "skin not reloaded, the last good face stays: ",
                          outcome.message};
    } else if (auto error = m_manual.reload_pages(m_config_file, config->manual)) {
        problem = Problem{
            "Manual not reloaded: ", "manual not reloaded, its last good pages stay: ", *error};
    }
    if (!problem) {
        // Without an earlier failure shown from here, a good reload leaves the window's notice
        // alone.
        if (m_problem_shown) m_window.hide_notice();
        m_problem_shown = false;
        return;
    }
    // After the findings, which name the line.
    m_report.wait();
    std::cerr << "tamarind: " << problem->line << problem->message << '\n';
    // While the window is hidden the problem goes to standard error alone, and m_problem_shown
    // keeps its value.
    if (m_window.isVisible()) {
        m_window.keep_notice(QString::fromUtf8(problem->notice) +
                             QString::fromStdString(problem->message));
        m_problem_shown = true;
    }
}

}  // namespace tamarind::shell
