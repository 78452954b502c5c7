/*
 * Accepts a path only if it leads to a regular file within a size limit, and reads from
 * descriptors with interrupted and partial reads handled. open_regular_file examines the path,
 * opens it, then examines what was opened, leaving the descriptor in the caller's FileDescriptor,
 * which closes it later. The system calls sit behind small helpers, with one version for Windows
 * and one for other systems.
 */
#include "files/regular_file.h"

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
#include <system_error>

namespace tamarind::files {

namespace {

// The few calls below in each system's spelling. Windows' open has no flag
// against waiting, but the look before opening keeps its devices (NUL,
// CON...) out all the same; its paths are wide, and its text mode would
// rewrite line ends.
#ifdef _WIN32
using FileStatus = struct _stat64;
int status_of(const std::filesystem::path& path, FileStatus& status) {
    return ::_wstat64(path.c_str(), &status);
}
int status_of(int fd, FileStatus& status) {
    return ::_fstat64(fd, &status);
}
int open_for_reading(const std::filesystem::path& path) {
    return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
bool is_regular(unsigned short mode) {
    return (mode & _S_IFMT) == _S_IFREG;
}
int close_fd(int fd) {
    return ::_close(fd);
}
std::ptrdiff_t read_fd(int fd, char* data, std::size_t size) {
    // _read returns an int, so one call is capped at INT_MAX bytes; read_up_to loops for the
    // remainder.
    return ::_read(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}
#else
using FileStatus = struct stat;
int status_of(const std::filesystem::path& path, FileStatus& status) {
    return ::stat(path.c_str(), &status);
}
int status_of(int fd, FileStatus& status) {
    return ::fstat(fd, &status);
}
int open_for_reading(const std::filesystem::path& path) {
    // O_NONBLOCK keeps the open from waiting on a pipe with no writer, O_NOCTTY keeps a terminal
    // from becoming the controlling one, and O_CLOEXEC keeps the descriptor out of programs
    // started by exec.
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}
bool is_regular(mode_t mode) {
    return S_ISREG(mode);
}
int close_fd(int fd) {
    return ::close(fd);
}
std::ptrdiff_t read_fd(int fd, char* data, std::size_t size) {
    return ::read(fd, data, size);
}
#endif

}  // namespace

FileDescriptor::~FileDescriptor() {
    if (m_fd >= 0) close_fd(m_fd);
}

bool FileDescriptor::close() {
    const int fd = m_fd;
    // Given up before the close, so that the destructor does not close the same number again, even
    // when this close fails.
    m_fd = -1;
    return close_fd(fd) == 0;
}

// The new fd must differ from the descriptor already held, which is closed first.
void FileDescriptor::reset(int fd) {
    if (m_fd >= 0) close_fd(m_fd);
    m_fd = fd;
}

std::string ReadOutcome::reason(std::uintmax_t max_bytes) const {
    switch (status) {
        case ReadStatus::Read:
            return {};
        case ReadStatus::Failed:
            return std::generic_category().message(error);
        case ReadStatus::NotRegular:
            return "not a regular file";
        case ReadStatus::TooLarge:
            return "larger than " + std::to_string(max_bytes) + " bytes";
    }
    return {};
}

ReadOutcome open_regular_file(const std::filesystem::path& path, std::uintmax_t max_bytes,
                              FileDescriptor& fd) {
    ReadOutcome outcome;
    // Something else at the path is not even opened: opening some devices
    // does something. The second look, on what was opened, catches a swap
    // in between.
    FileStatus before{};
    // A failed look is passed over, so a missing file is reported with the errno of the open.
    if (status_of(path, before) == 0 && !is_regular(before.st_mode)) {
        outcome.status = ReadStatus::NotRegular;
        return outcome;
    }
    fd.reset(open_for_reading(path));
    FileStatus status{};
    if (fd.get() < 0 || status_of(fd.get(), status) != 0) {
        outcome.status = ReadStatus::Failed;
        outcome.error = errno;
        return outcome;
    }
    if (!is_regular(status.st_mode)) {
        outcome.status = ReadStatus::NotRegular;
        return outcome;
    }
    outcome.size = static_cast<std::uintmax_t>(status.st_size);
    outcome.mode = static_cast<unsigned>(status.st_mode & 07777);
    // Size and mode are already filled in and fd stays open in this case, so callers go by the
    // status.
    if (outcome.size > max_bytes) outcome.status = ReadStatus::TooLarge;
    return outcome;
}

std::ptrdiff_t read_up_to(int fd, char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const std::ptrdiff_t n = read_fd(fd, data + done, size - done);
        // A signal before any data arrived is no error, so the same read is tried again.
        if (n < 0 && errno == EINTR) continue;
        // Bytes already read are not reported once a later read fails. A result from 0 up to but
        // below size means the end of the file came first.
        if (n < 0) return -errno;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::ptrdiff_t>(done);
}

}  // namespace tamarind::files
