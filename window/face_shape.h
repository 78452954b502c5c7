#pragma once

// The shape of the windowed face: every pixel drawn in a colour other than
// the see-through colour. On X11 it clips drawing and input alike; on
// Wayland, where a window cannot be shaped, it still decides which presses
// the window takes.

#include <QBitmap>
#include <QColor>
#include <QImage>
#include <QRegion>

#include <bitset>

#include "core/display.h"
#include "skin/face.h"

class QPainter;

namespace tamarind::window {

class FacePainter;

struct FaceShape {
    QRegion region;  // on the face at 1x
    // By skin number: elements that stick out of the bare face, whose
    // showing or hiding changes the shape.
    std::bitset<86> sensitive;
    // The face draws nothing at all: the region is its outline.
    bool outline_only = false;
};

// The shape of `face` as `display` lights it. An empty shape would be no
// mask at all, the whole face in its see-through colour; a face that draws
// nothing gets its outline instead, where the context menu is still a
// right-click away.
FaceShape face_shape_of(const FacePainter& painter, const skin::Face& face,
                        const core::Display& display);

// Paints the outline of an outline-only shape within `area`: dark outside,
// light inside, seen on any desktop.
void paint_outline(QPainter& painter, const QRect& area, const FaceShape& shape, QSize client);

// Makes everything of `area` outside `shape` transparent: the see-through
// pixels where the window cannot be shaped, or in a picture of it.
void clear_outside(QPainter& painter, const QRect& area, const QRegion& shape);

// Set bits where `face` differs from `see_through` (alpha ignored).
QBitmap shape_of(const QImage& face, QColor see_through);

// The ring of `width` pixels just inside `rect`: what the window shows of a
// face that draws nothing, so that it can still be found and right-clicked.
QRegion outline_of(const QRect& rect, int width);

// Whether `rect` lies wholly inside `region`.
bool covers(const QRegion& region, const QRect& rect);

}  // namespace tamarind::window
