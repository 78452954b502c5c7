#pragma once

// Where the shipped skin puts an element on the face, as Config.ini places
// it, moved by the face's (0, 0) on the screen.

#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>

#include <string_view>

#include "skin/skin_config.h"
#include "skin/skin_elements.h"

namespace tamarind::e2e {

inline QRect element_rect(const skin::SkinConfig& skin, std::string_view name, QPoint face) {
    for (int n = 1; n <= skin::kSkinElementCount; ++n) {
        if (skin::skin_element_name(n) == name) {
            const skin::Image& image = skin.image(n);
            return QRect(image.Left, image.Top, image.Width, image.Height).translated(face);
        }
    }
    ADD_FAILURE() << "no element " << name;
    return {};
}

}  // namespace tamarind::e2e
