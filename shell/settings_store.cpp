#include "shell/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <thread>

#include "shell/message_box.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace tamarind::shell {

namespace {

QString key_of(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

std::string to_string(const QString& text) {
    return text.toStdString();
}

#ifdef Q_OS_UNIX
// How long an operation waits for another instance's operation to finish.
constexpr auto kGuardWait = std::chrono::seconds(2);
// The longest wait for the file clock to pass a file's stamp (a few clock
// ticks); a stamp further ahead means the clock was set back.
constexpr std::int64_t kMaxStampWaitMs = 50;

struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t mtime_ms = 0;  // the resolution QSettings compares at
};

FileStamp stamp_of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, st.st_dev, st.st_ino,
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000};
}
#endif

}  // namespace

std::string format_integer(int value) {
    return std::to_string(value);
}

std::optional<int> parse_integer(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Every access to the settings file holds this guard: a kernel lock on a
// file beside it, which dies with its holder, so a killed instance never
// leaves a lock that blocks the others.
//
// Under it nobody else touches the file, which settles two things QSettings
// leaves open. A QSettings lock file found now was left by a killed writer
// (Qt would wait up to 30 s for one that was killed before it wrote its
// owner into it), so it goes. And QSettings notices another process's write
// only by the file's size and modification time in milliseconds: an equally
// long file written within the same millisecond would go unseen, and the
// next write would put the old values back. So a file replaced under the
// guard gets a modification time later than its predecessor's.
class SettingsStore::Guard {
public:
    explicit Guard(const std::string& file) : m_file(file) {
#ifdef Q_OS_UNIX
        if (file.empty()) return;
        m_fd = ::open((file + ".guard").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0) return;
        const auto deadline = std::chrono::steady_clock::now() + kGuardWait;
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) ||
                std::chrono::steady_clock::now() >= deadline) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::unlink((file + ".lock").c_str());
        ::unlink((file + ".lock.rmlock").c_str());
        m_before = stamp_of(file);
#endif
    }

    // Called before the file is replaced: waits, at most a few
    // milliseconds, until the clock that stamps files has passed the
    // present file's time, so that the new one is stamped later. (After a
    // clock jump backwards it does not wait; the destructor then moves the
    // stamp, which a writer killed at that point would leave undone.)
    void before_replace() const {
#ifdef Q_OS_UNIX
        if (m_fd < 0 || !m_before.exists) return;
        for (;;) {
            timespec now{};
#ifdef CLOCK_REALTIME_COARSE
            ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
#else
            ::clock_gettime(CLOCK_REALTIME, &now);
#endif
            const std::int64_t now_ms =
                static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
            if (now_ms > m_before.mtime_ms || m_before.mtime_ms - now_ms > kMaxStampWaitMs) return;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
#endif
    }

    ~Guard() {
#ifdef Q_OS_UNIX
        if (m_fd < 0) return;
        const FileStamp after = stamp_of(m_file);
        const bool replaced = after.exists && m_before.exists &&
                              (after.inode != m_before.inode || after.device != m_before.device);
        if (replaced && after.mtime_ms <= m_before.mtime_ms) {
            const std::int64_t ms = m_before.mtime_ms + 1;
            const timespec times[2] = {{0, UTIME_OMIT}, {ms / 1000, (ms % 1000) * 1000000}};
            ::utimensat(AT_FDCWD, m_file.c_str(), times, 0);
        }
        ::close(m_fd);
#endif
    }

    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    // False when another instance kept the store busy too long or the
    // location cannot hold the guard (then it cannot hold values either).
    bool held() const {
#ifdef Q_OS_UNIX
        return m_file.empty() || m_fd >= 0;
#else
        return true;
#endif
    }

private:
    const std::string& m_file;
#ifdef Q_OS_UNIX
    int m_fd = -1;
    FileStamp m_before;
#endif
};

SettingsStore::SettingsStore(ErrorMessageBox& messages) : m_messages(messages) {
    QSettings probe(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
    m_location = to_string(probe.fileName());
#ifndef Q_OS_WIN
    m_file = m_location;
#endif
    if (!make_folder()) {
        m_messages.show_error("Failed to create key " + m_location);
        return;
    }
    remove_leftovers();
}

SettingsStore::~SettingsStore() = default;

std::unique_ptr<QSettings> SettingsStore::open_settings() const {
    // A fresh object per operation: its construction re-reads the file when
    // another instance has changed it, and a failure stays with the one
    // operation that met it (QSettings keeps the first error for good).
    if (m_file.empty()) {
        auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                    kOrganisation, kApplication);
        settings->setFallbacksEnabled(false);
        return settings;
    }
    return std::make_unique<QSettings>(QString::fromStdString(m_file), QSettings::NativeFormat);
}

bool SettingsStore::make_folder() const {
    if (m_file.empty()) return true;
    return QDir().mkpath(QFileInfo(QString::fromStdString(m_file)).absolutePath());
}

void SettingsStore::remove_leftovers() const {
    if (m_file.empty()) return;
    // QSaveFile names its file "<name>.XXXXXX" for the moment between
    // writing it and renaming it over the settings file; a writer killed in
    // that moment leaves it behind. Under the guard no write is under way.
    Guard guard(m_file);
    if (!guard.held()) return;
    const QFileInfo info(QString::fromStdString(m_file));
    QDir folder = info.absoluteDir();
    const QString prefix = info.fileName() + '.';
    const QStringList names =
        folder.entryList({prefix + "??????"}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString suffix = name.mid(prefix.size());
        const bool random_suffix = std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
            return c.isLetterOrNumber() && c.unicode() < 128;
        });
        if (random_suffix) folder.remove(name);
    }
}

std::optional<int> SettingsStore::stored_integer(std::string_view name) const {
    const QVariant value = open_settings()->value(key_of(name));
    // Only text is a stored value; anything else (a list, a byte array, a
    // registry number) reads as missing.
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return parse_integer(to_string(value.toString()));
}

bool SettingsStore::store_text(std::string_view name, const QString& text) const {
    auto settings = open_settings();
    settings->setValue(key_of(name), text);
    settings->sync();
    return settings->status() == QSettings::NoError;
}

void SettingsStore::report_write_failure(std::string_view name) const {
    m_messages.show_error("Failed to set data for '" + std::string(name) + "'");
}

int SettingsStore::read_integer(std::string_view name, int def) {
    // Reads go on without the guard when it cannot be had: the file is
    // only ever replaced whole, so an unguarded read still sees a whole one.
    Guard guard(m_file);
    return stored_integer(name).value_or(def);
}

void SettingsStore::write_integer(std::string_view name, int value) {
    make_folder();
    Guard guard(m_file);
    if (!guard.held()) return report_write_failure(name);
    // Text already on disk as it would be written costs no flush: every
    // start writes the five key bindings back, mostly unchanged.
    const QString text = QString::number(value);
    const QVariant stored = open_settings()->value(key_of(name));
    if (stored.typeId() == QMetaType::QString && stored.toString() == text) return;
    guard.before_replace();
    if (!store_text(name, text)) report_write_failure(name);
}

bool SettingsStore::read_boolean(std::string_view name, bool def) {
    return read_integer(name, def ? 1 : 0) != 0;
}

void SettingsStore::write_boolean(std::string_view name, bool value) {
    write_integer(name, value ? 1 : 0);
}

int SettingsStore::write_high_score(std::string_view name, int value) {
    make_folder();
    Guard guard(m_file);
    // The comparison and the write happen under one guard, so no other
    // instance can store a better score in between.
    const std::optional<int> stored = guard.held() ? stored_integer(name) : std::nullopt;
    if (stored && *stored >= value) return *stored;
    if (guard.held()) guard.before_replace();
    if (!guard.held() || !store_text(name, QString::number(value))) {
        report_write_failure(name);
        return stored.value_or(0);
    }
    return value;
}

}  // namespace tamarind::shell
