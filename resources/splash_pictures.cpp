/*
 * Draws the pictures of the splash window: the banded background, the product box and the buttons.
 * The box and the buttons are painted on enlarged canvases through canvas(), with the painter
 * scaled by kOver so that coordinates stay in final pixels, and are reduced by finished(). The
 * background consists of pixel-aligned rectangles and is painted directly at its own size.
 * Background and box share one gradient, so the opaque box picture blends into the band only while
 * both use the same band height and the box is centred in it. draw_splash_pictures gathers the
 * whole set.
 */
#include "resources/splash_pictures.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <future>

namespace tamarind::resources {
namespace {

// Pictures are drawn at four times their size and scaled down once, which
// gives clean anti-aliased outlines at 1:1.
constexpr int kOver = 4;

const QColor kDarkBlue(8, 41, 82);  // also the check box's background
const QColor kMidBlueTop(34, 98, 168);
const QColor kMidBlueBottom(18, 66, 126);
const QColor kGold(230, 178, 70);

constexpr int kBandTop = 56;  // the box picture's area
constexpr int kBandHeight = 160;
// The first row of the dark band at the foot; its gold line takes the two rows above.
constexpr int kBottomBand = 382;
constexpr QSize kBoxSize(200, 115);

// The size counts in the painter's units, so under the kOver scale a 14-pixel font covers 56
// canvas pixels.
QFont font(const char* family, int pixel_size, bool bold, bool italic = false) {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixel_size);
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The painter on this image has to be scaled by kOver before drawing in final pixels. The fill
// also sets the pixels, which are undefined in a new image.
QImage canvas(QSize size, QColor fill) {
    QImage image(size * kOver, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// The painter on the big image must have finished before this reads it.
QImage finished(const QImage& big, QSize size) {
    return big.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

// The mid-blue band's colour is a function of the row, so that the box
// picture (a JPEG without alpha) can carry the same background.
QLinearGradient band_gradient(qreal top, qreal height) {
    // The top is where the band starts in the caller's own coordinates, and may be negative when
    // the picture begins partway down the band.
    QLinearGradient g(0, top, 0, top + height);
    g.setColorAt(0, kMidBlueTop);
    g.setColorAt(1, kMidBlueBottom);
    return g;
}

// The handheld in its own coordinates (564 x 372), simplified to what
// still reads at a sixth of its size: gold body, dark bezel, pale screen
// with every segment lit, the red LEFT and RIGHT buttons and the four
// small ones.
void paint_device(QPainter& p) {
    p.setPen(Qt::NoPen);
    QLinearGradient shell(0, 0, 0, 372);
    shell.setColorAt(0, QColor(244, 204, 104));
    shell.setColorAt(0.5, kGold);
    shell.setColorAt(1, QColor(200, 140, 46));
    p.setBrush(shell);
    p.setPen(QPen(QColor(104, 62, 16), 4));
    // Inset by two units, half the pen's width, so the outline ends exactly at 0 and 564.
    p.drawRoundedRect(QRectF(2, 2, 560, 368), 44, 44);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(58, 40, 30));
    p.drawRoundedRect(QRectF(108, 26, 348, 270), 20, 20);
    QLinearGradient lcd(0, 46, 0, 270);
    lcd.setColorAt(0, QColor(204, 214, 194));
    lcd.setColorAt(1, QColor(178, 190, 170));
    p.setBrush(lcd);
    p.drawRect(QRectF(132, 46, 302, 224));

    const QColor ink(30, 34, 30);
    p.setBrush(ink);
    // The four digits and the colon, every bar lit.
    for (int d = 0; d < 4; ++d) {
        // The last two digits move 14 units further to make room for the colon: the digits start
        // at 206, 232, 272 and 298, and the dots sit at 260, between the second digit's end at 254
        // and the third.
        const qreal x = 206 + d * 26 + (d >= 2 ? 14 : 0);
        for (qreal y : {52.0, 70.0, 88.0}) p.drawRect(QRectF(x + 3, y, 16, 4));
        for (qreal y : {55.0, 73.0}) {
            p.drawRect(QRectF(x, y, 4, 16));
            p.drawRect(QRectF(x + 18, y, 4, 16));
        }
    }
    p.drawEllipse(QRectF(260, 64, 6, 6));
    p.drawEllipse(QRectF(260, 80, 6, 6));
    // Indicator words, as small bars.
    for (int row = 0; row < 2; ++row) {
        p.drawRect(QRectF(140, 56 + row * 14, 38, 6));
        p.drawRect(QRectF(340, 56 + row * 14, 30, 6));
        p.drawRect(QRectF(384, 56 + row * 14, 38, 6));
    }
    // The two lanes of items and the hero in each column.
    for (int lane = 0; lane < 2; ++lane) {
        for (int cell = 0; cell < 9; ++cell) {
            p.drawEllipse(QRectF(146 + cell * 30, 128 + lane * 44, 14, 11));
        }
    }
    for (int column = 0; column < 9; ++column) {
        // The ninth figure ends at x 382, short of the gate at 396. Its legs reach y 256, the same
        // ground as the gate's posts.
        const qreal x = 150 + column * 27;
        p.drawEllipse(QRectF(x + 4, 214, 10, 10));
        p.drawRect(QRectF(x + 5, 224, 8, 18));
        p.drawRect(QRectF(x + 2, 242, 5, 14));
        p.drawRect(QRectF(x + 11, 242, 5, 14));
    }
    // The gate: two posts and a lattice.
    p.drawRect(QRectF(396, 168, 5, 88));
    p.drawRect(QRectF(418, 168, 5, 88));
    for (int bar = 0; bar < 5; ++bar) p.drawRect(QRectF(396, 172 + bar * 20, 27, 4));
    p.setBrush(QColor(255, 255, 255, 40));
    // Painted after the segments, so that it lightens them as well as the glass.
    p.drawRect(QRectF(132, 46, 302, 60));  // the glass sheen

    // The LEFT and RIGHT buttons in their rings.
    for (qreal cx : {58.0, 506.0}) {
        // The two centres add up to 564 and so mirror each other. The ring reaches x 98 on the
        // left, clear of the bezel at 108.
        p.setBrush(QColor(120, 74, 22));
        p.drawEllipse(QPointF(cx, 232), 40, 40);
        QRadialGradient cap(QPointF(cx - 10, 220), 40);
        cap.setColorAt(0, QColor(214, 112, 74));
        cap.setColorAt(1, QColor(112, 38, 20));
        p.setBrush(cap);
        p.drawEllipse(QPointF(cx, 232), 32, 32);
    }
    p.setBrush(QColor(76, 58, 46));
    for (qreal x : {462.0, 512.0}) {
        for (qreal y : {70.0, 118.0}) p.drawRoundedRect(QRectF(x, y, 40, 18), 9, 9);
    }
    p.setBrush(QColor(58, 34, 12));
    for (int i = 0; i < 12; ++i) {
        // Four dots to a row, three rows: number 7 has column 3 and row 1 and lands at (74, 100).
        p.drawEllipse(QPointF(44 + (i % 4) * 10, 90 + (i / 4) * 10), 3.2, 3.2);
    }
    p.setPen(QColor(60, 36, 10));
    p.setFont(font("Arial", 24, true));
    p.drawText(QRectF(0, 310, 564, 36), Qt::AlignCenter, QStringLiteral("MEADOW RUN"));
}

// A box standing slightly turned: front face, top and right side.
void paint_box(QPainter& p) {
    // The front face is a plain rectangle, and the depth vector carries its corners back to form
    // the top and the side. With them the box spans x 24 to 176 and y 6 to 108, inside the 200 x
    // 115 picture.
    const QRectF front(24, 16, 138, 92);
    const QPointF depth(14, -10);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 10, 30, 90));
    // The shadow goes first, and the front face then covers its upper part.
    p.drawEllipse(QRectF(22, 100, 170, 12));

    p.setPen(QPen(QColor(4, 18, 40), 0.6));
    QLinearGradient top(0, front.top() + depth.y(), 0, front.top());
    top.setColorAt(0, QColor(44, 96, 160));
    top.setColorAt(1, QColor(22, 62, 116));
    p.setBrush(top);
    p.drawPolygon(QPolygonF{front.topLeft(), front.topLeft() + depth, front.topRight() + depth,
                            front.topRight()});
    p.setBrush(QColor(6, 26, 56));
    p.drawPolygon(QPolygonF{front.topRight(), front.topRight() + depth, front.bottomRight() + depth,
                            front.bottomRight()});
    // The side's printed title, small and upright.
    p.save();
    p.setPen(kGold);
    p.setFont(font("Arial", 5, true));
    // The origin moves to the middle of the side face before the turn, so the text rectangle can
    // be centred on zero and the title reads downwards.
    p.translate(front.right() + depth.x() / 2 + 2, front.center().y());
    p.rotate(90);
    p.drawText(QRectF(-40, -4, 80, 8), Qt::AlignCenter, QStringLiteral("TAMARIND"));
    // This undoes the move and the turn, and also brings back the thin dark pen that outlines the
    // front face.
    p.restore();

    QLinearGradient face(0, front.top(), 0, front.bottom());
    face.setColorAt(0, QColor(14, 52, 104));
    face.setColorAt(1, QColor(6, 26, 58));
    p.setBrush(face);
    p.drawRect(front);
    p.setPen(QPen(kGold, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(front.adjusted(2.5, 2.5, -2.5, -2.5));

    p.setPen(kGold);
    p.setFont(font("Times New Roman", 13, true, true));
    p.drawText(QRectF(front.left(), front.top() + 4, front.width(), 16), Qt::AlignCenter,
               QStringLiteral("Tamarind"));
    p.setPen(Qt::white);
    p.setFont(font("Arial", 5, true));
    p.drawText(QRectF(front.left(), front.top() + 19, front.width(), 7), Qt::AlignCenter,
               QStringLiteral("LCD GAME  \u00b7  CLOCK"));

    p.save();
    // The height follows from 372 / 564, about 59.4, so both axes scale by the same 0.16. The 90.0
    // keeps the division from being done in whole numbers.
    const QRectF device(front.left() + 24, front.top() + 28, 90, 90.0 * 372 / 564);
    p.translate(device.topLeft());
    p.scale(device.width() / 564, device.height() / 372);
    // The device changes the pen, brush and font, which the surrounding save and restore keep from
    // leaking out.
    paint_device(p);
    p.restore();
}

// Draws a rounded button with a mark, an arrow or a heart, to the left of its text. The canvas
// starts out white, so the corners outside the rounded body are opaque white, not transparent.
QImage button(QColor top, QColor bottom, QColor edge, QColor text_colour, const QString& text,
              bool arrow) {
    constexpr QSize size(107, 30);
    QImage big = canvas(size, Qt::white);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kOver, kOver);
    const QRectF body(0.5, 0.5, size.width() - 1, size.height() - 1);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawRoundedRect(body, 6, 6);
    p.setPen(QPen(QColor(255, 255, 255, 70), 0.8));
    p.drawLine(QPointF(6, 2), QPointF(size.width() - 6, 2));

    p.setFont(font("Arial", 14, true));
    const QFontMetricsF metrics(p.font());
    const qreal text_width = metrics.horizontalAdvance(text);
    const qreal mark = 10;
    // Mark, a gap of 6 and text are centred as one group. A text 33 wide gives (107 - 33 - 16) / 2
    // = 29: the mark starts at 29, the text at 45, and 29 remain on the right.
    const qreal left = (size.width() - text_width - (mark + 6)) / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(text_colour);
    if (arrow) {
        p.drawPolygon(QPolygonF{QPointF(left, 9.5), QPointF(left + mark, 15), QPointF(left, 20.5)});
    } else {  // a heart
        QPainterPath heart;
        // The path runs from the lower tip up the left side to the notch and back down the right,
        // with control points mirrored about the mark's middle.
        heart.moveTo(left + mark / 2, 20);
        heart.cubicTo(left - 2, 14, left + 1, 8, left + mark / 2, 12);
        heart.cubicTo(left + mark - 1, 8, left + mark + 2, 14, left + mark / 2, 20);
        p.drawPath(heart);
    }
    p.setPen(text_colour);
    p.drawText(QRectF(left + mark + 6, 0, text_width + 2, size.height()),
               Qt::AlignLeft | Qt::AlignVCenter, text);
    p.end();
    return finished(big, size);
}

}  // namespace

// The bands are laid out by row: title to 51, gold 52 and 53, white 54 and 55, the gradient band
// 56 to 215, and gold again to 217. White then remains down to the gold line at 380.
QImage splash_background() {
    constexpr QSize size(460, 420);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::NoPen);

    QLinearGradient title(0, 0, 0, 52);
    title.setColorAt(0, QColor(14, 56, 108));
    title.setColorAt(1, kDarkBlue);
    p.fillRect(QRect(0, 0, size.width(), 52), title);
    p.fillRect(QRect(0, 52, size.width(), 2), kGold);

    p.fillRect(QRect(0, kBandTop, size.width(), kBandHeight), band_gradient(kBandTop, kBandHeight));
    p.fillRect(QRect(0, kBandTop + kBandHeight, size.width(), 2), kGold);

    p.fillRect(QRect(0, kBottomBand - 2, size.width(), 2), kGold);
    p.fillRect(QRect(0, kBottomBand, size.width(), size.height() - kBottomBand), kDarkBlue);
    return image;
}

QByteArray splash_box_picture_jpeg() {
    // Centred in its 460 x 160 area, so its rows carry the band's colours
    // from this offset on.
    const int offset = (kBandHeight - kBoxSize.height()) / 2;
    QImage big = canvas(kBoxSize, Qt::white);
    {
        // The braces end this painter before the canvas is scaled down below.
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(kOver, kOver);
        // Starting the gradient at -22 gives the picture's first row the colour of the band's row
        // 22, so no seam shows when the box is centred there.
        p.fillRect(QRectF(QPointF(0, 0), QSizeF(kBoxSize)), band_gradient(-offset, kBandHeight));
        paint_box(p);
    }
    const QImage picture = finished(big, kBoxSize).convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 92);
    return bytes;
}

QImage splash_play_button() {
    return button(QColor(30, 92, 162), kDarkBlue, QColor(4, 20, 44), Qt::white,
                  QStringLiteral("Play"), true);
}

// Only the colours differ from the normal Play button; size, text and arrow are the same, so one
// can replace the other without anything moving.
QImage splash_play_button_greyed() {
    return button(QColor(212, 212, 212), QColor(170, 170, 170), QColor(140, 140, 140),
                  QColor(236, 236, 236), QStringLiteral("Play"), true);
}

QImage splash_donation_button() {
    return button(QColor(250, 214, 120), QColor(214, 156, 52), QColor(120, 74, 22), kDarkBlue,
                  QStringLiteral("Donate"), false);
}

SplashPictures draw_splash_pictures() {
    // The box, which is also compressed and decoded again, is made on a second thread while this
    // one draws the rest. The result is the decoded JPEG, with the colours that compression
    // leaves.
    auto box = std::async(std::launch::async,
                          [] { return QImage::fromData(splash_box_picture_jpeg(), "JPG"); });
    SplashPictures pictures;
    pictures.background = splash_background();
    pictures.play = splash_play_button();
    pictures.play_greyed = splash_play_button_greyed();
    pictures.donation = splash_donation_button();
    // Waits for the second thread, and rethrows here anything it threw.
    pictures.box = box.get();
    return pictures;
}

}  // namespace tamarind::resources
