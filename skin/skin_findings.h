#pragma once

// What is wrong with a skin, as a list of findings that a skin maker reads
// one a line, in the form compilers use so that editors can jump to the
// line:
//
//   FILE:LINE: error: [Section] Key: what is wrong (and what to do)
//
// The checker (skin_check.h) makes them; --check-skin prints them, and so
// does every load of the skin, on standard error.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace tamarind::skin {

enum class Severity {
    Error,    // the skin does not work as meant: a picture missing, a pass that stops
    Warning,  // it loads, but not as the maker probably meant
    Note,     // worth knowing, nothing wrong
};

struct Finding {
    std::filesystem::path file;  // mostly Config.ini; else the file or folder concerned
    int line = 0;                // 1-based; 0 when the finding is about the file as a whole
    Severity severity = Severity::Warning;
    std::string section;  // "Image49"; empty when the finding is of no section
    std::string key;      // "Filename"; empty when it is of no one key
    std::string text;     // what is wrong, and what to do about it
};

using Findings = std::vector<Finding>;

// "FILE:LINE: error: [Section] Key: text", without a line end; ":LINE",
// "[Section] " and "Key: " are left out when there is none.
std::string format_finding(const Finding& finding);

// Every finding, one a line.
void print_findings(const Findings& findings, std::ostream& out);

bool has_error(const Findings& findings);
int count_of(const Findings& findings, Severity severity);

// "2 errors, 1 warning", "no errors or warnings".
std::string summary_of(const Findings& findings);

// A path as a skin maker is shown it (files::shown_path): the system's own
// separators.
std::string shown_path(const std::filesystem::path& path);

}  // namespace tamarind::skin
