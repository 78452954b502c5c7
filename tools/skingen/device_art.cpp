/*
 * Paints the handheld itself: the body with its printing and screen backing, the button rings and
 * pushed-in caps, the sheen over the glass, and the fullscreen backdrop and logo. The face is
 * rendered twice, at rest and with the caps down, and each render takes the same three steps:
 * smooth vector painting, then segment ghosts and recess shadows at 1:1, then a hard cut of the
 * outline to the key colour. The pressed-button pictures are cropped from the second face, so they
 * match the body around the caps. One shared helper supplies the button outlines, which keeps
 * wells and rings aligned.
 */
#include "tools/skingen/device_art.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>

#include "tools/skingen/face_layout.h"
#include "tools/skingen/fonts.h"
#include "tools/skingen/raster.h"

namespace tamarind::skingen {

namespace {

constexpr double kBodyRadius = 46;
constexpr double kGhostOpacity = 0.045;
const QColor kPrintDark{74, 44, 14};      // labels printed on the body
const QColor kPrintLight{236, 222, 186};  // ... and on the dark faceplate

QPainterPath body_outline() {
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, kFaceSize.width() - 1.0, kFaceSize.height() - 1.0),
                        kBodyRadius, kBodyRadius);
    return path;
}

void soft_shadow(QPainter& p, const QRectF& rect, double radius, int layers, double alpha) {
    p.setPen(Qt::NoPen);
    // Draws the widest layer first, each grown by i pixels and moved 1.5 down. The layers overlap,
    // so the darkness builds up towards the rectangle. Alpha is shared out evenly and truncated:
    // 0.28 over 4 layers gives 17 of 255 for each.
    for (int i = layers; i >= 1; --i) {
        p.setBrush(QColor(40, 20, 0, static_cast<int>(alpha / layers * 255)));
        p.drawRoundedRect(rect.adjusted(-i, -i + 1.5, i, i + 1.5), radius + i, radius + i);
    }
}

void centred_text(QPainter& p, const QFont& font, const QColor& colour, QPointF centre,
                  const QString& text, double spacing = 0) {
    QFont f = font;
    if (spacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    p.setFont(f);
    p.setPen(colour);
    const QFontMetricsF m(f);
    // Absolute spacing is added after each character, the last one too. Without taking one spacing
    // off, a spaced label would sit half a spacing too far left.
    const double w = m.horizontalAdvance(text) - spacing;
    // drawText takes the baseline, so half the cap height is added to centre capitals on the
    // point.
    p.drawText(QPointF(centre.x() - w / 2, centre.y() + m.capHeight() / 2), text);
}

// --- Buttons -----------------------------------------------------------------

// The ring (drawn by the _top picture) and what lies inside it (drawn into
// the body, or into the _down picture with the cap pushed in).
struct Well {
    QPainterPath outer;
    QPainterPath inner;
};

// Builds both outlines in the coordinates the caller needs: origin (0, 0) gives face coordinates
// for painting into the body, the well's top left gives coordinates local to the button's own
// picture. Sharing this keeps the separately drawn ring exactly over its recess.
Well well_of(const ButtonSpot& b, QPointF origin) {
    const QRectF r = QRectF(b.rect).translated(-origin);
    Well w;
    if (b.shape == ButtonShape::Round) {
        const QPointF c = r.center();
        // These radii are fixed to suit the 76-pixel round wells, with one pixel of margin and a
        // ring 4 pixels wide. They do not follow the rectangle's size, unlike the pill's insets
        // below.
        w.outer.addEllipse(c, 37.0, 37.0);
        w.inner.addEllipse(c, 33.0, 33.0);
    } else {
        const QRectF o = r.adjusted(0.5, 0.5, -0.5, -0.5);
        w.outer.addRoundedRect(o, o.height() / 2, o.height() / 2);
        const QRectF i = r.adjusted(3.0, 3.0, -3.0, -3.0);
        w.inner.addRoundedRect(i, i.height() / 2, i.height() / 2);
    }
    return w;
}

// dir is 1 for right and -1 for left and mirrors the x offsets about c. The edge colour goes down
// first, 1.2 pixels lower, so that it shows as a thin lip below the face.
void paint_arrow(QPainter& p, QPointF c, double dir, const QColor& face, const QColor& edge) {
    const QPolygonF tri(
        {c + QPointF(11 * dir, 0), c + QPointF(-7 * dir, -11), c + QPointF(-7 * dir, 11)});
    p.setPen(Qt::NoPen);
    p.setBrush(edge);
    p.drawPolygon(tri.translated(0, 1.2));
    p.setBrush(face);
    p.drawPolygon(tri);
}

// Works in face coordinates and sets pen and brush itself, so it can follow other painting. In
// both states the cap and its shadow stay inside the ring's inner edge: a raised round cap has
// radius 29, and its shadow, offset by (0.8, 2.6), still falls within the 33-pixel opening.
void paint_button_inside(QPainter& p, const ButtonSpot& b, bool pressed) {
    const QRectF r(b.rect);
    const Well w = well_of(b, {0, 0});
    // The floor of the recess, darker at the top where the faceplate shades it.
    QLinearGradient floor(r.topLeft(), r.bottomLeft());
    floor.setColorAt(0, QColor(44, 26, 12));
    floor.setColorAt(1, QColor(86, 56, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(floor);
    // Fills out to the outer edge, so the floor continues beneath the ring and no shell colour
    // shows along the ring's inner edge.
    p.drawPath(w.outer);

    // Positive is downwards, so a pressed round cap sits 2.2 pixels lower than a raised one. The
    // pill branch moves its cap through the insets instead.
    const double sink = pressed ? 1.6 : -0.6;
    if (b.shape == ButtonShape::Round) {
        const QPointF c = r.center() + QPointF(0, sink);
        const double radius = pressed ? 28.4 : 29.0;
        if (!pressed) {
            p.setBrush(QColor(20, 8, 0, 120));
            p.drawEllipse(c + QPointF(0.8, 2.6), radius, radius);
        }
        QRadialGradient cap(c + QPointF(-9, -11), radius * 1.5);
        cap.setColorAt(0, pressed ? QColor(150, 62, 38) : QColor(214, 112, 74));
        cap.setColorAt(0.55, pressed ? QColor(118, 42, 24) : QColor(168, 64, 36));
        cap.setColorAt(1, pressed ? QColor(86, 28, 14) : QColor(112, 38, 20));
        p.setBrush(cap);
        p.drawEllipse(c, radius, radius);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 220, 190, pressed ? 30 : 70), 1.0));
        p.drawEllipse(c, radius - 1.2, radius - 1.2);
        const double dir = b.name == "left" ? -1 : 1;
        paint_arrow(p, c, dir, pressed ? QColor(170, 92, 66) : QColor(232, 160, 124),
                    pressed ? QColor(70, 22, 10) : QColor(96, 30, 14));
    } else {
        const QRectF inner = r.adjusted(3.0, 3.0, -3.0, -3.0);
        // In the 38 by 16 opening the raised cap spans 0.4 to 13.6 from the top and the pressed
        // one 2.2 to 15.2, so it moves down and hardly changes size.
        const QRectF cap_rect =
            pressed ? inner.adjusted(1.6, 2.2, -1.6, -0.8) : inner.adjusted(1.2, 0.4, -1.2, -2.4);
        if (!pressed) {
            p.setBrush(QColor(20, 8, 0, 130));
            p.drawRoundedRect(cap_rect.translated(0.4, 2.0), cap_rect.height() / 2,
                              cap_rect.height() / 2);
        }
        QLinearGradient cap(cap_rect.topLeft(), cap_rect.bottomLeft());
        cap.setColorAt(0, pressed ? QColor(70, 52, 42) : QColor(128, 104, 88));
        cap.setColorAt(1, pressed ? QColor(50, 36, 28) : QColor(76, 58, 46));
        p.setBrush(cap);
        p.drawRoundedRect(cap_rect, cap_rect.height() / 2, cap_rect.height() / 2);
    }
}

void paint_ring(QPainter& p, const ButtonSpot& b, QPointF origin) {
    const Well w = well_of(b, origin);
    const QRectF r = QRectF(b.rect).translated(-origin);
    QLinearGradient bevel(r.topLeft(), r.bottomRight());
    bevel.setColorAt(0, QColor(120, 74, 22));
    bevel.setColorAt(0.5, QColor(176, 120, 44));
    bevel.setColorAt(1, QColor(250, 222, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(bevel);
    // Subtracting the inner path leaves the middle of the picture unpainted, so the cap underneath
    // shows through.
    QPainterPath ring = w.outer.subtracted(w.inner);
    p.drawPath(ring);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 20, 4, 200), 0.9));
    p.drawPath(w.inner);
}

// --- The body ------------------------------------------------------------------

void paint_speaker(QPainter& p, QPointF c) {
    p.setPen(Qt::NoPen);
    for (int ring = 0; ring <= 2; ++ring) {
        // One hole in the middle, then 6 and 12 at radii 7 and 14, which makes 19. The special
        // case for ring 0 also avoids a division by zero in the angle.
        const int count = ring == 0 ? 1 : ring * 6;
        for (int i = 0; i < count; ++i) {
            const double a = 2 * M_PI * i / count + (ring == 2 ? M_PI / 6 * 0 : 0);
            const QPointF h = c + QPointF(std::cos(a), std::sin(a)) * (ring * 7.0);
            p.setBrush(QColor(255, 236, 180, 110));
            p.drawEllipse(h + QPointF(0.3, 0.7), 2.0, 2.0);
            p.setBrush(QColor(58, 34, 12));
            p.drawEllipse(h, 1.9, 1.9);
        }
    }
}

void paint_honeycomb_mark(QPainter& p, QPointF c, double s, const QColor& colour) {
    p.setPen(QPen(colour, 1.2));
    p.setBrush(Qt::NoBrush);
    for (QPointF off : {QPointF(0, 0), QPointF(s * 1.75, 0), QPointF(s * 0.875, s * 1.52)}) {
        QPolygonF hex;
        for (int i = 0; i < 6; ++i) {
            const double a = M_PI / 3 * i + M_PI / 6;
            hex << c + off + QPointF(std::cos(a), std::sin(a)) * s;
        }
        p.drawPolygon(hex);
    }
}

// Paints back to front, so the order of the steps matters: shell, rim, faceplate, bezel, backing,
// printing, then buttons. With pressed set, all caps that have a pressed picture go in at once,
// because one such face supplies the crops for each of them.
void paint_body(QPainter& p, bool pressed) {
    const QPainterPath outline = body_outline();
    QLinearGradient shell(0, 0, 0, kFaceSize.height());
    shell.setColorAt(0, QColor(240, 196, 92));
    shell.setColorAt(0.5, QColor(230, 178, 70));
    shell.setColorAt(1, QColor(206, 146, 48));
    p.setPen(Qt::NoPen);
    p.setBrush(shell);
    p.drawPath(outline);
    QRadialGradient glow(QPointF(120, 40), 360);
    glow.setColorAt(0, QColor(255, 246, 210, 90));
    glow.setColorAt(1, QColor(255, 246, 210, 0));
    p.setBrush(glow);
    p.drawPath(outline);

    // Moulded edge: a dark rim, a light bevel inside it, a shallow groove.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(104, 62, 16), 3.0));
    p.drawPath(outline);
    QPainterPath bevel;
    bevel.addRoundedRect(QRectF(4, 4, kFaceSize.width() - 8, kFaceSize.height() - 8),
                         kBodyRadius - 3.5, kBodyRadius - 3.5);
    p.setPen(QPen(QColor(255, 238, 192, 140), 1.4));
    p.drawPath(bevel);
    QPainterPath groove;
    groove.addRoundedRect(QRectF(11, 11, kFaceSize.width() - 22, kFaceSize.height() - 22),
                          kBodyRadius - 10, kBodyRadius - 10);
    p.setPen(QPen(QColor(120, 72, 18, 70), 1.0));
    p.drawPath(groove);
    p.setPen(QPen(QColor(255, 240, 200, 90), 1.0));
    p.drawPath(groove.translated(0, 1.0));

    // Faceplate and the screen's bezel.
    soft_shadow(p, kFaceplate, 16, 4, 0.28);
    QLinearGradient plate(kFaceplate.topLeft(), kFaceplate.bottomLeft());
    plate.setColorAt(0, QColor(76, 54, 40));
    plate.setColorAt(1, QColor(48, 34, 26));
    p.setBrush(plate);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(kFaceplate, 16, 16);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 230, 196, 60), 1.0));
    p.drawRoundedRect(QRectF(kFaceplate).adjusted(1.5, 1.5, -1.5, -1.5), 14.5, 14.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(22, 15, 11));
    p.drawRoundedRect(QRectF(kScreen).adjusted(-5, -5, 5, 5), 6, 6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 230, 196, 40), 1.0));
    p.drawRoundedRect(QRectF(kScreen).adjusted(-5.5, -5.5, 5.5, 5.5), 6.5, 6.5);

    // The liquid crystal's backing.
    QLinearGradient lcd(kScreen.topLeft(), kScreen.bottomRight());
    lcd.setColorAt(0, lcd_light());
    lcd.setColorAt(1, lcd_dark());
    p.setPen(Qt::NoPen);
    p.setBrush(lcd);
    p.drawRect(kScreen);
    p.save();
    // paint_lcd_print moves to the screen's origin itself. The clip keeps strokes near the edge
    // off the bezel, and the save and restore around it lift it again for the printing below.
    p.setClipRect(kScreen);
    paint_lcd_print(p);
    p.restore();

    // Printing on the faceplate and the body.
    p.setFont(skin_font(Face::SerifBoldItalic, 16));
    p.setPen(kPrintLight);
    p.drawText(QPointF(124, 288), QStringLiteral("Tamarind"));
    QFont small = skin_font(Face::SansBold, 8);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    p.setFont(small);
    p.setPen(QColor(236, 222, 186, 190));
    const QString model = QStringLiteral("LCD GAME  \u00b7  CLOCK");
    p.drawText(QPointF(440 - QFontMetricsF(small).horizontalAdvance(model) + 1.6, 286), model);

    centred_text(p, skin_font(Face::SansBold, 15), kPrintDark, QPointF(282, 328),
                 QStringLiteral("MEADOW RUN"), 3.0);
    paint_honeycomb_mark(p, QPointF(178, 322), 4.2, QColor(122, 74, 18, 170));
    paint_honeycomb_mark(p, QPointF(372, 322), 4.2, QColor(122, 74, 18, 170));
    paint_speaker(p, QPointF(58, 106));

    const QFont button_font = skin_font(Face::SansBold, 8);
    for (const ButtonSpot& b : kButtons) {
        paint_button_inside(p, b, pressed && b.has_pressed_picture);
        const QRectF r(b.rect);
        if (b.shape == ButtonShape::Pill) {
            // The label lies outside the well's rectangle, so the crop for the pressed picture
            // leaves it out. The length is passed along because a string_view need not end in a
            // null.
            centred_text(p, button_font, kPrintDark, QPointF(r.center().x(), r.top() - 7),
                         QString::fromLatin1(b.label.data(), static_cast<int>(b.label.size())),
                         0.6);
        } else {
            centred_text(p, skin_font(Face::SansBold, 10), kPrintDark,
                         QPointF(r.center().x(), r.bottom() + 14),
                         QString::fromLatin1(b.label.data(), static_cast<int>(b.label.size())),
                         1.4);
        }
    }
}

// Inner shadow of the screen recess and the ghosts of every segment; these
// are drawn at 1:1 so that the ghosts keep the segments' own pixels.
void finish_screen(QImage& face, const std::vector<Picture>& segments,
                   const std::vector<QRect>& digits) {
    QPainter p(&face);
    p.setOpacity(kGhostOpacity);
    const QImage* eight = nullptr;
    for (const Picture& s : segments) {
        // Noted before the skip below: the number pictures share one rectangle and would pile up
        // on a single digit position. The 8 has all seven bars, so it serves as the ghost of a
        // digit and is drawn once at each position. If it is absent, the digits get no ghost.
        if (s.name == "im_panel_number_8") eight = &s.image;
        if (s.name.rfind("im_panel_number_", 0) == 0) continue;
        p.drawImage(s.rect.topLeft(), s.image);
    }
    if (eight) {
        for (const QRect& d : digits) p.drawImage(d.topLeft(), *eight);
    }
    // Back to full opacity, or the recess shadows would nearly vanish too.
    p.setOpacity(1.0);
    QLinearGradient top(0, kScreen.top(), 0, kScreen.top() + 7);
    top.setColorAt(0, QColor(20, 30, 20, 60));
    top.setColorAt(1, QColor(20, 30, 20, 0));
    p.fillRect(QRect(kScreen.left(), kScreen.top(), kScreen.width(), 7), top);
    QLinearGradient left(kScreen.left(), 0, kScreen.left() + 5, 0);
    left.setColorAt(0, QColor(20, 30, 20, 40));
    left.setColorAt(1, QColor(20, 30, 20, 0));
    p.fillRect(QRect(kScreen.left(), kScreen.top(), 5, kScreen.height()), left);
}

// Hard outline: a pixel is body or exactly the see-through colour, never a
// blend of the two (the window's shape would get a pink fringe).
QImage key_outline(const QImage& face) {
    QImage out(face.size(), QImage::Format_RGB32);
    // ARGB32 is not premultiplied, so a half-covered edge pixel keeps its full body colour, not a
    // darkened one, when its alpha is dropped.
    const QImage src = face.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            QRgb c = in[x];
            if (qAlpha(c) < 128) {
                line[x] = kKeyColour;
                continue;
            }
            // Sets alpha to 255, which the comparison needs because kKeyColour carries it too. The
            // replacement is one step of red away.
            c = qRgb(qRed(c), qGreen(c), qBlue(c));
            if (c == kKeyColour) c = qRgb(254, 0, 255);  // never a hole inside the body
            line[x] = c;
        }
    }
    return out;
}

// Ghosts and shadows go in before the outline is cut, while the face still has its alpha. The
// painter in finish_screen ends on return, so key_outline reads a finished image.
QImage render_face(bool pressed, const std::vector<Picture>& segments,
                   const std::vector<QRect>& digits) {
    QImage face = render_smooth(kFaceSize, [pressed](QPainter& p) { paint_body(p, pressed); });
    finish_screen(face, segments, digits);
    return key_outline(face);
}

QImage glass() {
    return render_smooth(kScreen.size(), [](QPainter& p) {
        const double w = kScreen.width();
        const double h = kScreen.height();
        const auto band = [&](double x0, double width, int alpha) {
            QPolygonF poly(
                {{x0, 0}, {x0 + width, 0}, {x0 + width - h * 0.55, h}, {x0 - h * 0.55, h}});
            QLinearGradient g(QPointF(x0, 0), QPointF(x0 + width, 0));
            g.setColorAt(0, QColor(255, 255, 255, 0));
            g.setColorAt(0.5, QColor(255, 255, 255, alpha));
            g.setColorAt(1, QColor(255, 255, 255, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawPolygon(poly);
        };
        band(w * 0.10, w * 0.30, 30);
        band(w * 0.44, w * 0.08, 18);
        QLinearGradient corner(QPointF(w, h), QPointF(w * 0.7, h * 0.6));
        corner.setColorAt(0, QColor(255, 255, 255, 16));
        corner.setColorAt(1, QColor(255, 255, 255, 0));
        // The pen is still off from the band calls, so this rectangle adds the corner glow without
        // an outline.
        p.setBrush(corner);
        p.drawRect(QRectF(0, 0, w, h));
    });
}

// A small reproducible random sequence for the backdrop's scattered lights.
class Lcg {
public:
    // Steps the state modulo 2^64 through unsigned wrap-around, then keeps the top 53 bits, which
    // a double holds exactly. The result runs from 0 up to but not including 1.
    double next() {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(m_state >> 11) / static_cast<double>(1ULL << 53);
    }

private:
    std::uint64_t m_state = 0x7a3a51d5ULL;
};

}  // namespace

// The rings are painted apart from the face, with alpha. The pressed pictures are plain copies out
// of the pressed face, so they bring the shell around the well with them. Rectangles are in face
// coordinates.
DeviceArt device_art(const std::vector<Picture>& segments, const std::vector<QRect>& digits) {
    DeviceArt art;
    art.body = render_face(false, segments, digits);
    const QImage pressed = render_face(true, segments, digits);
    for (const ButtonSpot& b : kButtons) {
        const std::string name(b.name);
        const QPointF origin = b.rect.topLeft();
        art.tops.push_back(
            {"btn_" + name + "_top", b.rect,
             render_smooth(b.rect.size(), [&](QPainter& p) { paint_ring(p, b, origin); })});
        if (b.has_pressed_picture) {
            art.downs.push_back({"btn_" + name + "_down", b.rect, pressed.copy(b.rect)});
        }
    }
    art.glass = {"im_background_screen_top", kScreen, glass()};
    return art;
}

QImage backdrop() {
    QImage image(kBackdropSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double w = kBackdropSize.width();
    const double h = kBackdropSize.height();
    QRadialGradient base(QPointF(w * 0.5, h * 0.46), w * 0.62);
    base.setColorAt(0, QColor(118, 80, 40));
    base.setColorAt(0.6, QColor(70, 46, 26));
    base.setColorAt(1, QColor::fromRgb(kBackdropEdge));
    p.fillRect(image.rect(), base);

    // Honeycomb, strongest in the middle and fading outwards.
    const double s = 34;
    const double dx = s * std::sqrt(3.0);
    const double dy = s * 1.5;
    // Both loops start at -1 and run past the far edges so that cut-off cells fill the borders.
    // Rows lie 51 pixels apart and columns 58.9, with odd rows shifted by half a column. For row
    // -1 the remainder is -1, which still counts as odd here.
    for (int row = -1; row * dy < h + s; ++row) {
        for (int col = -1; col * dx < w + dx; ++col) {
            const QPointF c(col * dx + (row % 2 ? dx / 2 : 0), row * dy);
            // Distance from the centre, scaled to the picture: 0 in the middle, 1 at the middle of
            // each edge, more in the corners. Halfway to the right edge, d = 0.5 gives an outline
            // alpha of 17 and a fill alpha of 3.
            const double d = std::hypot((c.x() - w / 2) / (w / 2), (c.y() - h / 2) / (h / 2));
            const int alpha = static_cast<int>(std::max(0.0, 1.0 - d) * 34);
            if (alpha <= 0) continue;
            QPolygonF hex;
            for (int i = 0; i < 6; ++i) {
                const double a = M_PI / 3 * i + M_PI / 6;
                hex << c + QPointF(std::cos(a), std::sin(a)) * (s - 2);
            }
            p.setPen(QPen(QColor(255, 214, 140, alpha), 1.6));
            p.setBrush(QColor(255, 200, 110, alpha / 5));
            p.drawPolygon(hex);
        }
    }

    // Soft out-of-focus lights.
    Lcg random;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 46; ++i) {
        // Each light takes four numbers from the sequence, so adding or dropping a draw changes
        // the lights after it.
        const QPointF c(random.next() * w, random.next() * h);
        const double r = 24 + random.next() * 90;
        const int alpha = 14 + static_cast<int>(random.next() * 30);
        QRadialGradient light(c, r);
        light.setColorAt(0, QColor(255, 224, 160, alpha));
        light.setColorAt(0.7, QColor(255, 224, 160, alpha * 2 / 3));
        light.setColorAt(1, QColor(255, 224, 160, 0));
        p.setBrush(light);
        p.drawEllipse(c, r, r);
    }

    // Vignette into the surround colour, so a larger screen shows no seam.
    p.save();
    p.translate(w / 2, h / 2);
    // In this scaled space the picture spans -1 to 1 both ways, so the unit circle becomes an
    // ellipse touching the middle of each edge. Beyond radius 1 the gradient holds its last stop,
    // which leaves the corners in the solid edge colour.
    p.scale(w / 2, h / 2);
    QRadialGradient vignette(QPointF(0, 0), 1.0);
    QColor edge = QColor::fromRgb(kBackdropEdge);
    vignette.setColorAt(0, QColor(edge.red(), edge.green(), edge.blue(), 0));
    vignette.setColorAt(0.55, QColor(edge.red(), edge.green(), edge.blue(), 0));
    vignette.setColorAt(1, edge);
    p.setBrush(vignette);
    p.drawRect(QRectF(-1.5, -1.5, 3, 3));
    p.restore();
    return image;
}

QImage logo() {
    return render_smooth(kLogoSize, [](QPainter& p) {
        // The pod: three seeds in a curved brown husk, with a leaf.
        QPainterPath pod;
        // The path ends where it began, and its right tip at (148, 24) is also where the leaf
        // starts, so moving that tip means moving the leaf.
        pod.moveTo(70, 24);
        pod.cubicTo(78, 10, 96, 14, 100, 18);
        pod.cubicTo(108, 10, 122, 12, 130, 20);
        pod.cubicTo(136, 14, 146, 16, 148, 24);
        pod.cubicTo(142, 32, 128, 34, 120, 30);
        pod.cubicTo(112, 36, 98, 36, 92, 31);
        pod.cubicTo(84, 36, 72, 34, 70, 24);
        p.setPen(QPen(QColor(40, 22, 8, 160), 3.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(pod.translated(1.5, 2.0));
        QLinearGradient husk(QPointF(0, 12), QPointF(0, 36));
        husk.setColorAt(0, QColor(190, 124, 62));
        husk.setColorAt(1, QColor(120, 70, 30));
        p.setPen(QPen(QColor(245, 228, 188), 1.6));
        p.setBrush(husk);
        p.drawPath(pod);
        QPainterPath leaf;
        leaf.moveTo(148, 24);
        leaf.cubicTo(156, 10, 170, 8, 178, 10);
        leaf.cubicTo(172, 20, 160, 26, 148, 24);
        p.setBrush(QColor(128, 160, 80));
        p.drawPath(leaf);

        const QFont font = skin_font(Face::SerifBoldItalic, 44);
        const QFontMetricsF m(font);
        const QString word = QStringLiteral("Tamarind");
        const double x = (kLogoSize.width() - m.horizontalAdvance(word)) / 2;
        p.setFont(font);
        p.setPen(QColor(30, 16, 6, 170));
        p.drawText(QPointF(x + 2, 74), word);
        p.setPen(QColor(246, 232, 196));
        p.drawText(QPointF(x, 72), word);
        QFont tag = skin_font(Face::SansBold, 9);
        tag.setLetterSpacing(QFont::AbsoluteSpacing, 2.4);
        const QString line = QStringLiteral("MEADOW RUN");
        const double tw = QFontMetricsF(tag).horizontalAdvance(line) - 2.4;
        p.setFont(tag);
        p.setPen(QColor(246, 214, 140));
        p.drawText(QPointF((kLogoSize.width() - tw) / 2, 92), line);
    });
}

}  // namespace tamarind::skingen
