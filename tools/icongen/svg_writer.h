#pragma once

// The icon's shapes as an SVG document: the scalable picture of the icon
// theme, the same drawing the PNGs are painted from.

#include <QString>

#include <span>

#include "resources/app_icon.h"

namespace tamarind::icongen {

// A standalone SVG of `grid` x `grid` user units holding every shape.
QString svg_document(std::span<const resources::IconShape> shapes, int grid);

}  // namespace tamarind::icongen
