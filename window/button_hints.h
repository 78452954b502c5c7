#pragma once

// The tool tips of the face's buttons: which key presses each, from the
// key bindings of the moment.

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>

#include "input/key_bindings.h"

class QWidget;

namespace tamarind::window {

class ButtonHints {
public:
    // Rebuilds the hints from `keys`.
    void update(const input::KeyBindings& keys);
    // The hint of skin element N; empty for an element without one.
    const QString& of(int skin_number) const;
    // Shows the hint of element N at `global` while the pointer stays in
    // `rect` of `widget`; hides the tip shown for an element without one.
    void show(int skin_number, QPoint global, QWidget* widget, const QRect& rect) const;

private:
    std::array<QString, input::kHintCount> m_hints;
};

}  // namespace tamarind::window
