#pragma once

// Composes the device face from a skin folder's Config.ini the way the main
// window draws it (same stacking, colour keying and alpha rules), for a few
// typical device states, so the skin can be looked at without the program.

#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <set>
#include <string>

namespace tamarind::skingen {

// A device state as the face shows it: the lit segments and the pressed
// buttons' "_down" pictures, by element name, and the four digit positions
// (0..9, or -1 for blank).
struct FaceSpec {
    std::set<std::string> lit;
    std::array<int, 4> digits{-1, -1, -1, -1};
};

// The states the preview knows, by name.
QStringList preview_states();

// Renders `state` ("all", "time", "game", "miss1".."miss5", "gameover",
// "fullscreen") from the skin in `run_folder`. The windowed states show the
// see-through colour as a plain grey surround. On failure returns nothing
// and sets `error`.
std::optional<QImage> render_preview(const QString& run_folder, const QString& state,
                                     QString* error);

// Renders any state from the skin in `run_folder`, windowed (grey surround)
// or on the fullscreen backdrop.
std::optional<QImage> render_face(const QString& run_folder, const FaceSpec& spec, bool fullscreen,
                                  QString* error);

}  // namespace tamarind::skingen
