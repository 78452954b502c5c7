#include "window/face_painter.h"

#include <QPainter>

#include <cmath>

#include "skin/skin_elements.h"

namespace tamarind::window {

namespace {

constexpr int kFirstDigitPosition = skin_number_of(core::Segment::im_panel_digit_pos_1);
constexpr int kFirstNumber = skin_number_of(core::Segment::im_panel_number_0);

const QImage* image_of(const skin::Element& e) {
    return e.picture ? &e.picture->image : nullptr;
}

// The LCD's own elements, the panel's segments and digits on, stay sharp
// at a whole zoom; the body, the glass and the buttons are smoothed.
constexpr int kFirstLcdElement = skin_number_of(core::Segment::im_panel_game_a);

void paint_element(QPainter& painter, const QRect& area, const skin::Element& e,
                   const QImage* image, bool smooth) {
    if (!image) return;
    const QRect clip = e.rect & area;
    if (clip.isEmpty()) return;
    // At its own size from the element's corner, cut to the element.
    // Smoothing reads a pixel around each one it draws: the source takes
    // those too, and the painter's clip keeps them out of the area.
    QRect source = clip.translated(-e.rect.topLeft());
    if (smooth) source.adjust(-1, -1, 1, 1);
    source &= QRect(QPoint(0, 0), e.rect.size()) & image->rect();
    if (source.isEmpty()) return;
    if (painter.testRenderHint(QPainter::SmoothPixmapTransform) != smooth) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    }
    painter.drawImage(e.rect.topLeft() + source.topLeft(), *image, source);
}

}  // namespace

bool FacePainter::shown(int n, const skin::Face& face, const core::Display& display) {
    if (const auto segment = skin::skin_element_segment(n)) return display.visible(*segment);
    return face.image(n).visible;
}

const QImage* FacePainter::picture_of(int n, const skin::Face& face, const core::Display& display) {
    const int position = n - kFirstDigitPosition + 1;
    if (position < 1 || position > 4) return image_of(face.image(n));
    const core::DigitContent& digit = display.digit(position);
    switch (digit.kind) {
        case core::DigitContent::Kind::Blank:
            return nullptr;
        case core::DigitContent::Kind::Digit:
            return image_of(face.image(kFirstNumber + digit.digit));
        case core::DigitContent::Kind::SkinPicture:
            return image_of(face.image(n));
    }
    return nullptr;
}

void FacePainter::paint_backdrop(QPainter& painter, const skin::Face& face) {
    const skin::Element& backdrop = face.backdrop;
    if (!backdrop.visible || !backdrop.picture) return;
    const QImage& image = backdrop.picture->image;
    if (face.backdrop_stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), face.client), image);
        return;
    }
    // Centred at its own size; a larger picture is cut evenly on both sides.
    painter.drawImage(QPoint((face.client.width() - image.width()) / 2,
                             (face.client.height() - image.height()) / 2),
                      image);
}

void FacePainter::prepare(const skin::Face& face) {
    m_base = QImage();
    const skin::Element& backdrop = face.backdrop;
    if (!backdrop.visible || !backdrop.picture) return;
    const skin::Picture& picture = *backdrop.picture;
    // JPEGs and bitmaps here are opaque (the backdrop is never keyed).
    const bool opaque =
        picture.kind == skin::PictureKind::Jpeg || picture.kind == skin::PictureKind::Bitmap;
    if (opaque && picture.image.size() == face.client) {
        m_base = picture.image;  // shared, not copied
        return;
    }
    m_base = QImage(face.client, QImage::Format_RGB32);
    if (m_base.isNull()) return;
    m_base.fill(face.background);
    QPainter painter(&m_base);
    paint_backdrop(painter, face);
}

void FacePainter::paint(QPainter& painter, const QRect& area, const skin::Face& face,
                        const core::Display& display) const {
    // Face pixels to the device's, the screen's scale included.
    const double scale = painter.deviceTransform().m11();
    const bool scaled = std::abs(scale - 1) > 1e-9;
    const bool whole = std::abs(scale - std::round(scale)) < 1e-9;
    if (scaled) {
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (m_base.size() == face.client) {
        const QRect source = scaled ? area.adjusted(-1, -1, 1, 1) & m_base.rect() : area;
        painter.drawImage(source.topLeft(), m_base, source);
    } else {
        painter.fillRect(area, face.background);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (face.logo.visible) paint_element(painter, area, face.logo, image_of(face.logo), scaled);
    for (const skin::StackEntry& entry : skin::kStackOrder) {
        if (!shown(entry.skin_number, face, display)) continue;
        const skin::Element& e = face.image(entry.skin_number);
        const bool smooth = scaled && (!whole || entry.skin_number < kFirstLcdElement);
        paint_element(painter, area, e, picture_of(entry.skin_number, face, display), smooth);
    }
    for (const skin::Element* e : {&face.menu_background, &face.menu_top}) {
        if (e->visible) paint_element(painter, area, *e, image_of(*e), scaled);
    }
    if (scaled) painter.restore();
}

}  // namespace tamarind::window
