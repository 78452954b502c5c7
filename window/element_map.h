#pragma once

// F9's map of the face for skin makers: every element's rectangle outlined
// in the colour of its group, with its number, drawn over the face; and a
// hint for the point under the pointer that names the elements there: the
// section, the picture file and the rectangle Config.ini gives each.
//
// The outlines and numbers are drawn in window pixels, one pixel wide at
// every zoom, on the element's outermost pixels.

#include <QColor>
#include <QPoint>
#include <QString>

#include <array>
#include <filesystem>

#include "skin/face.h"
#include "skin/skin_config.h"

class QPainter;

namespace tamarind::window {

enum class ElementGroup { Body, Button, Panel, Field };

// Body: the body and the screen glass; Button: the raised and pressed
// buttons and SET; Panel: the indicators, miss marks and digits above the
// play field; Field: the play field's figures, items, misses and gates.
ElementGroup group_of(int skin_number);
QColor colour_of(ElementGroup group);

class ElementMap {
public:
    // What `config`, read from `config_file`, names for each element.
    void read(const std::filesystem::path& config_file, const skin::SkinConfig& config);

    // Over the face, through no transform: `scale` window pixels a face pixel.
    void paint(QPainter& painter, const skin::Face& face, double scale) const;

    struct Hint {
        QString text;  // empty where no element is
        QRect rect;    // of the element named first, on the face
    };
    // The elements whose rectangles hold `point` (on the face at 1x),
    // smallest first: the first in full, the others by section and name.
    Hint hint_at(QPoint point, const skin::Face& face) const;

private:
    struct Named {
        QString file;        // as found, relative to the skin's folder; or what is wrong
        QString configured;  // "Left=... Top=... Width=... Height=..."
    };
    QString describe(int n) const;

    std::array<Named, 85> m_named;  // [N - 1]
};

}  // namespace tamarind::window
