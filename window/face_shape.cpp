/*
 * Works out which pixels of the face are solid, so that a window can take that shape, and paints
 * the parts that depend on it. face_shape_of() renders the face offscreen at 1x and turns every
 * pixel that differs from the see-through colour into a region, falling back to a plain frame when
 * none does. paint_outline() draws that frame, and clear_outside() erases what lies beyond a
 * region.
 */
#include "window/face_shape.h"

#include <QPainter>

#include "skin/skin_elements.h"
#include "window/face_painter.h"

namespace tamarind::window {

namespace {

constexpr int kOutlineWidth = 4;  // of a face that draws nothing

}  // namespace

FaceShape face_shape_of(const FacePainter& painter, const skin::Face& face,
                        const core::Display& display) {
    FaceShape shape;
    QImage canvas(face.client, QImage::Format_ARGB32_Premultiplied);
    QPainter on_canvas(&canvas);
    const QRect all(QPoint(0, 0), face.client);

    // Only the elements that can stick out of the bare face make the shape
    // be redone when the device shows or hides them.
    const core::Display nothing_lit;
    painter.paint(on_canvas, all, face, nothing_lit);
    const QRegion bare(shape_of(canvas, face.see_through_colour));
    for (int n = 1; n <= 85; ++n) {
        const QRect& r = face.image(n).rect;
        if (skin::skin_element_segment(n) && !r.isEmpty() && !covers(bare, r)) {
            shape.sensitive.set(static_cast<std::size_t>(n));
        }
    }

    // The same canvas serves again: paint() first overwrites the whole area in Source mode, so
    // nothing of the first pass remains.
    painter.paint(on_canvas, all, face, display);
    on_canvas.end();
    shape.region = QRegion(shape_of(canvas, face.see_through_colour));
    if (shape.region.isEmpty()) {
        shape.outline_only = true;
        shape.region = outline_of(all, kOutlineWidth);
    }
    return shape;
}

void paint_outline(QPainter& painter, const QRect& area, const FaceShape& shape, QSize client) {
    const QRect all(QPoint(0, 0), client);
    const int half = kOutlineWidth / 2;
    painter.setClipRegion(QRegion(area) & shape.region);
    // Black, then white two pixels further in: the clip leaves a four-pixel frame, black outside
    // and white inside.
    painter.fillRect(all, Qt::black);
    painter.fillRect(all.adjusted(half, half, -half, -half), Qt::white);
    painter.setClipping(false);
}

// The painter comes back still clipped and in Clear mode, so later drawing with it would erase
// unless both are reset.
void clear_outside(QPainter& painter, const QRect& area, const QRegion& shape) {
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setClipRegion(QRegion(area) - shape);
    painter.fillRect(area, Qt::transparent);
}

QBitmap shape_of(const QImage& face, QColor see_through) {
    const QImage opaque = face.convertToFormat(QImage::Format_RGB32);
    // MaskInColor marks the matching pixels white, which a bitmap holds as unset, so the set bits
    // are the solid pixels. The match is exact: a slightly blended shade counts as solid.
    return QBitmap::fromImage(opaque.createMaskFromColor(see_through.rgb(), Qt::MaskInColor));
}

// If the rectangle is no more than twice `width` across, the inner one is empty and the whole
// rectangle is returned.
QRegion outline_of(const QRect& rect, int width) {
    return QRegion(rect) - QRegion(rect.adjusted(width, width, -width, -width));
}

bool covers(const QRegion& region, const QRect& rect) {
    return (QRegion(rect) - region).isEmpty();
}

}  // namespace tamarind::window
