#pragma once

// Small drawing helpers shared by the skin pictures: everything is painted at
// four times its size and scaled down once, which gives clean anti-aliased
// outlines at 1:1 without relying on the painter's own edge smoothing.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <functional>

namespace tamarind::skingen {

inline constexpr int kOversample = 4;

using PaintFn = std::function<void(QPainter&)>;

// A transparent picture of `size`, painted by `paint` in 1:1 coordinates on a
// four-times canvas (antialiasing on) and reduced once with area averaging.
QImage render_smooth(QSize size, const PaintFn& paint);

// The same, but returns the large canvas unreduced (for pictures that are
// cropped or masked before the reduction).
QImage render_large(QSize size, const PaintFn& paint);
QImage reduce(const QImage& large, QSize size);

// Multiplies every pixel's alpha (premultiplied image) by `factor`.
QImage scale_alpha(QImage image, double factor);

// A painter prepared for the large canvas: antialiased and scaled so that
// callers draw in 1:1 units.
void prepare_painter(QPainter& painter);

// Straight-alpha ARGB32 copy; what PNG and the preview work with.
QImage straight(const QImage& image);

}  // namespace tamarind::skingen
