#pragma once

// The skin checker as the program runs it: with its own sounds to fall
// back on, for --check-skin, and on standard error at every load of the
// skin (start, display-mode switch, reload), so that a skin maker who
// starts the program from a terminal reads what is wrong.

#include <filesystem>
#include <future>
#include <iosfwd>

#include "skin/skin_findings.h"

namespace tamarind::shell {

// The findings of the skin in `config_folder`; `program_folder` is the
// program's own, whose sounds play where the skin has none.
skin::Findings check_program_skin(const std::filesystem::path& config_folder,
                                  const std::filesystem::path& program_folder);

// --check-skin: every finding on `out`, one a line, and a summary on
// `err`; the exit status: 1 when there is an error, else 0.
int run_skin_check(const std::filesystem::path& config_folder,
                   const std::filesystem::path& program_folder, std::ostream& out,
                   std::ostream& err);

// Checks the skin on a thread of its own after each load, so that the
// pictures decoded twice never delay the face, and prints the findings
// on standard error. One check at a time: a new load waits for the last.
class SkinReport {
public:
    SkinReport(std::filesystem::path config_folder, std::filesystem::path program_folder);
    ~SkinReport();  // waits for the check under way
    SkinReport(const SkinReport&) = delete;
    SkinReport& operator=(const SkinReport&) = delete;

    void report();
    // Until the check under way has printed its findings.
    void wait();

private:
    std::filesystem::path m_config_folder;
    std::filesystem::path m_program_folder;
    std::future<void> m_pending;
};

}  // namespace tamarind::shell
