/*
 * Reads and replaces a settings text file as a whole, keeping nothing between calls. `look` and
 * `update` each read the file afresh and search that text for values; `update` passes it through
 * `next_settings_text`, and only a changed text goes on to `replace`. Failures come back as text
 * that starts with the path. Clean-up matches files by name alone, so a writer that has closed its
 * new file but not yet moved it could lose it.
 */
#include "shell/settings_file_windows.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <system_error>

#include "files/path_text.h"
#include "files/text_encoding.h"
#include "shell/settings_file.h"
#include "shell/settings_text.h"

namespace tamarind::shell::windows_file {

namespace {

namespace fs = std::filesystem;

StoreProblem problem(const fs::path& path, const std::string& what) {
    return files::shown_path(path) + ": " + what;
}

// The system's own words for the error, in the user's language, without
// the full stop and line break that end them.
StoreProblem system_problem(const fs::path& path, DWORD error) {
    // With ALLOCATE_BUFFER the system stores a pointer to its own buffer here, hence the cast
    // below; the buffer must go back through LocalFree.
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string what = length ? files::utf8_from_wide(std::wstring_view(text, length))
                              : "error " + std::to_string(error);
    if (text) ::LocalFree(text);
    // "Access is denied.\r\n" becomes "Access is denied".
    while (!what.empty() &&
           std::string_view(" .\r\n").find(what.back()) != std::string_view::npos) {
        what.pop_back();
    }
    return problem(path, what);
}

bool write_all(HANDLE file, std::string_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        // WriteFile counts in a DWORD, so the size is capped at 1 MiB before the cast; a short
        // write just goes round again with the rest.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1 << 20));
        if (!::WriteFile(file, text.data(), chunk, &written, nullptr) || written == 0) return false;
        text.remove_prefix(written);
    }
    return true;
}

// Puts `text` in place of the file at once: a new file beside it, flushed,
// then moved over it. A reader sees the old file or the new one; a writer
// stopped before the move leaves the old one.
std::optional<StoreProblem> replace(const fs::path& target, const SettingsFileContents& old,
                                    std::string_view text) {
    // A file its owner made read-only is not replaced behind their back.
    if (old.exists) {
        const DWORD attributes = ::GetFileAttributesW(target.c_str());
        // INVALID_FILE_ATTRIBUTES has every bit set and would otherwise pass for read-only.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
            return system_problem(target, ERROR_ACCESS_DENIED);
        }
    }
    std::wstring temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
        // Appending to the full path keeps the new file in the target's folder, so the later move
        // stays on one volume.
        temp = target.native() + files::path_from_text(temporary_suffix()).native();
        file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD error = ::GetLastError();
        // Only a name collision is tried again, up to 101 names in all (attempts 0 to 100).
        if (file == INVALID_HANDLE_VALUE && (error != ERROR_FILE_EXISTS || attempt == 100)) {
            return system_problem(target, error);
        }
    }
    const bool written = write_all(file, text) && ::FlushFileBuffers(file);
    // Taken before CloseHandle, which may overwrite it; it has meaning only when `written` is
    // false.
    const DWORD write_error = ::GetLastError();
    // The file was opened without sharing, so it must be closed before it can be deleted or moved.
    const bool closed = ::CloseHandle(file);
    if (!written || !closed) {
        ::DeleteFileW(temp.c_str());
        return system_problem(target, written ? ERROR_WRITE_FAULT : write_error);
    }
    if (!::MoveFileExW(temp.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        ::DeleteFileW(temp.c_str());
        return system_problem(target, error);
    }
    return std::nullopt;
}

}  // namespace

std::optional<StoreProblem> create(const fs::path& file) {
    std::error_code error;
    // A folder that is missing or cannot be queried also gives false here; none is created.
    if (!fs::is_directory(file.parent_path(), error)) {
        return problem(file.parent_path(), "not a folder");
    }
    return std::nullopt;
}

void look(const fs::path& file, const std::function<void(const SettingsLocation::Lookup&)>& see) {
    const SettingsFileContents contents = read_settings_file(file, files::shown_path(file));
    // The lookup refers to the local `contents`, so `see` must not keep it after returning. An
    // unreadable file has empty text, and its problem is not passed on.
    see([&contents](std::string_view value_name) {
        return stored_text(contents.text, value_name);
    });
}

std::optional<StoreProblem> update(const fs::path& file, const SettingsLocation::Decide& decide) {
    const SettingsFileContents now = read_settings_file(file, files::shown_path(file));
    const NextSettingsText next = next_settings_text(now, files::shown_path(file), decide);
    if (next.problem) return next.problem;
    if (!next.text) return std::nullopt;
    return replace(file, now, *next.text);
}

void remove_leftovers(const fs::path& file) {
    const std::string settings_name = files::text_from_path(file.filename());
    std::error_code error;
    for (fs::directory_iterator it(file.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        // For "Tamarind50.ini" a match has 25 characters: 14 for the name, 5 for ".tmp-" and 6
        // random ones.
        if (!is_temporary_name(files::text_from_path(it->path().filename()), settings_name)) {
            continue;
        }
        // A separate code, so that one failed removal does not end the loop through `error`.
        std::error_code ignored;
        if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
    }
}

}  // namespace tamarind::shell::windows_file
