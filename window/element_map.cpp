/*
 * Keeps a written description of each skin element and turns the face's rectangles into labelled
 * outlines or a hint for one point. read() fills m_named from the configuration and the files
 * found on disk, and describe() later turns an entry into text, so hints carry no picture or
 * configured rectangle until read() has run. Both paint() and hint_at() take rectangles from the
 * face they are given, not from the configuration, and count an element whether or not it is
 * visible at the moment.
 */
#include "window/element_map.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "skin/skin_elements.h"
#include "skin/skin_paths.h"
#include "window/zoom.h"

namespace tamarind::window {

namespace {

constexpr int kLabelPixels = 9;  // the numbers' height in window pixels, at every zoom

// Windows paths are wide, so wstring() keeps characters the local code page lacks; elsewhere the
// path's own bytes are decoded in the locale's encoding.
QString path_text(const std::filesystem::path& path) {
#ifdef _WIN32
    return QDir::toNativeSeparators(QString::fromStdWString(path.wstring()));
#else
    return QString::fromLocal8Bit(path.c_str());
#endif
}

QString section_of(int n) {
    return QStringLiteral("[Image%1]").arg(n);
}

QString named_section_of(int n) {
    const std::string_view name = skin::skin_element_name(n);
    return section_of(n) + QLatin1Char(' ') +
           QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// "3", "3,4", "39-48": the numbers of elements that share one rectangle.
QString numbers_text(const std::vector<int>& numbers) {
    QStringList parts;
    // i starts a run and j moves to its last consecutive number. Three or more become a range,
    // while a pair stays two entries: {3, 5, 6, 7} gives "3,5-7". Runs are found only if the
    // numbers ascend.
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        parts << (j >= i + 2 ? QStringLiteral("%1-%2").arg(numbers[i]).arg(numbers[j])
                             : QString::number(numbers[i]));
        if (j == i + 1) parts << QString::number(numbers[j]);
        i = j + 1;
    }
    return parts.join(QLatin1Char(','));
}

}  // namespace

// The limits are tested from the lowest up, so 3 to 13 are buttons and 14 to 48 the panel. Nothing
// here rejects a number outside the skin's range.
ElementGroup group_of(int n) {
    if (n <= 2) return ElementGroup::Body;
    if (n <= 13) return ElementGroup::Button;
    if (n <= 48) return ElementGroup::Panel;
    return ElementGroup::Field;
}

// Bright enough for the dark body, dark enough for the pale glass; none of
// them a skin's usual see-through magenta.
QColor colour_of(ElementGroup group) {
    switch (group) {
        case ElementGroup::Body:
            return {255, 255, 255};
        case ElementGroup::Button:
            return {255, 40, 40};
        case ElementGroup::Panel:
            return {0, 110, 255};
        case ElementGroup::Field:
            return {255, 140, 0};
    }
    // Reached only by a value outside the enumeration; the result is an invalid QColor.
    return {};
}

void ElementMap::read(const std::filesystem::path& config_file, const skin::SkinConfig& config) {
    const std::filesystem::path base = config_file.parent_path();
    for (int n = 1; n <= skin::kSkinElementCount; ++n) {
        const skin::Image& image = config.image(n);
        Named& named = m_named[static_cast<std::size_t>(n - 1)];
        named.configured = QStringLiteral("Left=%1 Top=%2 Width=%3 Height=%4")
                               .arg(image.Left)
                               .arg(image.Top)
                               .arg(image.Width)
                               .arg(image.Height);
        // Folder and name are joined as they stand, with no separator added.
        const QString written = QString::fromStdString(config.common.SkinDir + image.Filename.text);
        if (!image.Filename.names_picture()) {
            named.file = image.Filename.text.empty() ? QStringLiteral("none (no Filename)")
                                                     : QStringLiteral("none (Filename=nil)");
        } else if (auto file = skin::resolve_existing_file(base, config.common.SkinDir,
                                                           image.Filename.text)) {
            named.file = path_text(file->lexically_relative(base));
        } else {
            named.file = written + QStringLiteral(" not found (the red square)");
        }
    }
}

// n must be a valid skin number, since n - 1 indexes the array unchecked.
QString ElementMap::describe(int n) const {
    const Named& named = m_named[static_cast<std::size_t>(n - 1)];
    return named_section_of(n) + QStringLiteral("\nPicture: ") + named.file + QLatin1Char('\n') +
           named.configured;
}

void ElementMap::paint(QPainter& painter, const skin::Face& face, double scale) const {
    // Elements on one rectangle (a pressed button under its raised one, the
    // numbers at the last digit) share an outline and one label.
    std::vector<std::pair<QRect, std::vector<int>>> places;
    for (int n = 1; n <= skin::kSkinElementCount; ++n) {
        const QRect r = face.image(n).rect;
        if (r.isEmpty()) continue;
        auto at = std::find_if(places.begin(), places.end(),
                               [&](const auto& place) { return place.first == r; });
        if (at == places.end()) {
            places.push_back({r, {n}});
        } else {
            // n only rises, so each list ascends, as numbers_text needs, and its front is the
            // lowest number, which decides the group and colour of the whole place.
            at->second.push_back(n);
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont font = painter.font();
    font.setPixelSize(kLabelPixels);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // Larger groups first, so that the small ones stay on top.
    for (const ElementGroup group :
         {ElementGroup::Body, ElementGroup::Button, ElementGroup::Panel, ElementGroup::Field}) {
        const QColor colour = colour_of(group);
        for (const auto& [face_rect, numbers] : places) {
            if (group_of(numbers.front()) != group) continue;
            const QRect r = face_to_window(face_rect, scale);
            painter.setPen(colour);
            painter.setBrush(Qt::NoBrush);
            // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and
            // height; taking one off keeps the line on the element's outermost pixels.
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            const QString label = numbers_text(numbers);
            // One pixel in from the corner, so the label's dark box leaves the top and left
            // outline uncovered; the two extra pixels of width give the centred text a margin.
            const QRect box(r.topLeft() + QPoint(1, 1),
                            QSize(metrics.horizontalAdvance(label) + 2, metrics.height()));
            painter.fillRect(box, QColor(0, 0, 0, 190));
            painter.drawText(box, Qt::AlignCenter, label);
        }
    }
    painter.restore();
}

ElementMap::Hint ElementMap::hint_at(QPoint point, const skin::Face& face) const {
    // Top of the stack first among those of one size: the raised button
    // before the pressed one under it.
    std::vector<int> here;
    // Walks the stack from the top down; the stable sort below keeps this order between equal
    // areas.
    for (auto it = skin::kStackOrder.rbegin(); it != skin::kStackOrder.rend(); ++it) {
        if (face.image(it->skin_number).rect.contains(point)) here.push_back(it->skin_number);
    }
    if (here.empty()) return {};
    const auto area = [&](int n) {
        const QRect& r = face.image(n).rect;
        // Widened before multiplying, so the product is not computed in int.
        return static_cast<qint64>(r.width()) * r.height();
    };
    std::stable_sort(here.begin(), here.end(), [&](int a, int b) { return area(a) < area(b); });
    QString hint = describe(here.front());
    // A few others by name; many (the numbers at the last digit) by section.
    if (here.size() > 1) {
        QStringList others;
        for (std::size_t i = 1; i < here.size(); ++i) {
            // The count includes the element already described: with four here, three others get
            // names; with five, the four others get only their sections.
            others << (here.size() <= 4 ? named_section_of(here[i]) : section_of(here[i]));
        }
        hint += QStringLiteral("\nAlso here: ") + others.join(QStringLiteral(", "));
    }
    return {hint, face.image(here.front()).rect};
}

}  // namespace tamarind::window
