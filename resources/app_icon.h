#pragma once

// The program's square icon: the device's face seen close, honey-coloured
// case, the liquid-crystal screen with the hero and a bee, the two red
// buttons. It is a list of plain shapes on a 256-unit grid, so that one
// description gives both the pictures drawn here (window icon, the icon
// theme's PNGs) and the scalable SVG that tools/icongen writes.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <span>

namespace tamarind::resources {

inline constexpr int kAppIconGrid = 256;

struct IconFill {
    enum class Kind { None, Solid, Linear, Radial };
    Kind kind = Kind::None;
    QColor from;  // the colour of a solid fill
    QColor to;
    QPointF start;  // linear: from start to end; radial: the centre
    QPointF end;    // radial: end.x() is the radius
};

struct IconShape {
    enum class Kind { RoundedRect, Ellipse, Polygon };
    Kind kind = Kind::RoundedRect;
    QRectF rect;  // rounded rectangle and ellipse
    qreal radius = 0;
    QPolygonF points;  // polygon
    IconFill fill;
    QColor stroke;  // no outline when invalid
    qreal stroke_width = 0;
    int min_size = 0;  // details left out of pictures smaller than this
};

// The shapes from the bottom up.
std::span<const IconShape> app_icon_shapes();

// The icon drawn at `size` x `size`, straight alpha.
QImage app_icon_picture(int size);

// The window icon's pictures, at the sizes task bars and window lists ask
// for (larger ones come from the icon theme through the desktop entry).
// Safe to call on any thread.
QList<QImage> window_icon_pictures();

}  // namespace tamarind::resources
