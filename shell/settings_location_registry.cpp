// The settings on Windows: in the registry, through QSettings, which there
// reads and writes each value directly in the registry; or, for a portable
// copy, in the file beside the program (settings_file_windows.h).

#include <windows.h>

#include <QSettings>
#include <QString>
#include <QVariant>

#include <filesystem>
#include <memory>
#include <string>

#include "files/path_text.h"
#include "shell/settings_file_windows.h"
#include "shell/settings_location.h"

namespace tamarind::shell {

namespace {

// The lock that writers of every instance of this user's session hold: a
// named mutex, which the system hands on when its holder ends, so a killed
// instance never leaves a lock that blocks the others.
class WriteLock {
public:
    WriteLock(const std::string& key_name, std::chrono::milliseconds wait)
        : m_mutex(::CreateMutexW(nullptr, FALSE, L"Local\\Corvenna.Tamarind50.settings")) {
        if (!m_mutex) {
            failure = key_name + ": the writers' lock cannot be made";
            return;
        }
        const DWORD got = ::WaitForSingleObject(m_mutex, static_cast<DWORD>(wait.count()));
        m_held = got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
        if (!m_held) {
            failure = key_name + ": another running instance has kept it locked for " +
                      std::to_string(wait.count()) + " ms";
        }
    }
    ~WriteLock() {
        if (m_held) ::ReleaseMutex(m_mutex);
        if (m_mutex) ::CloseHandle(m_mutex);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    std::optional<StoreProblem> failure;

private:
    HANDLE m_mutex;
    bool m_held = false;
};

std::unique_ptr<QSettings> open_key() {
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                kOrganisation, kApplication);
    settings->setFallbacksEnabled(false);
    return settings;
}

SettingsLocation::Lookup lookup_in(QSettings& settings) {
    return [&settings](std::string_view value_name) -> std::optional<std::string> {
        const QVariant value = settings.value(
            QString::fromUtf8(value_name.data(), static_cast<qsizetype>(value_name.size())));
        // Only text is a stored value; a registry number or binary reads as missing.
        if (value.typeId() != QMetaType::QString) return std::nullopt;
        return value.toString().toStdString();
    };
}

// The portable copy's settings file, or nothing when the copy is none.
std::filesystem::path portable_file() {
    std::error_code error;
    const std::filesystem::path folder = files::program_file(error).parent_path();
    if (folder.empty() || !std::filesystem::is_regular_file(folder / kPortableMarker, error)) {
        return {};
    }
    return folder / (std::string(kApplication) + ".ini");
}

}  // namespace

SettingsLocation::SettingsLocation() : m_portable_file(portable_file()) {
    m_name = m_portable_file.empty() ? open_key()->fileName().toStdString()
                                     : files::shown_path(m_portable_file);
}

std::optional<StoreProblem> SettingsLocation::create() const {
    if (!m_portable_file.empty()) return windows_file::create(m_portable_file);
    if (!open_key()->isWritable()) return m_name + ": the key cannot be opened for writing";
    return std::nullopt;
}

void SettingsLocation::look(const std::function<void(const Lookup&)>& see) const {
    if (!m_portable_file.empty()) return windows_file::look(m_portable_file, see);
    const auto settings = open_key();
    see(lookup_in(*settings));
}

std::optional<StoreProblem> SettingsLocation::update(const Decide& decide) const {
    const WriteLock lock(m_name, kWriteLockWait);
    if (lock.failure) return lock.failure;
    if (!m_portable_file.empty()) return windows_file::update(m_portable_file, decide);
    const auto settings = open_key();
    for (const SettingText& change : decide(lookup_in(*settings))) {
        settings->setValue(
            QString::fromUtf8(change.name.data(), static_cast<qsizetype>(change.name.size())),
            QString::fromStdString(change.text));
    }
    settings->sync();
    if (settings->status() != QSettings::NoError)
        return m_name + ": the registry refused the value";
    return std::nullopt;
}

void SettingsLocation::remove_leftovers() const {
    if (m_portable_file.empty()) return;
    // One try: with another instance writing, its new file is no leftover.
    const WriteLock lock(m_name, std::chrono::milliseconds(0));
    if (!lock.failure) windows_file::remove_leftovers(m_portable_file);
}

}  // namespace tamarind::shell
