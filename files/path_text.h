#pragma once

// Where the program's text and the system's file names meet, and the only
// place: every path the program builds from text (its own folder, the
// command line's files, the names Config.ini gives) is made here, and every
// path it shows is turned back into text here.
//
// The program's text is UTF-8. A file name is what the system's file calls
// take: on Windows UTF-16, which holds every letter (a narrow
// std::filesystem::path there goes through a one-byte code page and loses
// or garbles the rest); on Linux bytes, which need not be UTF-8 at all, and
// which pass through unchanged, so a folder named in Latin-1 works like any
// other.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tamarind::files {

// UTF-8 text as a path. On Windows a byte that is no part of a UTF-8
// sequence becomes U+FFFD; on Linux the bytes are the name.
std::filesystem::path path_from_text(std::string_view text);

// The path as the program's text: the way back of path_from_text(), so
// that a name read from a folder can be compared with one from Config.ini.
// On Linux the name's bytes, UTF-8 or not.
std::string text_from_path(const std::filesystem::path& path);

// The path as a person reads it: valid UTF-8 (bytes of a Linux name that
// are no UTF-8 shown as U+FFFD) with the system's own separators
// (backslashes on Windows).
std::string shown_path(const std::filesystem::path& path);

// The running program's own file, absolute, as the system knows it (not
// argv[0]); empty, with `error` set, when the system cannot say, as for a
// folder whose path is longer than the system takes.
std::filesystem::path program_file(std::error_code& error);

// The command line's arguments after the program's name, as text. On
// Windows they are taken from the wide command line: `argv` holds them in
// the ANSI code page, without the letters outside it.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace tamarind::files
