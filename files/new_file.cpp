/*
 * Creates a file under a free name and writes text to it, over a pair of small wrappers that hide
 * the platform's open and write calls. The new descriptor goes into the caller's FileDescriptor,
 * whose bare number is then passed to the writing loop. Failures come back as errno values, with 0
 * for success.
 */
#include "files/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>

namespace tamarind::files {

namespace {

// Exclusive creation never follows a link at the name, on either system;
// Windows' wide open leaves the text mode out, which would rewrite line
// ends.
#ifdef _WIN32
int open_new(const std::filesystem::path& path) {
    return ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}
std::ptrdiff_t write_fd(int fd, const char* data, std::size_t size) {
    // The count goes in as unsigned and comes back as int, so one request is capped at INT_MAX;
    // the loop in write_all() sends the rest.
    return ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}
#else
int open_new(const std::filesystem::path& path) {
    return ::open(path.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                  0666);
}
std::ptrdiff_t write_fd(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}
#endif

}  // namespace

int create_new_file(const std::filesystem::path& path, FileDescriptor& fd) {
    fd.reset(open_new(path));
    return fd.get() < 0 ? errno : 0;
}

int write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const std::ptrdiff_t n = write_fd(fd, text.data(), text.size());
        // A signal came before any byte was written, so the same text is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // No progress sets no errno and would repeat for ever, so it is reported as an I/O error.
        if (n == 0) return EIO;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace tamarind::files
