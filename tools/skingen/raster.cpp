/*
 * Paints at kOversample times the wanted size and scales down, keeping the images premultiplied in
 * between; render_smooth runs render_large and reduce in one go.
 */
#include "tools/skingen/raster.h"

namespace tamarind::skingen {

void prepare_painter(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.scale(kOversample, kOversample);
}

QImage render_large(QSize size, const PaintFn& paint) {
    QImage large(size * kOversample, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::transparent);
    QPainter painter(&large);
    prepare_painter(painter);
    paint(painter);
    // The painter has to finish before the image it paints on is returned.
    painter.end();
    return large;
}

QImage reduce(const QImage& large, QSize size) {
    return large.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage render_smooth(QSize size, const PaintFn& paint) {
    return reduce(render_large(size, paint), size);
}

// The colour channels are scaled along with alpha, since premultiplied colours must not exceed
// their alpha. The factor should lie in 0 to 1; at 0.5, 255 becomes 127.5 and rounds to 128.
QImage scale_alpha(QImage image, double factor) {
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            auto mul = [factor](int v) { return static_cast<int>(v * factor + 0.5); };
            line[x] = qRgba(mul(qRed(p)), mul(qGreen(p)), mul(qBlue(p)), mul(qAlpha(p)));
        }
    }
    return image;
}

QImage straight(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace tamarind::skingen
