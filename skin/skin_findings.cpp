/*
 * Turns findings into the text a skin maker reads. print_findings joins the lines that
 * format_finding builds, and that function leaves out the parts a finding lacks. has_error and
 * summary_of both rest on count_of, so they agree on what counts as an error. Nothing here keeps
 * state or changes the findings.
 */
#include "skin/skin_findings.h"

#include <algorithm>
#include <ostream>

#include "files/path_text.h"

namespace tamarind::skin {

namespace {

std::string_view severity_word(Severity severity) {
    switch (severity) {
        case Severity::Error:
            return "error";
        case Severity::Warning:
            return "warning";
        case Severity::Note:
            return "note";
    }
    // Reached only by a value outside the enumeration, which a cast could make.
    return "note";
}

// The plural is a bare "s", so the word must form it that way: 1 gives "1 error", 0 gives "0
// errors".
std::string counted(int n, std::string_view word) {
    return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

}  // namespace

std::string shown_path(const std::filesystem::path& path) {
    return files::shown_path(path);
}

std::string format_finding(const Finding& finding) {
    std::string out = shown_path(finding.file);
    if (finding.line > 0) out += ":" + std::to_string(finding.line);
    out += ": ";
    out += severity_word(finding.severity);
    out += ": ";
    if (!finding.section.empty()) out += "[" + finding.section + "] ";
    if (!finding.key.empty()) out += finding.key + ": ";
    out += finding.text;
    return out;
}

void print_findings(const Findings& findings, std::ostream& out) {
    // One write, so that lines another thread prints meanwhile come
    // before or after them, never inside one.
    std::string text;
    for (const Finding& finding : findings) text += format_finding(finding) + '\n';
    out << text << std::flush;
}

bool has_error(const Findings& findings) {
    return count_of(findings, Severity::Error) > 0;
}

int count_of(const Findings& findings, Severity severity) {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(), [&](const Finding& f) {
        return f.severity == severity;
    }));
}

std::string summary_of(const Findings& findings) {
    const int errors = count_of(findings, Severity::Error);
    const int warnings = count_of(findings, Severity::Warning);
    // Notes are not counted, so a list of nothing but notes gives this text too. When only one
    // count is zero, both are still named: "0 errors, 1 warning".
    if (errors == 0 && warnings == 0) return "no errors or warnings";
    return counted(errors, "error") + ", " + counted(warnings, "warning");
}

}  // namespace tamarind::skin
