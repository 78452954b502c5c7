#pragma once

// Draws the whole default skin and writes it into a run folder: Config.ini,
// Graphics/Skin/ (the 85 elements' pictures) and Graphics/Backdrops/ (the
// fullscreen backdrop and logo). The same run always writes the same bytes.

#include <QString>
#include <optional>

namespace tamarind::skingen {

// Returns an error message, or nothing when every file was written.
std::optional<QString> write_skin(const QString& run_folder);

}  // namespace tamarind::skingen
