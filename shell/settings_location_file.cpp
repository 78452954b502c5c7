// The settings as a file of their own (Linux and other Unix systems).

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "files/regular_file.h"
#include "shell/home_folder.h"
#include "shell/settings_file.h"
#include "shell/settings_location.h"

namespace tamarind::shell {

namespace {

namespace fs = std::filesystem;

StoreProblem problem(const std::string& path, const std::string& what) {
    return path + ": " + what;
}

StoreProblem errno_problem(const std::string& path, int error) {
    return problem(path, std::generic_category().message(error));
}

using files::FileDescriptor;

// The file a write replaces: the settings path itself, or where a symbolic
// link there leads, so that the link stays.
struct Target {
    std::string path;
    std::optional<StoreProblem> problem;
};

Target write_target(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return {path, std::nullopt};
        return {path, errno_problem(path, errno)};
    }
    if (!S_ISLNK(st.st_mode)) return {path, std::nullopt};
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        return {path, problem(path, "a symbolic link to nothing (" +
                                        std::generic_category().message(errno) + ")")};
    }
    return {resolved, std::nullopt};
}

// The lock that writers of the file hold: a kernel lock on the guard file,
// which goes with its holder, so a killed instance never leaves a lock that
// blocks the others.
class WriteLock {
public:
    WriteLock(const std::string& settings_file, std::chrono::milliseconds wait)
        : m_fd(::open((settings_file + ".guard").c_str(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644)) {
        if (m_fd.get() < 0) {
            failure = errno_problem(settings_file + ".guard", errno);
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (::flock(m_fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                failure = errno_problem(settings_file + ".guard", errno);
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                failure =
                    problem(settings_file, "another running instance has kept it locked for " +
                                               std::to_string(wait.count()) + " ms");
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::optional<StoreProblem> failure;

private:
    FileDescriptor m_fd;
};

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Puts `text` in place of the target file at once: a new file beside it,
// flushed, then renamed over it. A reader sees the old file or the new one;
// a writer killed before the rename leaves the old one.
std::optional<StoreProblem> replace(const std::string& target, const SettingsFileContents& old,
                                    std::string_view text) {
    // A file its owner made read-only is not replaced behind their back.
    if (old.exists && ::access(target.c_str(), W_OK) != 0) return errno_problem(target, errno);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = target + temporary_suffix();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) return errno_problem(target, errno);
    }
    FileDescriptor file(fd);
    if (old.exists) ::fchmod(file.get(), static_cast<mode_t>(old.mode & 07777));
    const bool written = write_all(file.get(), text) && ::fsync(file.get()) == 0;
    const int write_error = errno;
    if (!file.close() || !written) {
        ::unlink(temp.c_str());
        return errno_problem(target, written ? EIO : write_error);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return errno_problem(target, error);
    }
    // The rename itself reaches the disk with the folder's entry.
    const FileDescriptor folder(
        ::open(fs::path(target).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
    return std::nullopt;
}

}  // namespace

SettingsLocation::SettingsLocation() {
    // Where QSettings keeps a user's native settings on this system; with
    // no home at all, nowhere (never a folder below "/").
    const std::string config = config_folder(current_home_environment());
    if (config.empty()) return;
    m_name = (fs::path(config) / kOrganisation / kApplication).string() + ".conf";
}

std::optional<StoreProblem> SettingsLocation::create() const {
    if (m_name.empty()) return std::nullopt;
    const fs::path folder = fs::path(m_name).parent_path();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return problem(folder.string(), error.message());
    return std::nullopt;
}

void SettingsLocation::look(const std::function<void(const Lookup&)>& see) const {
    const SettingsFileContents file =
        m_name.empty() ? SettingsFileContents{} : read_settings_file(m_name, m_name);
    see([&file](std::string_view value_name) { return stored_text(file.text, value_name); });
}

std::optional<StoreProblem> SettingsLocation::update(const Decide& decide) const {
    if (m_name.empty()) return std::nullopt;  // nothing is stored, as the store said at start
    if (auto p = create()) return p;
    const WriteLock lock(m_name, kWriteLockWait);
    if (lock.failure) return lock.failure;
    const Target target = write_target(m_name);
    if (target.problem) return target.problem;
    const SettingsFileContents now = read_settings_file(target.path, target.path);
    const NextSettingsText next = next_settings_text(now, target.path, decide);
    if (next.problem) return next.problem;
    if (!next.text) return std::nullopt;
    return replace(target.path, now, *next.text);
}

void SettingsLocation::remove_leftovers() const {
    if (m_name.empty()) return;
    // One try: with another instance writing, its new file is no leftover.
    const WriteLock lock(m_name, std::chrono::milliseconds(0));
    if (lock.failure) return;
    const Target target = write_target(m_name);
    if (target.problem) return;
    const fs::path path(target.path);
    const std::string settings_name = path.filename().string();
    std::error_code error;
    for (fs::directory_iterator it(path.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        if (!is_temporary_name(it->path().filename().string(), settings_name)) continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
    }
}

}  // namespace tamarind::shell
