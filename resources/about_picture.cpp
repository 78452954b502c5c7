/*
 * Paints the about dialog's picture from back to front: the card, the device on it, then the texts
 * and trefoils, each laid over what came before. Everything is placed in final pixels multiplied
 * by kScale, and the finished canvas is scaled down in one step. The helpers share one painter and
 * leave their last pen and brush set on it, so a step that needs another look has to set it first.
 * The result is kept for the life of the program, and because it contains text, a QGuiApplication
 * has to exist before the first request.
 */
#include "resources/about_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>

namespace tamarind::resources {
namespace {

// Drawn at four times the size and scaled down once, for clean edges.
constexpr int kScale = 4;

const QColor kGoldLight(240, 200, 110);
const QColor kGoldDark(196, 140, 52);
const QColor kInk(74, 46, 18);
const QColor kBezel(52, 46, 44);
const QColor kLcdTop(206, 214, 198);
const QColor kLcdBottom(184, 194, 178);
const QColor kSegment(28, 32, 30, 225);
const QColor kGhost(28, 32, 30, 22);

// Seven-segment digits, bits a..g from bit 0.
constexpr std::array<unsigned, 10> kDigitSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                     0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// One digit of width w and height h with its top left at (x, y); the
// segments not lit are printed faintly, as on a real screen.
void draw_digit(QPainter& p, qreal x, qreal y, qreal w, qreal h, int digit) {
    const qreal t = w * 0.2;  // stroke thickness
    const qreal m = h / 2;
    // The order must match the bits of kDigitSegments, as the loop below uses one index for both.
    // The bars are inset by parts of t so that the upper and lower uprights leave a gap of 0.6 t
    // between them.
    const std::array<QRectF, 7> bars = {QRectF(x + t * 0.6, y, w - t * 1.2, t),               // a
                                        QRectF(x + w - t, y + t * 0.6, t, m - t * 0.9),       // b
                                        QRectF(x + w - t, y + m + t * 0.3, t, m - t * 0.9),   // c
                                        QRectF(x + t * 0.6, y + h - t, w - t * 1.2, t),       // d
                                        QRectF(x, y + m + t * 0.3, t, m - t * 0.9),           // e
                                        QRectF(x, y + t * 0.6, t, m - t * 0.9),               // f
                                        QRectF(x + t * 0.6, y + m - t / 2, w - t * 1.2, t)};  // g
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // A negative digit lights nothing and leaves seven ghosts; anything above 9 would read
        // past the table. For digit 1, 0x06 has bits 1 and 2 set, so only b and c, the two
        // right-hand bars, are lit.
        const bool lit = digit >= 0 && (kDigitSegments[digit] >> i & 1U) != 0;
        p.setBrush(lit ? kSegment : kGhost);
        p.drawRoundedRect(bars[i], t / 2.5, t / 2.5);
    }
}

// A round red button with its arrow, like LEFT and RIGHT on the device.
void draw_round_button(QPainter& p, QPointF centre, qreal r, bool points_left) {
    p.setBrush(QColor(120, 78, 30));
    p.drawEllipse(centre, r * 1.25, r * 1.25);
    // The light sits up and to the left. The opposite rim is about 1.5 r from that point, just
    // beyond the gradient's radius of 1.4 r, so it gets the full dark colour.
    QRadialGradient face(centre - QPointF(r * 0.35, r * 0.35), r * 1.4);
    face.setColorAt(0, QColor(214, 96, 70));
    face.setColorAt(1, QColor(140, 34, 24));
    p.setBrush(face);
    p.drawEllipse(centre, r, r);
    const qreal a = r * 0.45;
    // The sign mirrors the arrow: for LEFT the tip lies at -0.45 r and the base at +0.27 r.
    const qreal s = points_left ? -1 : 1;
    p.setBrush(QColor(244, 196, 170));
    p.drawPolygon(QPolygonF({centre + QPointF(s * a, 0), centre + QPointF(-s * a * 0.6, -a),
                             centre + QPointF(-s * a * 0.6, a)}));
}

// The hand-held device, landscape, in the rectangle `body`.
void draw_device(QPainter& p, const QRectF& body) {
    // Without a pen the shapes get no outline. The shadow goes first, so the body hides all of it
    // but the strip at the bottom.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 24, 90));  // shadow
    p.drawRoundedRect(body.translated(0, 2.5 * kScale), 9 * kScale, 9 * kScale);

    QLinearGradient gold(body.topLeft(), body.bottomLeft());
    gold.setColorAt(0, QColor(250, 218, 140));
    gold.setColorAt(1, QColor(212, 156, 66));
    p.setPen(QPen(QColor(150, 104, 36), 1.2 * kScale));
    p.setBrush(gold);
    p.drawRoundedRect(body, 9 * kScale, 9 * kScale);
    p.setPen(Qt::NoPen);

    // The bezel leaves 22 % of the width free on each side for the buttons. With a body of 100 by
    // 64, r below is 8.32 and the button's ring 10.4; centred 11 from the edge, it reaches 21.4
    // and just clears the bezel at 22.
    const QRectF bezel(body.left() + body.width() * 0.22, body.top() + body.height() * 0.12,
                       body.width() * 0.56, body.height() * 0.7);
    p.setBrush(kBezel);
    p.drawRoundedRect(bezel, 4 * kScale, 4 * kScale);
    const QRectF lcd = bezel.adjusted(3 * kScale, 3 * kScale, -3 * kScale, -6 * kScale);
    QLinearGradient glass(lcd.topLeft(), lcd.bottomLeft());
    glass.setColorAt(0, kLcdTop);
    glass.setColorAt(1, kLcdBottom);
    p.setBrush(glass);
    p.drawRect(lcd);

    // The time of day, "12:00", with its colon and the PM mark.
    const qreal dh = lcd.height() * 0.46;
    const qreal dw = dh * 0.5;
    const qreal gap = dw * 0.32;
    // Four digits, the three gaps between them, and one more gap that the loop adds after the
    // second digit to make room for the colon.
    const qreal total = 4 * dw + 3 * gap + gap;
    qreal x = lcd.center().x() - total / 2;
    const qreal y = lcd.top() + lcd.height() * 0.32;
    const std::array<int, 4> time = {1, 2, 0, 0};
    for (std::size_t i = 0; i < time.size(); ++i) {
        draw_digit(p, x, y, dw, dh, time[i]);
        x += dw + gap;
        if (i == 1) {
            p.setBrush(kSegment);
            const qreal d = dw * 0.22;
            p.drawRect(QRectF(x - gap * 0.2, y + dh * 0.28, d, d));
            p.drawRect(QRectF(x - gap * 0.2, y + dh * 0.64, d, d));
            x += gap;
        }
    }
    QFont small("Arial");
    // Pixel sizes are whole numbers, so the fraction is cut off: a screen 143.2 canvas pixels high
    // gives 24.
    small.setPixelSize(static_cast<int>(lcd.height() * 0.17));
    small.setBold(true);
    p.setFont(small);
    p.setPen(kSegment);
    p.drawText(QRectF(lcd.left() + 2 * kScale, lcd.top() + 1 * kScale, lcd.width() * 0.5,
                      lcd.height() * 0.25),
               Qt::AlignLeft | Qt::AlignVCenter, "PM");
    // Text is drawn with the pen, shapes are outlined with it; it goes off again so that the sheen
    // and the buttons get no border.
    p.setPen(Qt::NoPen);

    // The glass's diagonal sheen.
    QLinearGradient sheen(lcd.topLeft(), lcd.bottomRight());
    sheen.setColorAt(0, QColor(255, 255, 255, 70));
    // Past the last stop the gradient stays fully clear, so only the upper left of the screen is
    // lightened, digits included.
    sheen.setColorAt(0.45, QColor(255, 255, 255, 0));
    p.setBrush(sheen);
    p.drawRect(lcd);

    const qreal r = body.height() * 0.13;
    draw_round_button(p, QPointF(body.left() + body.width() * 0.11, body.center().y() + r * 0.6), r,
                      true);
    draw_round_button(p, QPointF(body.right() - body.width() * 0.11, body.center().y() + r * 0.6),
                      r, false);
}

// The little trefoil the device's face carries beside its game name.
void draw_trefoil(QPainter& p, QPointF centre, qreal r) {
    p.setPen(QPen(kInk, 0.7 * kScale));
    p.setBrush(Qt::NoBrush);
    // The two lower rings just touch, their centres being 2 r apart; the upper one overlaps both.
    p.drawEllipse(centre + QPointF(-r, r * 0.5), r, r);
    p.drawEllipse(centre + QPointF(r, r * 0.5), r, r);
    p.drawEllipse(centre + QPointF(0, -r * 0.9), r, r);
}

}  // namespace

namespace {
// Declared ahead so that about_picture can call it; the definition further down belongs to the
// same unnamed namespace.
QImage draw_about_picture();
}  // namespace

// The static is initialised once even when several threads ask at the same time. Callers get a
// QImage that shares the pixels until one of them writes to its copy.
QImage about_picture() {
    // Drawn once, however often the dialog asks for it.
    static const QImage picture = draw_about_picture();
    return picture;
}

namespace {
QImage draw_about_picture() {
    const int w = kAboutPictureWidth * kScale;
    const int h = kAboutPictureHeight * kScale;
    QImage big(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the area outside the rounded card is never painted,
    // so it has to be cleared here.
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The card: the gold of the device body with a darker rim.
    const QRectF card(0.5 * kScale, 0.5 * kScale, w - 1.0 * kScale, h - 1.0 * kScale);
    QLinearGradient gold(card.topLeft(), card.bottomRight());
    gold.setColorAt(0, kGoldLight);
    gold.setColorAt(1, kGoldDark);
    // The pen is centred on the outline. The card is inset by half a unit, so a line one unit wide
    // ends exactly at the canvas edge instead of being cut.
    p.setPen(QPen(QColor(120, 82, 26), 1.0 * kScale));
    p.setBrush(gold);
    p.drawRoundedRect(card, 8 * kScale, 8 * kScale);
    p.setPen(QPen(QColor(255, 236, 180, 150), 0.8 * kScale));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(card.adjusted(3 * kScale, 3 * kScale, -3 * kScale, -3 * kScale), 6 * kScale,
                      6 * kScale);

    draw_device(p, QRectF(8 * kScale, 12 * kScale, 100 * kScale, 64 * kScale));

    QFont name("Times New Roman");
    name.setPixelSize(25 * kScale);
    name.setBold(true);
    name.setItalic(true);
    p.setFont(name);
    p.setPen(kInk);
    p.drawText(QRectF(0, 82 * kScale, w, 30 * kScale), Qt::AlignCenter, "Tamarind");

    QFont caption("Arial");
    caption.setPixelSize(7 * kScale);
    caption.setBold(true);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 1.0 * kScale);
    p.setFont(caption);
    p.drawText(QRectF(0, 112 * kScale, w, 10 * kScale), Qt::AlignCenter, "LCD GAME \u00B7 CLOCK");

    p.setPen(QPen(QColor(120, 82, 26, 160), 0.6 * kScale));
    p.drawLine(QPointF(22 * kScale, 127 * kScale), QPointF(w - 22 * kScale, 127 * kScale));

    QFont game("Arial");
    game.setPixelSize(8 * kScale);
    game.setBold(true);
    game.setLetterSpacing(QFont::AbsoluteSpacing, 0.8 * kScale);
    p.setFont(game);
    // The divider above left a translucent brown pen, which the text would otherwise take.
    p.setPen(kInk);
    p.drawText(QRectF(0, 134 * kScale, w, 12 * kScale), Qt::AlignCenter, "MEADOW RUN");
    draw_trefoil(p, QPointF(15 * kScale, 139.5 * kScale), 2.2 * kScale);
    draw_trefoil(p, QPointF(w - 15 * kScale, 139.5 * kScale), 2.2 * kScale);
    p.end();

    // Scaling happens while the colours are still premultiplied, so the clear pixels outside the
    // corners do not tint the edge; only then is the picture turned into straight alpha.
    return big
        .scaled(kAboutPictureWidth, kAboutPictureHeight, Qt::IgnoreAspectRatio,
                Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

}  // namespace tamarind::resources
