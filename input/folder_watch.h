#pragma once

// Calls back when an entry of one folder is made, removed or changes its
// permissions: the kernel's inotify behind a socket notifier, so that the
// program sleeps until something happens there.

#include <QSocketNotifier>

#include <filesystem>
#include <functional>
#include <memory>

namespace tamarind::input {

class FolderWatch final {
public:
    // Without such a folder, or without inotify, nothing is watched and
    // `changed` is never called.
    FolderWatch(const std::filesystem::path& folder, std::function<void()> changed);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

private:
    void drain();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void()> m_changed;
};

}  // namespace tamarind::input
