#pragma once

// The about dialog's picture: our device in miniature above the program's
// name, on the gold of the device body.

#include <QImage>

namespace tamarind::resources {

inline constexpr int kAboutPictureWidth = 116;
inline constexpr int kAboutPictureHeight = 160;

// A 116 x 160 picture with alpha (rounded corners).
QImage about_picture();

}  // namespace tamarind::resources
