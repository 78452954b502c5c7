// The settings in the Windows registry, through QSettings, which there
// reads and writes each value directly in the registry.

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

#include "shell/settings_location.h"

namespace tamarind::shell {

namespace {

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

}  // namespace

SettingsLocation::SettingsLocation() : m_name(open_key()->fileName().toStdString()) {}

std::optional<StoreProblem> SettingsLocation::create() const {
    if (!open_key()->isWritable()) return m_name + ": the key cannot be opened for writing";
    return std::nullopt;
}

void SettingsLocation::look(const std::function<void(const Lookup&)>& see) const {
    const auto settings = open_key();
    see(lookup_in(*settings));
}

std::optional<StoreProblem> SettingsLocation::update(const Decide& decide) const {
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

void SettingsLocation::remove_leftovers() const {}

}  // namespace tamarind::shell
