#pragma once

// The manual viewer's three buttons, each as a raised and a pressed picture:
// a white mark (cross, left or right chevron) on blue, lit along the top
// and left edges when raised and along the bottom and right when pressed.

#include <QImage>
#include <QSize>

namespace tamarind::resources {

enum class ManualButton { Close, Left, Right };

inline constexpr QSize kManualButtonSize{16, 14};

QImage manual_button_picture(ManualButton button, bool pressed);

}  // namespace tamarind::resources
