#include "shell/live_skin.h"

#include <QString>

#include <iostream>

#include "window/main_window.h"

namespace tamarind::shell {

LiveSkin::LiveSkin(window::MainWindow& window, std::filesystem::path config_file,
                   SkinReport& report)
    : m_window(window),
      m_config_file(std::move(config_file)),
      m_report(report),
      m_watch(m_config_file, [this] { reload(); }) {}

void LiveSkin::reload() {
    const skin::LayoutOutcome outcome = m_window.reload_skin();
    m_report.report();
    if (outcome.status == skin::LayoutOutcome::Status::Done) {
        if (m_problem_shown) m_window.hide_notice();
        m_problem_shown = false;
        return;
    }
    // After the findings, which name the line.
    m_report.wait();
    std::cerr << "tamarind: skin not reloaded, the last good face stays: " << outcome.message
              << '\n';
    if (m_window.isVisible()) {
        m_window.keep_notice(QStringLiteral("Skin not reloaded: ") +
                             QString::fromStdString(outcome.message));
        m_problem_shown = true;
    }
}

}  // namespace tamarind::shell
