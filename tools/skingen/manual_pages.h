#pragma once

// The instruction manual: eight 415 x 270 pages, drawn as a two-colour
// printed leaflet, written as Graphics/Manual/1.bmp .. 8.bmp. The pictures
// of the device are composed from the skin already written into the run
// folder, so the manual always shows the face the program shows.

#include <QString>
#include <optional>

namespace tamarind::skingen {

// Returns an error message, or nothing when every page was written.
std::optional<QString> write_manual(const QString& run_folder);

}  // namespace tamarind::skingen
