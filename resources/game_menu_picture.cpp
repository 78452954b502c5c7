/*
 * Paints the menu's dimmed backdrop, then its opaque title band, then the icon and words on that
 * band, all at final size with fixed pixel positions.
 */
#include "resources/game_menu_picture.h"

#include <QFont>
#include <QPainter>

namespace tamarind::resources {

QImage game_menu_picture() {
    QImage image(256, 512, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 0, 204));
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, 256, 32, Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // Three one-pixel lines, x 8 to 27.
    for (int y : {10, 15, 20}) painter.fillRect(8, y, 20, 1, Qt::white);

    // The words sit in x 36..124, y 9..20: a 12-pixel cap-and-descender cell.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::PreferAntialias);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The 13-pixel font may reach beyond its 12-row cell; the clip keeps stray glyph pixels out of
    // the rows and columns around it.
    painter.setClipRect(36, 9, 89, 12);
    painter.drawText(QRect(36, 9, 89, 12), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Game menu"));
    return image;
}

}  // namespace tamarind::resources
