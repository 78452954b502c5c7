#pragma once

// Watches a skin while its maker edits it: Config.ini and every folder and
// picture it names, the manual's pages among them. Folders are watched rather than files, so that
// an editor that saves by writing a new file and renaming it over the old one is seen as well as
// one that writes in place, and so is a picture or a folder that is missing now and made later. A
// quarter of a second after the last change the watch reads Config.ini again, watches what it names
// now, and calls back.
//
// Nothing runs while nothing changes: the kernel wakes the program (inotify
// on Linux, the system's change notifications behind QFileSystemWatcher on
// Windows), and the one timer is started only by a change.

#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QFileSystemWatcher;
class QSocketNotifier;

namespace tamarind::skin {

// A folder to watch and the entries of it that matter (compared without
// regard to letter case, as the skin's names are looked up).
struct WatchedFolder {
    std::filesystem::path folder;
    std::vector<std::filesystem::path> names;
};

// What the skin of `config_file` names as it stands: Config.ini itself, the
// element pictures in SkinDir, the fullscreen backdrop and logo in
// BackdropDir, the manual's pages in ManualDir. One entry per folder.
std::vector<WatchedFolder> folders_to_watch(const std::filesystem::path& config_file);

class SkinWatch final {
public:
    static constexpr std::chrono::milliseconds kSettleTime{250};

    // Watches at once. Where nothing can be watched (no inotify), `changed`
    // is never called.
    SkinWatch(std::filesystem::path config_file, std::function<void()> changed);
    ~SkinWatch();
    SkinWatch(const SkinWatch&) = delete;
    SkinWatch& operator=(const SkinWatch&) = delete;

private:
    void arm();
    void disarm();
    void settled();

    const std::filesystem::path m_config_file;
    std::function<void()> m_changed;
    QTimer m_settle;  // single shot, started by a change
#ifdef _WIN32
    std::unique_ptr<QFileSystemWatcher> m_watcher;
#else
    void drain();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::map<int, std::vector<std::filesystem::path> > m_names;  // by watch descriptor
#endif
};

}  // namespace tamarind::skin
