#pragma once

// Writing a file of the user's naming that must not exist yet: a recording.
// The file is created or nothing happens: a name that is taken, by a file,
// a link (even one to nowhere), a pipe or a folder, is never opened, so
// nothing is written over, through a link, or into a pipe that no one
// reads (which would block an ordinary open for ever).

#include <filesystem>
#include <string_view>

#include "files/regular_file.h"

namespace tamarind::files {

// Creates `path` as a new, empty regular file open for writing into `fd`:
// 0, or the errno of the failure (EEXIST: the name is taken).
int create_new_file(const std::filesystem::path& path, FileDescriptor& fd);

// Writes all of `text` to `fd`: 0, or the errno of the failure.
int write_all(int fd, std::string_view text);

}  // namespace tamarind::files
