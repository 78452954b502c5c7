#include "skin/face.h"

namespace tamarind::skin {

namespace {

// Visible on the form before the device core touches anything: the body,
// the glass, SET and the five raised buttons.
constexpr std::array<int, 8> kVisibleAtStart{1, 2, 4, 6, 8, 9, 11, 13};

}  // namespace

Face::Face() {
    for (const StackEntry& entry : kStackOrder)
        image(entry.skin_number).transparent = entry.transparent;
    for (int n : kVisibleAtStart) image(n).visible = true;

    backdrop.rect = QRect(QPoint(0, 0), client);
    backdrop.visible = true;
    backdrop.transparent = false;

    logo.rect = QRect(0, 0, 64, 64);
    logo.visible = true;
    logo.transparent = true;

    menu_background.rect = QRect(0, 0, 36, 32);
    menu_top.rect = QRect(0, 0, 36, 32);
}

}  // namespace tamarind::skin
