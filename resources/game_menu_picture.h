#pragma once

// The fullscreen game menu's picture: a 256 x 512 picture with alpha. Its
// top 32 rows are an opaque black title band holding a white three-line
// icon and the words "Game menu"; below them black at 80 % opacity, so the
// face shows through dimmed. The closed menu button shows only the icon.

#include <QImage>

namespace tamarind::resources {

QImage game_menu_picture();

}  // namespace tamarind::resources
