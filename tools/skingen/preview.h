#pragma once

// Composes the device face from a skin folder's Config.ini the way the main
// window draws it (same stacking, colour keying and alpha rules), for a few
// typical device states, so the skin can be looked at without the program.

#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

namespace tamarind::skingen {

// The states the preview knows, by name.
QStringList preview_states();

// Renders `state` ("all", "time", "game", "miss1".."miss5", "gameover",
// "fullscreen") from the skin in `run_folder`. The windowed states show the
// see-through colour as a plain grey surround. On failure returns nothing
// and sets `error`.
std::optional<QImage> render_preview(const QString& run_folder, const QString& state,
                                     QString* error);

}  // namespace tamarind::skingen
