/*
 * Converts between the program's UTF-8 text and the system's file names, and asks the system for
 * the program's own file and arguments. Each function has a Windows body, which goes through
 * UTF-16 with the help of the text encoding functions, and a second body that passes bytes
 * through, repairing them only for display. Both forms of the program file lookup retry with a
 * doubled buffer until the answer fits.
 */
#include "files/path_text.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>

#include "files/text_encoding.h"

namespace tamarind::files {

namespace fs = std::filesystem;

#ifdef _WIN32

fs::path path_from_text(std::string_view text) {
    return fs::path(wide_from_utf8(text));
}

std::string text_from_path(const fs::path& path) {
    return utf8_from_wide(path.native());
}

std::string shown_path(const fs::path& path) {
    std::wstring native = path.native();
    // A path keeps the forward slashes it was built with, so they are turned here, on a copy.
    std::replace(native.begin(), native.end(), L'/', L'\\');
    return utf8_from_wide(native);
}

fs::path program_file(std::error_code& error) {
    error.clear();
    // The buffer grows until the name fits: paths may be longer than MAX_PATH.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(name.size());
        const DWORD got = ::GetModuleFileNameW(nullptr, name.data(), size);
        if (got == 0) {
            error = std::error_code(static_cast<int>(::GetLastError()), std::system_category());
            return {};
        }
        // A name that does not fit is cut and the full buffer size returned, so only a smaller
        // count proves the name complete.
        if (got < size) {
            name.resize(got);
            return fs::path(name);
        }
        // Doubling from 260 reaches 33280 at the eighth try, beyond the longest path Windows
        // takes; if even that is filled, the search ends with an error.
        if (name.size() >= 32768) {
            error = std::make_error_code(std::errc::filename_too_long);
            return {};
        }
        name.resize(name.size() * 2);
    }
}

std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    // Without the wide command line, the narrow arguments are used as they are.
    if (!wide) {
        for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
        return args;
    }
    for (int i = 1; i < count; ++i) args.push_back(utf8_from_wide(wide[i]));
    ::LocalFree(wide);
    return args;
}

#else

fs::path path_from_text(std::string_view text) {
    return fs::path(std::string(text));
}

std::string text_from_path(const fs::path& path) {
    return path.native();
}

std::string shown_path(const fs::path& path) {
    return valid_utf8(path.native());
}

fs::path program_file(std::error_code& error) {
    error.clear();
    // The kernel's name for the running program: bytes, whatever they are.
    // It refuses a path longer than PATH_MAX.
    std::string name(256, '\0');
    for (;;) {
        const ssize_t got = ::readlink("/proc/self/exe", name.data(), name.size());
        if (got < 0) {
            error = std::error_code(errno, std::generic_category());
            return {};
        }
        // readlink() cuts silently and adds no terminator: 256 bytes in a buffer of 256 may be a
        // cut name, so the next try has 512.
        if (static_cast<std::size_t>(got) < name.size()) {
            name.resize(static_cast<std::size_t>(got));
            return fs::path(name);
        }
        name.resize(name.size() * 2);
    }
}

std::vector<std::string> program_arguments(int argc, char** argv) {
    // With argc 0 both ends are argv and the list is empty; a plain argv + 1 would start past the
    // end.
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

#endif

}  // namespace tamarind::files
