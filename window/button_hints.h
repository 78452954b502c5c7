#pragma once

// The tool tips of the face's elements: which key presses each button,
// from the key bindings of the moment, and for an element that shows the
// placeholder, which picture was not found where.

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>

#include "input/key_bindings.h"
#include "skin/gfx_init.h"

class QWidget;

namespace tamarind::window {

class ButtonHints {
public:
    // Rebuilds the hints from `keys`.
    void update(const input::KeyBindings& keys);
    // Takes the placeholders of a layout pass; the elements it gave a
    // picture lose theirs, the rest keep what they had.
    void update(const skin::LayoutOutcome& layout);
    // The hint of skin element N; empty for an element without one.
    QString of(int skin_number) const;
    // Shows the hint of element N at `global` while the pointer stays in
    // `rect` of `widget`; hides the tip shown for an element without one.
    void show(int skin_number, QPoint global, QWidget* widget, const QRect& rect) const;

private:
    std::array<QString, input::kHintCount> m_hints;
    std::array<QString, skin::kSkinElementCount + 1> m_missing;  // by skin number
};

}  // namespace tamarind::window
