#pragma once

// Composes the device face: the background colour, the fullscreen backdrop
// and logo, the 85 skin elements bottom to top, the game menu button pair.
// The segments show as the device says; a digit position shows the number
// picture the device chose for it, its own skin picture, or nothing.

#include <QImage>
#include <QRect>

#include "core/display.h"
#include "skin/face.h"

class QPainter;

namespace tamarind::window {

class FacePainter {
public:
    // Call after every layout: takes the background colour and the backdrop
    // as one opaque picture that a paint copies. A backdrop decoded at the
    // client's size is that picture itself; any other is composed once on
    // the background colour, so that no paint scales or blends it again.
    void prepare(const skin::Face& face);

    // Paints everything that intersects `area` (client coordinates at 1x),
    // through the painter's transform: under a zoom, the LCD's elements
    // with the nearest pixel when each face pixel becomes a whole number of
    // the device's, all else smoothed.
    void paint(QPainter& painter, const QRect& area, const skin::Face& face,
               const core::Display& display) const;

    // Whether element N is shown now, and what it draws.
    static bool shown(int n, const skin::Face& face, const core::Display& display);
    static const QImage* picture_of(int n, const skin::Face& face, const core::Display& display);

private:
    static void paint_backdrop(QPainter& painter, const skin::Face& face);

    QImage m_base;  // client-sized; null: the background colour alone
};

// The skin number of the element that shows segment `s`.
constexpr int skin_number_of(core::Segment s) {
    return core::kSegmentTable[core::index_of(s)].skin_number;
}

}  // namespace tamarind::window
