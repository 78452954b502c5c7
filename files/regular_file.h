#pragma once

// Reading a whole file that came from outside: a picture, a sound, the
// settings. Only a regular file (after following links) is read, opening
// never waits (a pipe with no writer would block an ordinary open for
// ever), and the size is checked before the buffer is allocated.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tamarind::files {

// A file descriptor that closes itself.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    // Closes now, reporting whether the close went well.
    bool close();
    void reset(int fd);

private:
    int m_fd;
};

enum class ReadStatus {
    Read,        // the buffer holds the file
    Failed,      // the system said no: `error` says why (ENOENT: nothing there)
    NotRegular,  // a folder, a pipe, a device...
    TooLarge,    // larger than the caller's limit: nothing was read
};

struct ReadOutcome {
    ReadStatus status = ReadStatus::Read;
    int error = 0;            // errno, with Failed
    std::uintmax_t size = 0;  // the file's size, once known to be regular
    unsigned mode = 0;        // its permission bits, likewise

    bool read() const { return status == ReadStatus::Read; }
    // "No such file or directory", "not a regular file", or for TooLarge
    // "larger than <max_bytes> bytes"; empty when read.
    std::string reason(std::uintmax_t max_bytes) const;
};

// Opens `path` for reading without waiting and checks that it is a
// regular file of at most `max_bytes`; `fd` holds it when the status is
// Read.
ReadOutcome open_regular_file(const std::filesystem::path& path, std::uintmax_t max_bytes,
                              FileDescriptor& fd);

// Reads up to `size` bytes into `data`: the count read (less at the end of
// the file), or -errno.
std::ptrdiff_t read_up_to(int fd, char* data, std::size_t size);

// The whole file into `buffer` (std::string, std::vector<unsigned char>,
// QByteArray: anything with resize(), size() and data()). A file that
// shrinks while it is read gives what it still held.
template <class Buffer>
ReadOutcome read_regular_file(const std::filesystem::path& path, std::uintmax_t max_bytes,
                              Buffer& buffer) {
    FileDescriptor fd;
    ReadOutcome outcome = open_regular_file(path, max_bytes, fd);
    if (!outcome.read()) return outcome;
    using Size = decltype(buffer.size());
    buffer.resize(static_cast<Size>(outcome.size));
    const std::ptrdiff_t got = read_up_to(fd.get(), reinterpret_cast<char*>(buffer.data()),
                                          static_cast<std::size_t>(outcome.size));
    if (got < 0) {
        outcome.status = ReadStatus::Failed;
        outcome.error = static_cast<int>(-got);
        buffer.resize(0);
        return outcome;
    }
    buffer.resize(static_cast<Size>(got));
    return outcome;
}

}  // namespace tamarind::files
