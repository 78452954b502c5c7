/*
 * Calls m_changed once something a skin depends on has changed and no further relevant event has
 * come for kSettleTime. folders_to_watch turns the config into folders and the entry names that
 * matter in them; arm watches those folders, through QFileSystemWatcher on Windows and inotify
 * elsewhere. An event only starts the m_settle timer, whose timeout runs settled: it drops the
 * watch, builds a new one from the config as it now stands, then reports the change. Events and
 * timer come through Qt, so the object's thread needs a running event loop.
 */
#include "skin/skin_watch.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <string>

#include "files/path_text.h"
#include "skin/skin_config.h"
#include "skin/skin_paths.h"

#ifdef _WIN32
#include <QFileSystemWatcher>
#else
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>
#endif

namespace tamarind::skin {

namespace fs = std::filesystem;

namespace {

QString name_text(const fs::path& name) {
#ifdef _WIN32
    return QString::fromStdWString(name.wstring());
#else
    return QFile::decodeName(name.c_str());
#endif
}

// Case is ignored because the skin's names are looked up that way: body.bmp in Config.ini may be
// Body.BMP on disk, and an event carries the disk's spelling.
bool same_name(const fs::path& a, const fs::path& b) {
    return name_text(a).compare(name_text(b), Qt::CaseInsensitive) == 0;
}

class FolderList {
public:
    // Keeps one entry for each folder, so that a single watch serves all the names in it; names
    // that differ only in case are kept once.
    void add(const fs::path& folder, const fs::path& name) {
        auto at = std::find_if(m_folders.begin(), m_folders.end(),
                               [&](const WatchedFolder& w) { return w.folder == folder; });
        // The position is taken from insert, because growing the vector invalidates the old
        // iterator.
        if (at == m_folders.end()) at = m_folders.insert(m_folders.end(), {folder, {}});
        const bool known = std::any_of(at->names.begin(), at->names.end(),
                                       [&](const fs::path& n) { return same_name(n, name); });
        if (!known) at->names.push_back(name);
    }
    void add(const std::optional<PathAnchor>& anchor) {
        if (anchor) add(anchor->folder, anchor->name);
    }
    std::vector<WatchedFolder> take() { return std::move(m_folders); }

private:
    std::vector<WatchedFolder> m_folders;
};

}  // namespace

std::vector<WatchedFolder> folders_to_watch(const fs::path& config_file) {
    FolderList list;
    const fs::path base = config_file.parent_path();
    std::error_code ec;
    if (fs::is_directory(base, ec)) {
        list.add(base, config_file.filename());
    } else {
        // The skin's folder itself renamed away or not made yet: its
        // return is watched for.
        list.add(anchor_of({}, files::text_from_path(config_file)));
    }
    const Result<SkinConfig> read = read_skin_config(config_file);
    // A config that cannot be read still leaves its own name on the list, so its repair or return
    // is noticed.
    if (!read) return list.take();

    const SkinConfig& config = *read;
    const auto add_picture = [&](std::string_view folder, const PictureName& file) {
        // With "Graphics\Skin\" and "body.bmp" this adds body.bmp in Graphics/Skin or, while Skin
        // is missing, the name Skin in Graphics, so that the folder's creation is seen.
        if (file.names_picture()) list.add(anchor_of(base, std::string(folder) + file.text));
    };
    for (int n = 1; n <= kSkinElementCount; ++n) {
        add_picture(config.common.SkinDir, config.image(n).Filename);
    }
    add_picture(config.fullscreen.BackdropDir, config.fullscreen.BackdropFile);
    add_picture(config.fullscreen.BackdropDir, config.fullscreen.LogoFile);
    for (int n = 1; n <= Manual::kPageCount; ++n) {
        list.add(anchor_of(base, config.manual.ManualDir + Manual::page_file(n)));
    }
    return list.take();
}

SkinWatch::SkinWatch(fs::path config_file, std::function<void()> changed)
    : m_config_file(std::move(config_file)), m_changed(std::move(changed)) {
    // Starting a running timer begins its interval again, so a burst of events, such as one save
    // in an editor, ends in a single call of settled.
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleTime);
    QObject::connect(&m_settle, &QTimer::timeout, [this] { settled(); });
    arm();
}

SkinWatch::~SkinWatch() {
    disarm();
}

// What it names is read again before the skin is, so that a change made
// while the skin loads is seen by the next watch.
void SkinWatch::settled() {
    disarm();
    arm();
    m_changed();
}

#ifdef _WIN32

void SkinWatch::arm() {
    m_watcher = std::make_unique<QFileSystemWatcher>();
    QStringList paths;
    for (const WatchedFolder& watched : folders_to_watch(m_config_file)) {
        paths << QString::fromStdWString(watched.folder.wstring());
        // A file written in place changes no entry of its folder: the
        // files are watched too.
        for (const fs::path& name : watched.names) {
            const fs::path file = watched.folder / name;
            if (file_exists(file)) paths << QString::fromStdWString(file.wstring());
        }
    }
    m_watcher->addPaths(paths);
    const auto start = [this] { m_settle.start(); };
    // The signal tells the folder but not the entry, so here a change to any entry of a watched
    // folder starts the timer.
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, start);
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, start);
}

void SkinWatch::disarm() {
    m_watcher.reset();
}

#else

void SkinWatch::arm() {
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Without a descriptor there is no notifier either, and changes go unreported.
    if (m_fd < 0) return;
    // Written in place, written anew, renamed over, made, removed, made
    // readable; and the folder itself renamed or removed.
    constexpr std::uint32_t kEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                                      IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF |
                                      IN_MOVE_SELF | IN_ONLYDIR;
    for (WatchedFolder& watched : folders_to_watch(m_config_file)) {
        const int wd = inotify_add_watch(m_fd, watched.folder.c_str(), kEvents);
        // Events carry only this number, so drain finds the folder's names by it. A folder that
        // cannot be watched is passed over and the others still work.
        if (wd >= 0) m_names[wd] = std::move(watched.names);
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { drain(); });
}

void SkinWatch::disarm() {
    // The notifier goes before the descriptor is closed, since it must not poll a number that is
    // closed or already reused. The names go too, because a new inotify instance numbers its
    // watches afresh.
    m_notifier.reset();
    m_names.clear();
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

// Only entries the skin names count: an editor's swap and backup files
// beside them change nothing.
void SkinWatch::drain() {
    alignas(inotify_event) std::array<char, 4096> buffer;
    bool relevant = false;
    ssize_t length = 0;
    // The descriptor does not block, so read returns -1 once the queue is empty and the loop ends
    // there.
    while ((length = read(m_fd, buffer.data(), buffer.size())) > 0) {
        for (ssize_t at = 0; at < length;) {
            inotify_event event;
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const char* name = buffer.data() + at + sizeof event;
            // Records vary in length: a fixed part, then len bytes of name. With a fixed part of
            // 16 bytes and a len of 16, the next record starts 32 bytes on.
            at += static_cast<ssize_t>(sizeof event + event.len);
            // Here names cannot decide: an overflow has lost events, and the other three mean that
            // a watch has ended or its folder has moved. Each counts as a change, so that settled
            // builds a new watch.
            if (event.mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
                relevant = true;
                continue;
            }
            const auto names = m_names.find(event.wd);
            // An event without a name concerns the watched folder itself, such as a change of its
            // attributes, and is ignored.
            if (event.len == 0 || names == m_names.end()) continue;
            const fs::path entry(name);  // ends in NUL within event.len
            relevant |= std::any_of(names->second.begin(), names->second.end(),
                                    [&](const fs::path& n) { return same_name(n, entry); });
        }
    }
    if (relevant) m_settle.start();
}

#endif

}  // namespace tamarind::skin
