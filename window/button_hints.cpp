#include "window/button_hints.h"

#include <QToolTip>

#include "window/pointer_routing.h"

namespace tamarind::window {

void ButtonHints::update(const input::KeyBindings& keys) {
    const auto hints = keys.button_hints();
    for (std::size_t i = 0; i < hints.size(); ++i) {
        m_hints[i] = QString::fromStdString(hints[i].text);
    }
}

const QString& ButtonHints::of(int skin_number) const {
    static const QString none;
    const int hint = role_of(skin_number).hint;
    return hint >= 0 ? m_hints[static_cast<std::size_t>(hint)] : none;
}

void ButtonHints::show(int skin_number, QPoint global, QWidget* widget, const QRect& rect) const {
    const QString& hint = of(skin_number);
    if (hint.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(global, hint, widget, rect);
    }
}

}  // namespace tamarind::window
