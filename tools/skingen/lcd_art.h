#pragma once

// The liquid-crystal segments of the default skin: one picture per segment
// element, drawn dark and slightly translucent, placed on the face, and the
// printed backing of the screen (the flight paths, the ground, the garden
// arch) that the body picture carries under the glass.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <string>
#include <vector>

namespace tamarind::skingen {

struct Picture {
    std::string name;  // the element's component name
    QRect rect;        // on the device face
    QImage image;      // premultiplied ARGB, the rectangle's size
};

// Every segment element with a picture of its own, the ten number pictures
// included (they sit on the rightmost digit position).
std::vector<Picture> lcd_segments();

// The four digit positions, leftmost first; they take number pictures.
std::vector<QRect> digit_positions();

// The printed backing of the screen, in face coordinates, clipped by the
// caller to the screen.
void paint_lcd_print(QPainter& painter);

// The base colours of the liquid crystal (lighter top left, darker bottom
// right).
QColor lcd_light();
QColor lcd_dark();

}  // namespace tamarind::skingen
