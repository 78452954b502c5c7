/*
 * Runs the skin checker with the program's own sound list, either once with an exit status or in
 * the background on standard error. Both ways go through check_program_skin(). SkinReport holds
 * the running check in m_pending, which report() and the destructor wait for first.
 */
#include "shell/skin_report.h"

#include <iostream>
#include <utility>

#include "skin/skin_check.h"
#include "sound/effects.h"

namespace tamarind::shell {

skin::Findings check_program_skin(const std::filesystem::path& config_folder,
                                  const std::filesystem::path& program_folder) {
    skin::SkinCheckRequest request{config_folder, program_folder, {}};
    request.sound_files.assign(sound::kSampleFiles.begin(), sound::kSampleFiles.end());
    return skin::check_skin(request);
}

int run_skin_check(const std::filesystem::path& config_folder,
                   const std::filesystem::path& program_folder, std::ostream& out,
                   std::ostream& err) {
    const skin::Findings findings = check_program_skin(config_folder, program_folder);
    skin::print_findings(findings, out);
    err << "tamarind: skin in " << skin::shown_path(config_folder) << ": "
        << skin::summary_of(findings) << '\n';
    return skin::has_error(findings) ? 1 : 0;
}

SkinReport::SkinReport(std::filesystem::path config_folder, std::filesystem::path program_folder)
    : m_config_folder(std::move(config_folder)), m_program_folder(std::move(program_folder)) {}

SkinReport::~SkinReport() {
    wait();
}

// Before the first report() the future has no state, and waiting on it then would be undefined,
// hence valid().
void SkinReport::wait() {
    if (m_pending.valid()) m_pending.wait();
}

void SkinReport::report() {
    wait();
    // The folders are copied into the lambda, so the thread reads no member of this object.
    m_pending = std::async(std::launch::async, [folder = m_config_folder, own = m_program_folder] {
        skin::print_findings(check_program_skin(folder, own), std::cerr);
    });
}

}  // namespace tamarind::shell
