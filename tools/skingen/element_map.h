#pragma once

// The skin maker's map: the face of a skin folder with every configurable
// element outlined in the colour of its group and labelled with its number
// N (the section ImageN of Config.ini), at twice its size, with a legend.

#include <QImage>
#include <QString>
#include <optional>

namespace tamarind::skingen {

// Requires a QGuiApplication (for the fonts). On failure returns nothing
// and sets `error`.
std::optional<QImage> render_element_map(const QString& run_folder, QString* error);

}  // namespace tamarind::skingen
