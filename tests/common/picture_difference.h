#pragma once

// How far apart two pictures are: the mean difference of their colour
// channels, 0 (the same) to 255. Pictures of different sizes are as far
// apart as can be.

#include <QImage>

#include <cstdlib>

namespace tamarind::testing {

inline double mean_difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

}  // namespace tamarind::testing
