/*
 * Paints one button picture per call: the face, a one-pixel bevel, then the white mark. The
 * pressed state changes the face colour, swaps the bevel's two colours and shifts the mark.
 */
#include "resources/manual_buttons.h"

#include <QPainter>
#include <QPainterPath>

namespace tamarind::resources {

namespace {

const QColor kFace(36, 84, 170);
const QColor kFacePressed(28, 66, 138);
const QColor kLight(150, 190, 245);
const QColor kDark(14, 32, 74);

// The mark, in the button's 16 x 14 coordinates; the pressed look moves it
// one pixel down and right, as if pushed in.
QPainterPath mark(ManualButton button) {
    // Each moveTo starts a separate stroke, so the cross is two lines, while a chevron is one line
    // with a mitred corner.
    QPainterPath path;
    switch (button) {
        case ManualButton::Close:
            path.moveTo(4.5, 3.5);
            path.lineTo(11.5, 10.5);
            path.moveTo(11.5, 3.5);
            path.lineTo(4.5, 10.5);
            break;
        case ManualButton::Left:
            path.moveTo(9.5, 3.5);
            path.lineTo(6.0, 7.0);
            path.lineTo(9.5, 10.5);
            break;
        case ManualButton::Right:
            path.moveTo(6.5, 3.5);
            path.lineTo(10.0, 7.0);
            path.lineTo(6.5, 10.5);
            break;
    }
    return path;
}

}  // namespace

QImage manual_button_picture(ManualButton button, bool pressed) {
    QImage image(kManualButtonSize, QImage::Format_RGB32);
    image.fill(pressed ? kFacePressed : kFace);
    const int w = image.width();
    const int h = image.height();

    QPainter painter(&image);
    // Bevel: a lit and a shaded edge, swapped when pressed.
    const QColor top_left = pressed ? kDark : kLight;
    const QColor bottom_right = pressed ? kLight : kDark;
    painter.setPen(top_left);
    // Line ends are inclusive. The lines stop short of the top right and bottom left pixels, where
    // light and shade would meet, and those keep the face colour.
    painter.drawLine(0, 0, w - 2, 0);
    painter.drawLine(0, 0, 0, h - 2);
    painter.setPen(bottom_right);
    painter.drawLine(1, h - 1, w - 1, h - 1);
    painter.drawLine(w - 1, 1, w - 1, h - 1);

    // Turned on only after the bevel, whose lines stay sharp without it.
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::white, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    // Square caps would lengthen each arm of the cross by one pixel, half the pen's width.
    if (button == ManualButton::Close) pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    if (pressed) painter.translate(1, 1);
    painter.drawPath(mark(button));
    return image;
}

}  // namespace tamarind::resources
