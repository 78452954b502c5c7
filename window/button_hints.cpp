/*
 * Builds tooltip text for skin elements from two stored sources, key hints and missing-picture
 * messages. Each update overload refreshes only its own source, so neither disturbs the other.
 * of() joins the two and show() displays the result.
 */
#include "window/button_hints.h"

#include <QToolTip>

#include "skin/skin_findings.h"
#include "window/pointer_routing.h"

namespace tamarind::window {

void ButtonHints::update(const input::KeyBindings& keys) {
    const auto hints = keys.button_hints();
    for (std::size_t i = 0; i < hints.size(); ++i) {
        m_hints[i] = QString::fromStdString(hints[i].text);
    }
}

void ButtonHints::update(const skin::LayoutOutcome& layout) {
    // Clearing first lets a number in both lists keep its new message; one in neither list keeps
    // its earlier message.
    for (int n : layout.pictures_given) m_missing.at(static_cast<std::size_t>(n)).clear();
    for (const skin::MissingPicture& missing : layout.missing_pictures) {
        m_missing.at(static_cast<std::size_t>(missing.skin_number)) =
            QStringLiteral("Picture not found: %1 (looked in %2)")
                .arg(QString::fromStdString(missing.name),
                     QString::fromStdString(skin::shown_path(missing.folder)));
    }
}

QString ButtonHints::of(int skin_number) const {
    const int hint = role_of(skin_number).hint;
    const QString keys = hint >= 0 ? m_hints[static_cast<std::size_t>(hint)] : QString();
    // Numbers outside 1..kSkinElementCount get the key hint alone and never index m_missing.
    if (skin_number < 1 || skin_number > skin::kSkinElementCount) return keys;
    const QString& missing = m_missing[static_cast<std::size_t>(skin_number)];
    if (missing.isEmpty()) return keys;
    return keys.isEmpty() ? missing : missing + '\n' + keys;
}

void ButtonHints::show(int skin_number, QPoint global, QWidget* widget, const QRect& rect) const {
    const QString hint = of(skin_number);
    if (hint.isEmpty()) {
        // Takes down a tip still showing from another element.
        QToolTip::hideText();
    } else {
        QToolTip::showText(global, hint, widget, rect);
    }
}

}  // namespace tamarind::window
