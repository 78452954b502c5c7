/*
 * Tells which pixels of a face image count as drawn, and does the region arithmetic for its
 * outline and for containment.
 */
#include "window/face_shape.h"

namespace tamarind::window {

QBitmap shape_of(const QImage& face, QColor see_through) {
    // RGB32 makes every pixel opaque, so only colour decides the match.
    const QImage opaque = face.convertToFormat(QImage::Format_RGB32);
    return QBitmap::fromImage(opaque.createMaskFromColor(see_through.rgb(), Qt::MaskInColor));
}

QRegion outline_of(const QRect& rect, int width) {
    return QRegion(rect) - QRegion(rect.adjusted(width, width, -width, -width));
}

bool covers(const QRegion& region, const QRect& rect) {
    return (QRegion(rect) - region).isEmpty();
}

}  // namespace tamarind::window
