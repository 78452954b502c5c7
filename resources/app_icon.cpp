/*
 * Describes the icon as a list of shapes in grid units and paints that list at the size asked for.
 * The list is built on first use and then stays unchanged; its order is the stacking order, so
 * later shapes cover earlier ones. Painting walks the list, leaves out details too fine for the
 * size, and lets the painter's scale turn grid units into pixels, so no shape needs to know the
 * size. The window icon's set is the same painting repeated for several sizes.
 */
#include "resources/app_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QRadialGradient>

#include <vector>

namespace tamarind::resources {
namespace {

using Kind = IconShape::Kind;
using Fill = IconFill::Kind;

const QColor kSegment(28, 32, 30, 225);
const QColor kGhost(28, 32, 30, 18);

// The values are given by position, so the order of IconFill's fields matters here and in
// linear().
IconFill solid(QColor colour) { return {Fill::Solid, colour, {}, {}, {}}; }
IconFill linear(QColor from, QColor to, QPointF start, QPointF end) {
    return {Fill::Linear, from, to, start, end};
}

// A min_size of 0 keeps the shape at every size. The stroke colour stays invalid, which means no
// outline unless the caller sets one.
IconShape rounded(QRectF rect, qreal radius, IconFill fill, int min_size = 0) {
    IconShape s;
    s.rect = rect;
    s.radius = radius;
    s.fill = fill;
    s.min_size = min_size;
    return s;
}

IconShape ellipse(QRectF rect, IconFill fill, int min_size = 0) {
    IconShape s = rounded(rect, 0, fill, min_size);
    s.kind = Kind::Ellipse;
    return s;
}

// The rectangle stays empty, since a polygon is drawn from its points alone.
IconShape polygon(QPolygonF points, IconFill fill, int min_size = 0) {
    IconShape s;
    s.kind = Kind::Polygon;
    s.points = std::move(points);
    s.fill = fill;
    s.min_size = min_size;
    return s;
}

// The little gardener with the honey pot, feet on the screen's ground line.
void add_hero(std::vector<IconShape>& shapes, QColor ink, qreal dx, int min_size) {
    // The shift is sideways only, so the feet stay at y 143, one unit above the ground line that
    // starts at 144.
    const QPointF d(dx, 0);
    shapes.push_back(ellipse(QRectF(72, 90, 18, 18).translated(d), solid(ink), min_size));
    shapes.push_back(polygon(QPolygonF({QPointF(72, 111), QPointF(90, 111), QPointF(97, 130),
                                        QPointF(65, 130)})
                                 .translated(d),
                             solid(ink), min_size));
    shapes.push_back(polygon(QPolygonF({QPointF(70, 132), QPointF(79, 132), QPointF(78, 143),
                                        QPointF(69, 143)})
                                 .translated(d),
                             solid(ink), min_size));
    shapes.push_back(polygon(QPolygonF({QPointF(83, 132), QPointF(92, 132), QPointF(93, 143),
                                        QPointF(84, 143)})
                                 .translated(d),
                             solid(ink), min_size));
    shapes.push_back(ellipse(QRectF(96, 110, 17, 15).translated(d), solid(ink), min_size));
}

// A bee flying left, with its wings and sting.
void add_bee(std::vector<IconShape>& shapes, QColor ink, QPointF at, int min_size) {
    // The wings have half the ink's alpha, 112 for a lit bee and 9 for a ghost. They come before
    // the body, which overlaps their lowest two units.
    QColor wing = ink;
    wing.setAlpha(ink.alpha() / 2);
    shapes.push_back(ellipse(QRectF(at + QPointF(4, -10), QSizeF(11, 12)), solid(wing), min_size));
    shapes.push_back(ellipse(QRectF(at + QPointF(14, -10), QSizeF(11, 12)), solid(wing), min_size));
    shapes.push_back(ellipse(QRectF(at, QSizeF(26, 17)), solid(ink), min_size));
    // The sting starts two units inside the 26-unit body, so no gap shows between them.
    shapes.push_back(polygon(QPolygonF({at + QPointF(24, 5), at + QPointF(33, 8.5),
                                        at + QPointF(24, 12)}),
                             solid(ink), min_size));
}

// LEFT or RIGHT: the red button in its dark ring, with the arrow.
void add_button(std::vector<IconShape>& shapes, QPointF centre, bool points_left) {
    const qreal r = 22;
    shapes.push_back(ellipse(QRectF(centre - QPointF(r + 5, r + 5), QSizeF(2 * r + 10, 2 * r + 10)),
                             solid(QColor(120, 78, 30))));
    // For a radial fill, end is not a point: its x carries the radius, here 30.8, and its y is
    // unused.
    IconFill face;
    face.kind = Fill::Radial;
    face.from = QColor(214, 96, 70);
    face.to = QColor(140, 34, 24);
    face.start = centre - QPointF(8, 8);
    face.end = QPointF(r * 1.4, 0);
    shapes.push_back(ellipse(QRectF(centre - QPointF(r, r), QSizeF(2 * r, 2 * r)), face));
    // The sign mirrors the arrow for the left button. Below 24 pixels the arrow is left out and a
    // plain red disc remains.
    const qreal s = points_left ? -1 : 1;
    shapes.push_back(polygon(QPolygonF({centre + QPointF(s * 10, 0), centre + QPointF(-s * 6, -10),
                                        centre + QPointF(-s * 6, 10)}),
                             solid(QColor(244, 196, 170)), 24));
}

std::vector<IconShape> make_shapes() {
    std::vector<IconShape> shapes;
    // The case, its shadow and the light on its rim.
    shapes.push_back(rounded(QRectF(14, 28, 228, 212), 40, solid(QColor(90, 60, 24, 80)), 32));
    // The body lies six units higher than its shadow, which therefore shows as a strip along the
    // bottom.
    IconShape body = rounded(
        QRectF(14, 22, 228, 212), 40,
        linear(QColor(250, 218, 140), QColor(212, 156, 66), QPointF(0, 22), QPointF(0, 234)));
    body.stroke = QColor(150, 104, 36);
    body.stroke_width = 5;
    shapes.push_back(body);
    // An empty fill leaves only the outline. It runs 11 units inside the body's edge all round and
    // is dropped below 48 pixels.
    IconShape rim = rounded(QRectF(25, 33, 206, 190), 31, {}, 48);
    rim.stroke = QColor(255, 236, 180, 160);
    rim.stroke_width = 3;
    shapes.push_back(rim);

    // The framed screen.
    shapes.push_back(rounded(QRectF(32, 40, 192, 124), 16, solid(QColor(52, 46, 44))));
    shapes.push_back(rounded(
        QRectF(42, 50, 172, 100), 4,
        linear(QColor(206, 214, 198), QColor(184, 194, 178), QPointF(0, 50), QPointF(0, 150))));

    // What the screen shows: the ground, the hero at the entry, a bee
    // coming down to head height, the gate; faint ghosts of unlit segments.
    shapes.push_back(rounded(QRectF(46, 144, 164, 3), 1, solid(kGhost), 32));
    // The ghosts go in before the lit figures and only from 48 pixels up; the lit hero and bee
    // appear at every size.
    add_hero(shapes, kGhost, 56, 48);
    add_bee(shapes, kGhost, QPointF(96, 64), 48);
    add_hero(shapes, kSegment, 0, 0);
    add_bee(shapes, kSegment, QPointF(142, 66), 0);
    // One closed outline, up the outside and back along the inside, gives an arch with posts seven
    // units thick and an open middle.
    shapes.push_back(polygon(
        QPolygonF({QPointF(184, 143), QPointF(184, 108), QPointF(190, 100), QPointF(204, 100),
                   QPointF(210, 108), QPointF(210, 143), QPointF(203, 143), QPointF(203, 110),
                   QPointF(191, 110), QPointF(191, 143)}),
        solid(kSegment), 24));

    // The glass's sheen.
    shapes.push_back(polygon(QPolygonF({QPointF(42, 50), QPointF(146, 50), QPointF(42, 128)}),
                             linear(QColor(255, 255, 255, 80), QColor(255, 255, 255, 0),
                                    QPointF(42, 50), QPointF(92, 100)),
                             32));

    // GAME A, GAME B and TIME between the two big buttons.
    for (qreal x : {103.0, 121.0, 139.0}) {
        // The three keys span x 103 to 153, centred on 128, the middle of the grid.
        shapes.push_back(rounded(QRectF(x, 184, 14, 8), 4, solid(QColor(74, 46, 18)), 32));
    }
    add_button(shapes, QPointF(62, 200), true);
    add_button(shapes, QPointF(194, 200), false);
    return shapes;
}

// Gradient points are in grid units like the shapes, so the painter's scale moves both together.
// The last return covers a kind outside the enum.
QBrush brush_for(const IconFill& fill) {
    switch (fill.kind) {
        case Fill::None:
            return Qt::NoBrush;
        case Fill::Solid:
            return fill.from;
        case Fill::Linear: {
            QLinearGradient g(fill.start, fill.end);
            g.setColorAt(0, fill.from);
            g.setColorAt(1, fill.to);
            return g;
        }
        case Fill::Radial: {
            QRadialGradient g(fill.start, fill.end.x());
            g.setColorAt(0, fill.from);
            g.setColorAt(1, fill.to);
            return g;
        }
    }
    return Qt::NoBrush;
}

}  // namespace

// The vector is not changed after it is built, so the span stays valid until the program's statics
// are destroyed. The first call may come from several threads at once.
std::span<const IconShape> app_icon_shapes() {
    static const std::vector<IconShape> shapes = make_shapes();
    return shapes;
}

// The size must be positive, as an empty image cannot be painted on.
QImage app_icon_picture(int size) {
    // Small sizes are drawn at four times the size and scaled down once, for
    // clean edges; from 48 pixels up the painter's own antialiasing is as
    // clean and sixteen times cheaper, which the window icon's start needs.
    const int kScale = size < 48 ? 4 : 1;
    QImage large(size * kScale, size * kScale, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::transparent);
    QPainter p(&large);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 16 the canvas is 64 pixels wide, so one grid unit is a quarter of a canvas pixel.
    // Stroke widths shrink by the same factor.
    p.scale(static_cast<qreal>(size * kScale) / kAppIconGrid,
            static_cast<qreal>(size * kScale) / kAppIconGrid);
    for (const IconShape& shape : app_icon_shapes()) {
        // This compares the size asked for, not the enlarged canvas: at 16, a shape with min_size
        // 24 is skipped although the canvas has 64 pixels.
        if (size < shape.min_size) continue;
        p.setBrush(brush_for(shape.fill));
        // The pen is set for each shape, or the outline of one would carry over to the next. A
        // default QPen would draw a black line, hence the explicit NoPen.
        p.setPen(shape.stroke.isValid() ? QPen(shape.stroke, shape.stroke_width) : QPen(Qt::NoPen));
        switch (shape.kind) {
            case Kind::RoundedRect:
                p.drawRoundedRect(shape.rect, shape.radius, shape.radius);
                break;
            case Kind::Ellipse:
                p.drawEllipse(shape.rect);
                break;
            case Kind::Polygon:
                p.drawPolygon(shape.points);
                break;
        }
    }
    p.end();
    // From 48 pixels up the size already fits, and only the change to straight alpha has an
    // effect.
    return large.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

QList<QImage> window_icon_pictures() {
    QList<QImage> pictures;
    for (int size : {16, 24, 32, 48, 64, 128}) pictures.push_back(app_icon_picture(size));
    return pictures;
}

}  // namespace tamarind::resources
