#pragma once

// The typefaces the skin prints with. The Liberation fonts are loaded from
// their files when present so that the pictures do not depend on which font
// the system would substitute; otherwise the family is asked for by name.

#include <QFont>

namespace tamarind::skingen {

enum class Face { Sans, SansBold, SerifBoldItalic };

// Requires a QGuiApplication.
QFont skin_font(Face face, int pixel_size);

}  // namespace tamarind::skingen
