#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tamarind::files {

FileDescriptor::~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
}

bool FileDescriptor::close() {
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0;
}

void FileDescriptor::reset(int fd) {
    if (m_fd >= 0) ::close(m_fd);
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
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        outcome.status = ReadStatus::NotRegular;
        return outcome;
    }
    fd.reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat status {};
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0) {
        outcome.status = ReadStatus::Failed;
        outcome.error = errno;
        return outcome;
    }
    if (!S_ISREG(status.st_mode)) {
        outcome.status = ReadStatus::NotRegular;
        return outcome;
    }
    outcome.size = static_cast<std::uintmax_t>(status.st_size);
    outcome.mode = static_cast<unsigned>(status.st_mode & 07777);
    if (outcome.size > max_bytes) outcome.status = ReadStatus::TooLarge;
    return outcome;
}

std::ptrdiff_t read_up_to(int fd, char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -errno;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::ptrdiff_t>(done);
}

}  // namespace tamarind::files
