/*
 * Turns a list of shapes into the text of one SVG document. Each shape passes through the same
 * steps: its gradient, if it has one, is added to the definitions, its fill and stroke become
 * attributes, and its geometry becomes an element that carries them. A shape and its gradient are
 * tied together by an id that must be the same in both places. Definitions and elements are
 * gathered separately and joined at the end.
 */
#include "tools/icongen/svg_writer.h"

#include <QStringList>

namespace tamarind::icongen {
namespace {

using resources::IconFill;
using resources::IconShape;

// Six significant digits, so a third becomes 0.333333. QString::number ignores the user's locale,
// so the decimal mark is a point, as SVG requires.
QString num(qreal v) { return QString::number(v, 'g', 6); }

// `name`="#rrggbb" and its opacity, which SVG keeps apart.
QString paint(const char* name, const QColor& colour) {
    QString text = QStringLiteral(" %1=\"%2\"").arg(name, colour.name(QColor::HexRgb));
    // HexRgb leaves the alpha out, so it is written separately unless the colour is opaque. An
    // alpha of 128 gives an opacity of 0.501961.
    if (colour.alpha() != 255) {
        text += QStringLiteral(" %1-opacity=\"%2\"").arg(name, num(colour.alphaF()));
    }
    return text;
}

QString stop(qreal offset, const QColor& colour) {
    QString text = QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\"")
                       .arg(num(offset), colour.name(QColor::HexRgb));
    if (colour.alpha() != 255) text += QStringLiteral(" stop-opacity=\"%1\"").arg(num(colour.alphaF()));
    return text + QStringLiteral("/>");
}

// The gradient's definition, or nothing for a plain fill.
QString gradient(const IconFill& fill, const QString& id) {
    QString open;
    QString tag;
    if (fill.kind == IconFill::Kind::Linear) {
        tag = QStringLiteral("linearGradient");
        open = QStringLiteral("x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"")
                   .arg(num(fill.start.x()), num(fill.start.y()), num(fill.end.x()),
                        num(fill.end.y()));
    } else if (fill.kind == IconFill::Kind::Radial) {
        tag = QStringLiteral("radialGradient");
        // A radial fill keeps its centre in start and its radius in end.x(); end.y() is not used.
        open = QStringLiteral("cx=\"%1\" cy=\"%2\" r=\"%3\"")
                   .arg(num(fill.start.x()), num(fill.start.y()), num(fill.end.x()));
    } else {
        return {};
    }
    // With userSpaceOnUse the coordinates are in the units of the whole drawing. Without it SVG
    // would read them as fractions of the shape's bounding box.
    return QStringLiteral("    <%1 id=\"%2\" gradientUnits=\"userSpaceOnUse\" %3>%4%5</%1>\n")
        .arg(tag, id, open, stop(0, fill.from), stop(1, fill.to));
}

QString fill_attributes(const IconFill& fill, const QString& id) {
    switch (fill.kind) {
        case IconFill::Kind::None:
            // This has to be spelled out, because SVG fills a shape with black when no fill is
            // given.
            return QStringLiteral(" fill=\"none\"");
        case IconFill::Kind::Solid:
            return paint("fill", fill.from);
        case IconFill::Kind::Linear:
        case IconFill::Kind::Radial:
            return QStringLiteral(" fill=\"url(#%1)\"").arg(id);
    }
    return {};
}

QString element(const IconShape& shape, const QString& attributes) {
    const QRectF& r = shape.rect;
    switch (shape.kind) {
        case IconShape::Kind::RoundedRect:
            return QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\"%6/>\n")
                .arg(num(r.x()), num(r.y()), num(r.width()), num(r.height()), num(shape.radius),
                     attributes);
        case IconShape::Kind::Ellipse:
            // The rectangle is the ellipse's bounding box: x 10, y 20, width 40, height 30 gives
            // centre 30,35 and radii 20 and 15.
            return QStringLiteral("  <ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\"%5/>\n")
                .arg(num(r.center().x()), num(r.center().y()), num(r.width() / 2),
                     num(r.height() / 2), attributes);
        case IconShape::Kind::Polygon: {
            QStringList points;
            for (const QPointF& p : shape.points) points << num(p.x()) + ',' + num(p.y());
            // Under the even-odd rule, an area the outline encloses twice is left open as a hole.
            return QStringLiteral("  <polygon points=\"%1\" fill-rule=\"evenodd\"%2/>\n")
                .arg(points.join(' '), attributes);
        }
    }
    return {};
}

}  // namespace

QString svg_document(std::span<const IconShape> shapes, int grid) {
    QString defs;
    QString body;
    int n = 0;
    for (const IconShape& shape : shapes) {
        // The counter advances for plain fills too, so ids are unique but may have gaps: with a
        // solid second shape, only g1 and g3 are defined.
        const QString id = QStringLiteral("g%1").arg(++n);
        defs += gradient(shape.fill, id);
        QString attributes = fill_attributes(shape.fill, id);
        // An invalid colour means the shape has no outline; no stroke attribute is written, and
        // SVG draws none by default.
        if (shape.stroke.isValid()) {
            attributes += paint("stroke", shape.stroke) +
                          QStringLiteral(" stroke-width=\"%1\"").arg(num(shape.stroke_width));
        }
        // Later elements are painted over earlier ones, so the order of the shapes must be kept.
        body += element(shape, attributes);
    }
    const QString size = QString::number(grid);
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                          "viewBox=\"0 0 %1 %1\">\n"
                          "  <title>Tamarind</title>\n"
                          "  <defs>\n%2  </defs>\n%3</svg>\n")
        .arg(size, defs, body);
}

}  // namespace tamarind::icongen
