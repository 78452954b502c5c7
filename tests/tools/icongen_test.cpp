// icongen's icon theme folder: every size a square picture of the device
// with see-through corners, and the scalable SVG the same picture as the
// PNGs painted from the same shapes.

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/common/picture_difference.h"
#include "tests/common/temp_dir.h"

namespace {

constexpr char kIcon[] = "/apps/org.tamarind.Tamarind";

// Mean difference per channel, each picture first laid on white.
double difference(const QImage& a, const QImage& b) {
    const auto on_white = [](const QImage& image) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        return flat;
    };
    return tamarind::testing::mean_difference(on_white(a), on_white(b));
}

TEST(Icongen, DrawsEverySizeAndAScalableIconOfTheSamePicture) {
    tamarind::testing::TempDir theme;
    const std::string command = std::string(TAMARIND_ICONGEN) + " " + theme.path().string();
    ASSERT_EQ(std::system(command.c_str()), 0);

    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const QString file = QString::fromStdString(theme.path().string()) +
                             QStringLiteral("/%1x%1").arg(size) + kIcon + ".png";
        const QImage png(file);
        ASSERT_EQ(png.size(), QSize(size, size)) << file.toStdString();
        EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0) << "a see-through corner at " << size;
        EXPECT_EQ(qAlpha(png.pixel(size / 2, size / 2)), 255) << "the case is solid at " << size;
    }

    // Qt's SVG image plug-in draws the scalable icon; at 64 px every shape
    // of the PNG is in it too.
    QImageReader svg(QString::fromStdString(theme.path().string()) + "/scalable" + kIcon + ".svg");
    svg.setScaledSize(QSize(64, 64));
    const QImage scalable = svg.read();
    ASSERT_FALSE(scalable.isNull()) << svg.errorString().toStdString();
    const QImage png(QString::fromStdString(theme.path().string()) + "/64x64" + kIcon + ".png");
    EXPECT_LT(difference(scalable.convertToFormat(QImage::Format_ARGB32), png), 4.0);
}

}  // namespace
