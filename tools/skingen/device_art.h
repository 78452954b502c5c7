#pragma once

// The handheld around the screen: the body picture (with the screen's
// backing, printed art and segment ghosts), the buttons' rings and pressed
// pictures, the glass sheen, and the fullscreen backdrop and logo.

#include <QImage>
#include <vector>

#include "tools/skingen/lcd_art.h"

namespace tamarind::skingen {

struct DeviceArt {
    QImage body;                 // opaque, the see-through colour outside the outline
    std::vector<Picture> tops;   // btn_*_top: the ring around each button, with alpha
    std::vector<Picture> downs;  // btn_*_down: the well with the cap pushed in, opaque
    Picture glass;               // im_background_screen_top
};

// `segments` and `digits` are printed faintly into the screen as the ghosts
// of unlit segments.
DeviceArt device_art(const std::vector<Picture>& segments, const std::vector<QRect>& digits);

QImage backdrop();
QImage logo();

}  // namespace tamarind::skingen
