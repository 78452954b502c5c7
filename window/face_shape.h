#pragma once

// The shape of the windowed face: every pixel drawn in a colour other than
// the see-through colour. On X11 it clips drawing and input alike; on
// Wayland, where a window cannot be shaped, it still decides which presses
// the window takes.

#include <QBitmap>
#include <QColor>
#include <QImage>
#include <QRegion>

namespace tamarind::window {

// Set bits where `face` differs from `see_through` (alpha ignored).
QBitmap shape_of(const QImage& face, QColor see_through);

// The ring of `width` pixels just inside `rect`: what the window shows of a
// face that draws nothing, so that it can still be found and right-clicked.
QRegion outline_of(const QRect& rect, int width);

// Whether `rect` lies wholly inside `region`.
bool covers(const QRegion& region, const QRect& rect);

}  // namespace tamarind::window
