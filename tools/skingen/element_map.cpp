/*
 * Draws a numbered map of a skin's elements over a doubled picture of its face. render_preview
 * supplies the face, and the Config.ini of the same folder, read again here, supplies the
 * rectangles. kGroups turns an element number into a colour and a legend entry. Outlines, labels
 * and legend are painted in that order onto one image, so no outline crosses a label.
 */
#include "tools/skingen/element_map.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>
#include <vector>

#include "skin/ini_file.h"
#include "skin/skin_config.h"
#include "skin/skin_paths.h"
#include "tools/skingen/fonts.h"
#include "tools/skingen/preview.h"

namespace tamarind::skingen {

namespace {

constexpr int kScale = 2;

struct Group {
    int first, last;  // element numbers
    const char* name;
    QRgb colour;
};

// What the elements show, in number order.
constexpr std::array<Group, 8> kGroups{{
    {1, 2, "body and glass", qRgb(90, 90, 90)},
    {3, 13, "buttons", qRgb(230, 110, 0)},
    {14, 38, "indicators and miss marks", qRgb(30, 110, 230)},
    {39, 48, "digit pictures 0-9", qRgb(150, 60, 200)},
    {49, 58, "hero", qRgb(20, 150, 60)},
    {59, 63, "miss figures", qRgb(210, 30, 40)},
    {64, 65, "gate", qRgb(140, 100, 40)},
    {66, 85, "items, lanes 1 and 2", qRgb(0, 150, 160)},
}};

const Group& group_of(int n) {
    for (const Group& g : kGroups) {
        if (n >= g.first && n <= g.last) return g;
    }
    // The groups cover 1 to 85 without a gap; a number outside them would take the first group's
    // colour.
    return kGroups.front();
}

QRect scaled(const QRect& r) {
    // Position and size both grow, so an outline stays on its picture: 458, 68 at 44 x 22 becomes
    // 916, 136 at 88 x 44.
    return QRect(r.topLeft() * kScale, r.size() * kScale);
}

}  // namespace

std::optional<QImage> render_element_map(const QString& run_folder, QString* error) {
    const std::optional<QImage> face = render_preview(run_folder, QStringLiteral("all"), error);
    if (!face) return std::nullopt;
    const skin::SkinConfig config =
        skin::SkinConfig::read(skin::IniFile::load(skin::config_path_in(run_folder.toStdString())));

    const QFont label_font = skin_font(Face::SansBold, 11);
    const QFont legend_font = skin_font(Face::Sans, 14);
    // Two legend rows of 26 pixels and a margin of 12: a 564 x 372 face makes a 1128 x 808 map.
    const int legend_height = 2 * 26 + 12;
    QImage map(face->size() * kScale + QSize(0, legend_height), QImage::Format_RGB32);
    map.fill(qRgb(255, 255, 255));
    QPainter p(&map);
    p.drawImage(QRect(QPoint(0, 0), face->size() * kScale), *face);

    // Outlines first, larger elements below smaller ones; then the labels,
    // each moved along until it covers no label placed before it.
    std::vector<int> order;
    for (int n = 1; n <= skin::kSkinElementCount; ++n) {
        // Left out only when it has neither a picture nor a width.
        if (!config.image(n).Filename.names_picture() && config.image(n).Width <= 0) continue;
        order.push_back(n);
    }
    const auto area = [&](int n) {
        // Widened before multiplying, so large sizes in Config.ini do not overflow an int.
        return std::int64_t{config.image(n).Width} * config.image(n).Height;
    };
    // Stable, so elements of equal area keep their number order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return area(a) > area(b); });
    const auto rect_of = [&](int n) {
        const skin::Image& image = config.image(n);
        return scaled(QRect(image.Left, image.Top, image.Width, image.Height));
    };
    for (int n : order) {
        p.setPen(QPen(QColor(group_of(n).colour), 1));
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size; the
        // adjustment keeps the line inside the element.
        p.drawRect(rect_of(n).adjusted(0, 0, -1, -1));
    }

    p.setFont(label_font);
    const QFontMetrics metrics(label_font);
    std::vector<QRect> placed;
    for (int n : order) {
        const QString text = QString::number(n);
        const QSize size(metrics.horizontalAdvance(text) + 4, metrics.height());
        QRect label(rect_of(n).topLeft(), size);
        // The label steps right by its own width and, at the map's edge, returns to the element's
        // left one row down. After 40 steps it stays where it is.
        for (int tries = 0; tries < 40; ++tries) {
            const bool free = std::none_of(placed.begin(), placed.end(),
                                           [&](const QRect& r) { return r.intersects(label); });
            if (free) break;
            label.translate(size.width(), 0);
            if (label.right() >= map.width()) label.moveTo(rect_of(n).left(), label.bottom() + 1);
        }
        placed.push_back(label);
        p.fillRect(label, QColor(group_of(n).colour));
        p.setPen(Qt::white);
        p.drawText(label, Qt::AlignCenter, text);
    }

    // The legend: one swatch a group, in two rows.
    p.setFont(legend_font);
    const int top = face->height() * kScale + 8;
    const int column = map.width() / 4;
    for (std::size_t i = 0; i < kGroups.size(); ++i) {
        const Group& g = kGroups[i];
        // On a map 1128 wide, entry 5 falls in column 1 of row 1: x = 8 + 282 = 290, y = top + 26.
        const QPoint at(8 + column * static_cast<int>(i % 4), top + 26 * static_cast<int>(i / 4));
        p.fillRect(QRect(at, QSize(16, 16)), QColor(g.colour));
        p.setPen(Qt::black);
        p.drawText(
            QRect(at + QPoint(22, -2), QSize(column - 30, 20)), Qt::AlignVCenter,
            QStringLiteral("%1-%2 %3").arg(g.first).arg(g.last).arg(QString::fromUtf8(g.name)));
    }
    return map;
}

}  // namespace tamarind::skingen
