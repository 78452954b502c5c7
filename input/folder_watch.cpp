#include "input/folder_watch.h"

#ifdef _WIN32

namespace tamarind::input {

// No inotify on Windows: nothing is watched.
FolderWatch::FolderWatch(const std::filesystem::path&, std::function<void()> changed)
    : m_changed(std::move(changed)) {}

FolderWatch::~FolderWatch() = default;

void FolderWatch::drain() {}

}  // namespace tamarind::input

#else

#include <sys/inotify.h>
#include <unistd.h>

#include <array>

namespace tamarind::input {

FolderWatch::FolderWatch(const std::filesystem::path& folder, std::function<void()> changed)
    : m_changed(std::move(changed)) {
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) return;
    // A device node appears before the device manager has set its
    // permissions, and goes when the device is unplugged.
    constexpr std::uint32_t kEvents =
        IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM | IN_ONLYDIR;
    if (inotify_add_watch(m_fd, folder.c_str(), kEvents) < 0) {
        close(m_fd);
        m_fd = -1;
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { drain(); });
}

FolderWatch::~FolderWatch() {
    m_notifier.reset();
    if (m_fd >= 0) close(m_fd);
}

void FolderWatch::drain() {
    // What changed does not matter, only that something did.
    alignas(inotify_event) std::array<char, 4096> buffer;
    while (read(m_fd, buffer.data(), buffer.size()) > 0) {
    }
    m_changed();
}

}  // namespace tamarind::input

#endif
