#pragma once

// Where the program's dialogs first appear: their whole window, the window
// manager's frame included, centred on the primary screen.

class QWidget;

namespace tamarind::shell {

// Moves `window` (a top-level widget) so that its whole window is centred
// on the primary screen. The frame is known only once the window manager
// has framed the shown window: until then the inner area is centred, and
// the window is centred once more when its frame appears, unless it is
// hidden first. Without a window manager the frame stays empty.
void centre_whole_window(QWidget& window);

}  // namespace tamarind::shell
