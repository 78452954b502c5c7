/*
 * Paints the eight pages of the printed-style manual and saves them as numbered bitmaps in
 * Graphics/Manual of a run folder. write_manual first renders the device face in every state the
 * pages need, then collects one painting function per page, and only then creates the folder and
 * runs them in order. The pages share small helpers for rich text, cut-out figures, headings,
 * leaders and key caps, which work in fixed page pixels and change the painter's pen, brush and
 * font as they go. The captions describe the exact states rendered at the start, so the two have
 * to change together. Fonts come from skin_font, so a QGuiApplication must exist.
 */
#include "tools/skingen/manual_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <functional>
#include <vector>

#include "tools/skingen/face_layout.h"
#include "tools/skingen/fonts.h"
#include "tools/skingen/preview.h"

namespace tamarind::skingen {

namespace {

// The helpers and pages below place things by literal pixels on this size: the text margin is 14,
// and 14 + 387 = 401 leaves 14 at the right. Another page size means going through all of them.
constexpr QSize kPageSize{415, 270};

// Two inks on warm paper, as a cheap leaflet would be printed.
const QColor kPaper(251, 248, 240);
const QColor kInk(28, 28, 30);
const QColor kSpot(30, 72, 150);
const QColor kSpotTint(222, 230, 244);
const QColor kGrey(110, 110, 116);
// face() looks for exactly this value, so it has to equal the colour the preview paints; a pixel
// that differs by one in any channel keeps its colour.
const QRgb kPreviewDesk = qRgb(118, 122, 128);  // the preview's see-through stand-in

// Text is set with full hinting so that it stays sharp at these small
// sizes; the pictures are smoothed.
QFont font(bool bold, double pixel_size) {
    // The 10 is only a starting value, replaced on the next line. Fractions are cut off there, so
    // a size of 9.5 sets 9-pixel type.
    QFont f = skin_font(bold ? Face::SansBold : Face::Sans, 10);
    f.setPixelSize(static_cast<int>(pixel_size));
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QFont title_font(int pixel_size) {
    QFont f = skin_font(Face::SerifBoldItalic, pixel_size);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QString spot(const QString& text) {
    // `text` goes in as HTML, unescaped, so callers can nest <b> in it. The colour is written as
    // kSpot's hex name, #1e4896. Both places are filled in one pass, so a %1 inside `text` would
    // not be replaced.
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(kSpot.name(), text);
}

// A block of rich text (b, i, br, spans) set in `rect`'s width from its top;
// returns the height used.
int text(QPainter& p, const QRect& rect, const QString& html, double size = 10,
         Qt::Alignment align = Qt::AlignLeft) {
    // The height of `rect` is not used: longer text runs on below it instead of being cut. Callers
    // that stack blocks must advance by the returned height.
    QTextDocument doc;
    // A text document has a margin of its own by default; without this the text would start inside
    // the corner of `rect` and wrap earlier.
    doc.setDocumentMargin(0);
    doc.setDefaultFont(font(false, size));
    doc.setUndoRedoEnabled(false);
    // Has to come before setHtml, since a default style sheet only affects HTML set after it. It
    // removes the paragraph spacing that would otherwise add to the returned height.
    doc.setDefaultStyleSheet(QStringLiteral("p { margin: 0; }"));
    // Only the horizontal flags count, and anything but centre or right is set left.
    const QString style = align & Qt::AlignHCenter ? QStringLiteral("center")
                          : align & Qt::AlignRight ? QStringLiteral("right")
                                                   : QStringLiteral("left");
    doc.setHtml(QStringLiteral("<p align=\"%1\">%2</p>").arg(style, html));
    doc.setTextWidth(rect.width());
    QAbstractTextDocumentLayout::PaintContext context;
    // The document does not take the painter's pen. Text without a colour of its own gets this
    // one, while a span from spot() keeps its blue.
    context.palette.setColor(QPalette::Text, kInk);
    p.save();
    // The layout draws from 0, 0, so the painter is moved to the block's corner; save and restore
    // keep the move from reaching the caller's next drawing.
    p.translate(rect.topLeft());
    doc.documentLayout()->draw(&p, context);
    p.restore();
    // Rounded to the nearest pixel, so that stacked blocks stay on whole rows.
    return static_cast<int>(doc.size().height() + 0.5);
}

// The face of the device in one state, the see-through surround turned
// into paper.
QImage face(const QString& run_folder, const FaceSpec& spec, QString* error) {
    // On failure the result is a null image and the message is in `error`; write_manual tests the
    // message, not the image.
    std::optional<QImage> rendered = render_face(run_folder, spec, false, error);
    if (!rendered) return QImage();
    // In this format each pixel is one 32-bit value with a full alpha byte, which is what lets the
    // loop read rows as QRgb and compare them directly with qRgb colours.
    QImage image = rendered->convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == kPreviewDesk) line[x] = kPaper.rgb();
        }
    }
    return image;
}

// Part of the face at `scale`, framed by a hairline as a printed figure.
void figure(QPainter& p, const QImage& face_image, const QRect& part, QPoint at, double scale,
            bool frame = true) {
    // Both sides are rounded separately: kScreen, 300 x 220, at 0.62 becomes 186 x 136, so a
    // figure placed at 14, 44 ends at y = 180. The positions of captions below figures rely on
    // such results.
    const QSize size(qRound(part.width() * scale), qRound(part.height() * scale));
    const QImage cut =
        face_image.copy(part).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    p.drawImage(at, cut);
    if (frame) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::NoBrush);
        // The frame covers the figure's outermost pixels rather than growing around them, so a
        // framed figure takes no more room than an unframed one.
        p.drawRect(QRect(at, size).adjusted(0, 0, -1, -1));
    }
}

// Heading: the section number in a spot-colour block, the title, a rule.
void heading(QPainter& p, int section, const QString& title) {
    const QRect block(14, 10, 20, 20);
    p.fillRect(block, kSpot);
    p.setPen(Qt::white);
    p.setFont(font(true, 13));
    p.drawText(block, Qt::AlignCenter, QString::number(section));
    p.setPen(kInk);
    p.setFont(font(true, 15));
    p.drawText(QRect(42, 9, 330, 22), Qt::AlignLeft | Qt::AlignVCenter, title);
    // The rule ends at y = 36; the pages start their content at 42 or lower.
    p.fillRect(QRect(14, 34, 387, 2), kSpot);
}

// Foot: the page number between two short rules, the leaflet's name aside.
void foot(QPainter& p, int page) {
    p.setPen(kGrey);
    p.setFont(font(false, 8));
    // The cover carries the name in large type already, so its foot has the number alone.
    if (page > 1) {
        p.drawText(QRect(28, 254, 140, 12), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Tamarind \u00b7 Meadow Run"));
    }
    p.setPen(kInk);
    p.setFont(font(true, 10));
    // The box is centred on the page: 187 + 41 / 2 = 207.5, half of 415. The two rules lie 176
    // pixels from either edge.
    const QRect number(187, 253, 41, 14);
    p.drawText(number, Qt::AlignCenter, QString::number(page));
    p.fillRect(QRect(176, 260, 12, 1), kInk);
    p.fillRect(QRect(227, 260, 12, 1), kInk);
}

// A leader from a label to a point of a figure, ending in a dot.
void leader(QPainter& p, QPointF from, QPointF to) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kSpot, 1));
    p.drawLine(from, to);
    p.setBrush(kSpot);
    p.setPen(Qt::NoPen);
    p.drawEllipse(to, 2.0, 2.0);
    // Switched off again because frames, rules and blocks on the pages are drawn unsmoothed. The
    // pen is left at none and the brush at the spot colour, so whatever draws next must set its
    // own.
    p.setRenderHint(QPainter::Antialiasing, false);
}

// An arrow for a key cap, pointing left or right.
void cap_arrow(QPainter& p, const QRect& rect, bool right) {
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c = QRectF(rect).center() - QPointF(0, 0.5);
    // Mirrors the x offsets, so one set of figures serves both directions.
    const double d = right ? 1 : -1;
    QPainterPath head;
    head.moveTo(c + QPointF(d * 6, 0));
    head.lineTo(c + QPointF(d * 1, -4));
    head.lineTo(c + QPointF(d * 1, 4));
    head.closeSubpath();
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::FlatCap));
    // The shaft runs from -6 to 2 while the head starts at 1, so they overlap by a pixel and no
    // gap shows between them.
    p.drawLine(c + QPointF(-d * 6, 0), c + QPointF(d * 2, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(head);
    p.setRenderHint(QPainter::Antialiasing, false);
}

// A key cap with its legend, as the keyboard shows it.
void key_cap(QPainter& p, const QRect& rect, const QString& legend) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(236, 234, 228));
    // With smoothing on, a one-pixel line is sharp only when it runs through pixel centres; the
    // half-pixel inset puts it there and keeps it inside `rect`.
    p.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(QPen(QColor(190, 186, 178), 1));
    p.drawLine(QPointF(rect.left() + 2.5, rect.bottom() - 1.5),
               QPointF(rect.right() - 2.5, rect.bottom() - 1.5));
    p.setRenderHint(QPainter::Antialiasing, false);
    // These two legends are codes for drawn arrows; any other legend is printed as it stands. The
    // comparison is exact.
    if (legend == QLatin1String("<-") || legend == QLatin1String("->")) {
        cap_arrow(p, rect, legend == QLatin1String("->"));
        return;
    }
    p.setPen(kInk);
    p.setFont(font(true, 10));
    // One pixel shorter at the bottom, to make up for the shaded lower edge of the cap.
    p.drawText(rect.adjusted(0, 0, 0, -1), Qt::AlignCenter, legend);
}

// The gardener's five columns under a figure of the screen drawn at
// `origin` and `scale`: the numbers the text refers to.
void column_numbers(QPainter& p, QPoint origin, double scale, int y) {
    // Centres of the columns in face coordinates, not screen coordinates.
    constexpr double kColumnFaceX[5] = {154, 204, 254, 304, 354};
    p.setPen(kSpot);
    p.setFont(font(true, 9));
    for (int i = 0; i < 5; ++i) {
        // The figure must be cut from kScreen, because its left edge is taken as the zero point.
        // Column 3 on the playing page: 14 + (254 - 132) * 0.62 = 89.64, so the number is centred
        // on 90.
        const int x = qRound(origin.x() + (kColumnFaceX[i] - kScreen.left()) * scale);
        p.drawText(QRect(x - 8, y, 16, 12), Qt::AlignCenter, QString::number(i + 1));
    }
}

// Face coordinates of the parts the pages point at.
QPointF face_point(QPointF face_xy, QPoint origin, double scale) {
    // For figures of the whole face only, where face point 0, 0 lies at `origin`. With origin 80,
    // 44 and scale 0.455, the face point 268, 62 lands at 201.94, 72.21.
    return QPointF(origin) + face_xy * scale;
}

QPointF button_centre(std::string_view name) {
    for (const ButtonSpot& b : kButtons) {
        // Taken through QRectF so that the centre is not rounded to a whole pixel: the LEFT well,
        // 20, 194 at 76 x 76, gives 58, 232.
        if (b.name == name) return QRectF(b.rect).center();
    }
    // A name not in kButtons yields 0, 0, so its leader would end at the face's top left corner
    // without any error.
    return {};
}

// The states the pages show.
FaceSpec time_of_day() {
    // A spec is the set of lit elements followed by the four digits, leftmost first: this one
    // reads 10:42 PM.
    return {{"im_panel_time_1", "im_panel_time_pm", "im_panel_time_colon"}, {1, 0, 4, 2}};
}

// Used for the cover picture. It lights both gate positions and every gardener position at once,
// which the states of play below never do.
FaceSpec lit_all() {
    FaceSpec s;
    for (int i = 1; i <= 10; ++i)
        s.lit.insert("im_panel_miss_" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    for (const char* n :
         {"im_panel_game_a", "im_panel_game_b", "im_panel_time_1", "im_panel_time_2",
          "im_panel_time_am", "im_panel_time_pm", "im_panel_time_colon", "im_panel_bell",
          "im_panel_alarm", "im_panel_chrono", "im_panel_date", "im_gate_1_up", "im_gate_2_down",
          "im_miss_1", "im_miss_2_3", "im_miss_4_5", "im_miss_6_7", "im_miss_8_9", "im_hero_11"}) {
        s.lit.insert(n);
    }
    // Numbers 01 to 09; 11 is in the list above, and no 10 is lit.
    for (int i = 1; i <= 9; ++i) s.lit.insert("im_hero_0" + std::to_string(i));
    for (int lane = 1; lane <= 2; ++lane) {
        for (int c = 1; c <= 10; ++c) {
            s.lit.insert("im_item_" + std::to_string(lane) + (c < 10 ? "_0" : "_") +
                         std::to_string(c));
        }
    }
    s.digits = {8, 8, 8, 8};
    return s;
}

std::string item(int lane, int cell) {
    // Cells are padded to two digits, as in the element names: item(1, 7) is im_item_1_07 and
    // item(2, 10) is im_item_2_10.
    return "im_item_" + std::to_string(lane) + (cell < 10 ? "_0" : "_") + std::to_string(cell);
}

std::string marks_name(int i) {
    // Padded the same way: marks_name(3) is im_panel_miss_03.
    return "im_panel_miss_" + std::string(i < 10 ? "0" : "") + std::to_string(i);
}

using PagePainter = std::function<void(QPainter&)>;

// The digits, indicators and marks at the top of the screen.
constexpr QRect kPanelStrip{134, 51, 298, 46};
// The same strip without its leftmost 69 pixels, where the miss marks are. Both strips end at x =
// 432, the right edge of the screen.
constexpr QRect kClockStrip{203, 51, 229, 46};

}  // namespace

std::optional<QString> write_manual(const QString& run_folder) {
    QString error;
    const auto shot = [&](const FaceSpec& spec) {
        // After the first failure nothing more is rendered, so `error` keeps the message of the
        // state that failed and the remaining images are null.
        QImage image = error.isEmpty() ? face(run_folder, spec, &error) : QImage();
        return image;
    };

    const QImage all = shot(lit_all());
    const QImage time = shot(time_of_day());
    FaceSpec time2 = time_of_day();
    // Only the lit set is replaced; the digits stay at 10:42, since the page says that TIME 2
    // shows the same time.
    time2.lit = {"im_panel_time_2", "im_panel_time_pm", "im_panel_time_colon"};
    const QImage time_2 = shot(time2);
    const QImage alarm =
        shot({{"im_panel_alarm", "im_panel_time_am", "im_panel_time_colon"}, {1, 2, 0, 0}});
    const QImage chrono = shot({{"im_panel_chrono", "im_panel_time_colon"}, {0, 0, 0, 0}});
    // A -1 fills a position ahead of a shorter number: -1, 7, 1, 5 is the 7:15 that the clock page
    // explains.
    const QImage date = shot({{"im_panel_date", "im_panel_time_colon"}, {-1, 7, 1, 5}});
    const QImage ready_a = shot({{"im_panel_game_a", "im_gate_2_down"}, {-1, 1, 2, 6}});
    const QImage ready_b = shot({{"im_panel_game_b", "im_gate_2_down"}, {-1, -1, 8, 3}});
    // Pages 2 and 5 use this state, and page 5 describes it in words: column 3, RIGHT just
    // pressed, one miss, score 14.
    const QImage playing =
        shot({{"im_panel_game_a", "im_hero_05", "im_gate_2_down", "im_panel_miss_01", item(1, 7),
               item(1, 2), item(2, 3), item(2, 9), "btn_right_down"},
              {-1, -1, 1, 4}});
    // The digits of the three gate pictures do not matter: page 6 cuts them from y = 104 down,
    // below the strip with the digits, which ends at 97.
    const QImage gate_open = shot({{"im_panel_game_a", "im_hero_09", "im_gate_1_up"}, {}});
    const QImage gate_closed = shot({{"im_panel_game_a", "im_hero_09", "im_gate_2_down"}, {}});
    const QImage passed = shot({{"im_panel_game_a", "im_hero_11", "im_gate_1_up"}, {}});
    // Three marks are lit because the caption on page 7 speaks of the third miss.
    const QImage stung =
        shot({{"im_panel_game_b", "im_hero_04", "im_miss_4_5", "im_gate_2_down", item(2, 8),
               item(1, 9), marks_name(1), marks_name(2), marks_name(3)},
              {-1, -1, 2, 7}});
    // One test covers all the states above. It comes before the folder is made, so a state that
    // cannot be rendered leaves an existing manual as it was.
    if (!error.isEmpty()) return error;

    // The position in this list decides the file name and the number at the foot. The functions
    // hold references to the images above, so they may only run inside this call.
    std::vector<PagePainter> pages;

    // 1: the cover.
    pages.push_back([&](QPainter& p) {
        p.fillRect(QRect(0, 0, 415, 6), kSpot);
        p.setPen(kSpot);
        QFont small = font(true, 9);
        small.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
        p.setFont(small);
        p.drawText(QRect(18, 20, 160, 12), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("LCD GAME & CLOCK"));
        p.setPen(kInk);
        p.setFont(title_font(34));
        p.drawText(QRect(16, 30, 170, 44), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Tamarind"));
        QFont name = font(true, 13);
        name.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
        p.setFont(name);
        p.drawText(QRect(18, 74, 170, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("MEADOW RUN"));
        p.fillRect(QRect(18, 96, 146, 1), kInk);
        p.setFont(font(false, 11));
        p.drawText(QRect(18, 100, 170, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Instructions"));

        // These numbers are kept by hand and must follow the order of `pages`. The section number
        // in each heading is one lower, as the cover has none.
        const std::pair<const char*, int> contents[] = {
            {"The face", 2}, {"The clock", 3}, {"Choosing a game", 4}, {"Playing", 5},
            {"Scoring", 6},  {"Misses", 7},    {"Keys and menu", 8}};
        int y = 124;
        for (const auto& [title, page] : contents) {
            p.setFont(font(false, 10));
            p.setPen(kInk);
            const QString t = QString::fromLatin1(title);
            p.drawText(QRect(18, y, 130, 14), Qt::AlignLeft | Qt::AlignVCenter, t);
            // The dots start three pixels after the title and stop short of 146, just before the
            // box of the page number at 148.
            const int end = 18 + p.fontMetrics().horizontalAdvance(t) + 3;
            p.setPen(kGrey);
            for (int x = end + (end % 3); x < 146; x += 3) p.drawPoint(x, y + 10);
            p.setPen(kInk);
            p.setFont(font(true, 10));
            p.drawText(QRect(148, y, 16, 14), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(page));
            y += 15;
        }
        // At 0.40 the face is 226 x 149 and ends at y = 183, above the text at 190. It needs no
        // frame because face() has already turned its surround into paper.
        figure(p, all, QRect(QPoint(0, 0), kFaceSize), QPoint(180, 34), 0.40, false);
        text(p, QRect(180, 190, 226, 40),
             QStringLiteral("A gardener carries honey along the garden path, past two routes of "
                            "busy bees, to the garden arch. Two games, and a clock."),
             9.5, Qt::AlignHCenter);
        p.setPen(kGrey);
        p.setFont(font(false, 8));
        p.drawText(QRect(180, 228, 226, 12), Qt::AlignCenter,
                   QStringLiteral("Open this manual at any time with F4."));
    });

    // 2: the face, with callouts.
    pages.push_back([&](QPainter& p) {
        heading(p, 1, QStringLiteral("The face"));
        const QPoint origin(80, 44);
        const double s = 0.455;
        // The picture covers x from 80 to 337 and y from 44 to 213, and the labels are placed
        // around that area. A change of origin or scale moves the leaders' ends but not the
        // labels.
        figure(p, playing, QRect(QPoint(0, 0), kFaceSize), origin, s, false);
        const auto at = [&](QPointF face_xy) { return face_point(face_xy, origin, s); };
        const auto label = [&](QRect rect, const QString& html, Qt::Alignment align) {
            text(p, rect, html, 9, align);
        };
        // Left of the picture.
        label(QRect(8, 50, 70, 30), QStringLiteral("<b>Score</b> and<br><b>clock</b>"),
              Qt::AlignLeft);
        // The start of a leader is in page pixels, its end in face coordinates. Ends on the screen
        // are literal points, while those on buttons are looked up and follow kButtons.
        leader(p, QPointF(62, 56), at({268, 62}));
        label(QRect(8, 90, 70, 30), QStringLiteral("<b>Miss marks</b>"), Qt::AlignLeft);
        leader(p, QPointF(62, 96), at({150, 88}));
        label(QRect(8, 138, 70, 40), QStringLiteral("<b>LEFT</b><br>step back"), Qt::AlignLeft);
        leader(p, QPointF(58, 150), at(button_centre("left")));
        // Right of the picture.
        label(QRect(346, 44, 62, 40), QStringLiteral("<b>GAME A<br>GAME B</b><br>start a game"),
              Qt::AlignLeft);
        // One label serves two buttons, so the leader ends between them: the centre of GAME B is
        // 530, 79, which gives 505, 66, in the gap between x = 502 and 508 and just above both
        // wells.
        leader(p, QPointF(344, 52), at(button_centre("game_b") + QPointF(-25, -13)));
        label(QRect(346, 92, 62, 30), QStringLiteral("<b>SET</b><br>not used"), Qt::AlignLeft);
        leader(p, QPointF(344, 98), at(button_centre("set") + QPointF(8, 0)));
        label(QRect(346, 124, 62, 30), QStringLiteral("<b>TIME</b><br>the clock"), Qt::AlignLeft);
        leader(p, QPointF(344, 130), at(button_centre("time") + QPointF(0, 12)));
        label(QRect(346, 170, 62, 30), QStringLiteral("<b>RIGHT</b><br>step on"), Qt::AlignLeft);
        leader(p, QPointF(344, 176), at(button_centre("right") + QPointF(20, 20)));
        // Below: what the screen shows.
        label(QRect(84, 226, 76, 14), QStringLiteral("<b>Gardener</b>"), Qt::AlignHCenter);
        leader(p, QPointF(122, 226), at({265, 236}));
        label(QRect(160, 226, 76, 14), QStringLiteral("<b>Bees</b>"), Qt::AlignHCenter);
        leader(p, QPointF(198, 226), at({315, 140}));
        label(QRect(240, 226, 84, 14), QStringLiteral("<b>Garden arch</b>"), Qt::AlignHCenter);
        leader(p, QPointF(282, 226), at({389, 200}));
    });

    // 3: the clock.
    pages.push_back([&](QPainter& p) {
        heading(p, 2, QStringLiteral("The clock"));
        text(p, QRect(14, 42, 387, 28),
             QStringLiteral("Press <b>TIME</b> to step through five displays. The clock keeps "
                            "your computer's time and date; there is nothing to set."),
             10);
        struct Row {
            const QImage* image;
            const char* name;
            const char* what;
        };
        const Row rows[] = {
            {&time, "TIME 1", "The time of day, 12-hour, with AM or PM."},
            {&time_2, "TIME 2", "The same time of day, with the TIME 2 mark."},
            {&alarm, "ALARM", "Shows 12:00 AM. The alarm does not ring."},
            {&chrono, "CHRONO", "Shows 00:00. The chronograph does not run."},
            {&date, "DATE", "Month and day: 7:15 is the 15th of July."},
        };
        // Five rows 34 apart start at 70, 104, 138, 172 and 206. The last strip is 28 high and
        // ends at 234, which leaves room for the closing line at 240 and the foot at 253.
        int y = 70;
        int n = 1;
        for (const Row& row : rows) {
            p.setPen(kSpot);
            p.setFont(font(true, 10));
            p.drawText(QRect(14, y, 12, 27), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::number(n++));
            figure(p, *row.image, kClockStrip, QPoint(28, y), 0.6);
            text(p, QRect(174, y + 1, 228, 28),
                 QStringLiteral("<b>%1</b><br>%2")
                     .arg(QString::fromLatin1(row.name), QString::fromLatin1(row.what)),
                 9.5);
            y += 34;
        }
        text(p, QRect(174, 240, 228, 12), QStringLiteral("Then TIME brings back the time of day."),
             9);
    });

    // 4: choosing a game.
    pages.push_back([&](QPainter& p) {
        heading(p, 3, QStringLiteral("Choosing a game"));
        // Each strip becomes 179 pixels wide, so the second one ends at 222 + 179 = 401, the right
        // margin.
        figure(p, ready_a, kPanelStrip, QPoint(14, 44), 0.6);
        figure(p, ready_b, kPanelStrip, QPoint(222, 44), 0.6);
        text(p, QRect(14, 76, 180, 40),
             QStringLiteral("<b>GAME A</b> is the gentle game: the bees fly slowly and few at a "
                            "time."),
             9.5);
        text(p, QRect(222, 76, 180, 40),
             QStringLiteral("<b>GAME B</b> is the quick one: faster bees, and more of them."), 9.5);
        p.fillRect(QRect(14, 112, 387, 1), kSpotTint);
        int y = 118;
        // Draws a numbered disc with its instruction and moves the shared `y` past the text, so a
        // longer instruction pushes the following ones and the closing note down.
        const auto step = [&](int number, const QString& html) {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setBrush(kSpot);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(14, y + 1, 13, 13));
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::white);
            p.setFont(font(true, 9));
            p.drawText(QRect(14, y + 1, 13, 13), Qt::AlignCenter, QString::number(number));
            y += text(p, QRect(34, y, 366, 40), html, 10) + 7;
        };
        step(1, QStringLiteral("Press <b>GAME A</b> or <b>GAME B</b>. A tune plays and the screen "
                               "shows that game's high score."));
        step(2, QStringLiteral("About three and a half seconds later the game begins."));
        step(3, QStringLiteral("To look at the high score longer, hold the button down: the game "
                               "starts when you let go."));
        text(p, QRect(14, y + 2, 387, 40),
             QStringLiteral("Both games speed up as your score grows, and after every 100 points "
                            "they start again at their first pace. When the program starts, every "
                            "mark on the screen is lit: press GAME A, GAME B or TIME to see the "
                            "time, then choose your game."),
             9);
    });

    // 5: playing.
    pages.push_back([&](QPainter& p) {
        heading(p, 4, QStringLiteral("Playing"));
        figure(p, playing, kScreen, QPoint(14, 44), 0.62);
        const int x = 210;
        int y = 44;
        // Stacks paragraphs with a gap of 6 pixels. The 80 in the rectangle is no limit, since
        // text() only uses the width.
        const auto para = [&](const QString& html) {
            y += text(p, QRect(x, y, 192, 80), html, 9.5) + 6;
        };
        para(
            QStringLiteral("The gardener carries honey along <b>five columns</b> to the garden "
                           "arch at the right."));
        para(QStringLiteral("%1 brings him onto the path, then one step on. %2 is one step "
                            "back. One press, one step: holding a button does not walk.")
                 .arg(spot(QStringLiteral("<b>RIGHT</b>")), spot(QStringLiteral("<b>LEFT</b>"))));
        para(
            QStringLiteral("At the start of a game he steps onto the path by himself if you "
                           "wait."));
        para(
            QStringLiteral("Bees fly along <b>two routes</b>, one to the left and one to the "
                           "right. Each route comes down to head height over some columns "
                           "and rises over the others."));
        // The screen figure ends at y = 180, so the numbers stand two pixels below it; origin and
        // scale must be the same as in the figure call.
        column_numbers(p, QPoint(14, 44), 0.62, 182);
        text(p, QRect(14, 198, 186, 40),
             QStringLiteral("The gardener in column 3, just stepped right. One miss so far; "
                            "score 14."),
             9);
    });

    // 6: scoring.
    pages.push_back([&](QPainter& p) {
        heading(p, 5, QStringLiteral("Scoring"));
        // The lower right corner of the screen: 340 + 92 = 432 and 104 + 166 = 270 are its right
        // and bottom edges.
        const QRect arch(340, 104, 92, 166);
        const double s = 0.62;
        // Paired by index with the captions below, so both lists must keep the same order.
        const QImage* shots[] = {&gate_closed, &gate_open, &passed};
        const char* captions[] = {"<b>Closed</b><br>wait", "<b>Open</b><br>press RIGHT",
                                  "<b>Through</b><br>one point"};
        for (int i = 0; i < 3; ++i) {
            // Each cut is 57 x 103, which leaves gaps of 9 between them and ends at y = 147, above
            // the captions at 150. A caption box is wider than its picture and starts 6 to the
            // left, which centres it.
            const QPoint at(14 + i * 66, 44);
            figure(p, *shots[i], arch, at, s);
            text(p, QRect(at.x() - 6, 150, 70, 26), QString::fromLatin1(captions[i]), 9,
                 Qt::AlignHCenter);
        }
        int y = 44;
        const auto para = [&](const QString& html) {
            y += text(p, QRect(216, y, 186, 80), html, 9.5) + 6;
        };
        para(
            QStringLiteral("The arch at the right end <b>opens and closes</b> by itself, at a "
                           "steady beat."));
        para(QStringLiteral("Stand in the last column while it is open and press %1: the "
                            "gardener walks through and you score <b>one point</b>.")
                 .arg(spot(QStringLiteral("<b>RIGHT</b>"))));
        para(QStringLiteral("He then waits off the path: press RIGHT to bring him in again."));
        para(
            QStringLiteral("The arch stays open for a while, then closed for as long: be in "
                           "the last column before it opens."));
        text(p, QRect(14, 190, 387, 60),
             QStringLiteral("The score shows in the digits. Each game keeps its own <b>high "
                            "score</b>, also after the program ends; \u201cReset Hiscores\u201d "
                            "in the menu sets both to 0."),
             9.5);
    });

    // 7: misses.
    pages.push_back([&](QPainter& p) {
        heading(p, 6, QStringLiteral("Misses"));
        figure(p, stung, kScreen, QPoint(14, 44), 0.62);
        int y = 44;
        const auto para = [&](const QString& html) {
            y += text(p, QRect(210, y, 192, 80), html, 9.5) + 6;
        };
        para(
            QStringLiteral("A bee that comes down to <b>head height in the gardener's "
                           "column</b> stings him: a miss."));
        para(
            QStringLiteral("The bees of one route come down over columns 1, 3 and 5, those of "
                           "the other over columns 2 and 4. Step aside before a bee arrives, "
                           "or wait until it has passed."));
        para(QStringLiteral("Each miss lights one more mark at the top left. The %1 ends the "
                            "game, and a new high score is kept.")
                 .arg(spot(QStringLiteral("<b>fifth miss</b>"))));
        para(
            QStringLiteral("The last picture stays for 30 seconds, then the time of day "
                           "returns. GAME A, GAME B or TIME go on at once."));
        column_numbers(p, QPoint(14, 44), 0.62, 182);
        text(p, QRect(14, 198, 186, 40),
             QStringLiteral("Stung in column 3: the third miss of this game."), 9);
    });

    // 8: keys and menu.
    pages.push_back([&](QPainter& p) {
        heading(p, 7, QStringLiteral("Keys and menu"));
        p.setPen(kSpot);
        p.setFont(font(true, 10));
        p.drawText(QRect(14, 42, 180, 14), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("The buttons"));
        // The arrow codes must match those key_cap() tests for.
        const std::pair<const char*, const char*> buttons[] = {
            {"1", "GAME A"}, {"2", "GAME B"}, {"3", "TIME"}, {"<-", "LEFT"}, {"->", "RIGHT"}};
        int y = 59;
        for (const auto& [cap, what] : buttons) {
            key_cap(p, QRect(14, y, 26, 17), QString::fromUtf8(cap));
            p.setPen(kInk);
            p.setFont(font(false, 10));
            p.drawText(QRect(48, y, 140, 17), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromLatin1(what));
            y += 20;
        }
        text(p, QRect(14, y + 2, 186, 60),
             QStringLiteral("These are the first keys; choose others with \u201cKey "
                            "settings\u201d in the menu. Or click the buttons on the face, and "
                            "drag the device to move it."),
             9);
        // A fixed distance after the key rows, not the height of the note above: that note starts
        // at y + 2 and has 47 pixels before it would run into this one.
        text(p, QRect(14, y + 49, 186, 20),
             QStringLiteral("A game controller plays too: D-pad or left stick, A for GAME A, "
                            "B for GAME B, X or Y for TIME."),
             8);

        p.setPen(kSpot);
        p.setFont(font(true, 10));
        p.drawText(QRect(212, 42, 190, 14), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("More keys; right-click for the menu"));
        const std::pair<const char*, const char*> menu[] = {
            {"F1", "About"},       {"F2", "Readme.txt"},          {"F3", "Whatsnew.txt"},
            {"F4", "This manual"}, {"F5/F6", "Zoom out or in"},   {"F7", "Sound off or on"},
            {"F8", "Screenshot"},  {"F9", "Map of the elements"}, {"F12", "Fullscreen or window"},
            {"Esc", "Exit"}};
        // Ten rows of 15 end at y = 208. The note starts at 209 and has to fit above the rule at
        // 229.
        y = 58;
        for (const auto& [cap, what] : menu) {
            key_cap(p, QRect(212, y, 38, 14), QString::fromLatin1(cap));
            p.setPen(kInk);
            p.setFont(font(false, 10));
            p.drawText(QRect(256, y, 146, 14), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromLatin1(what));
            y += 15;
        }
        text(p, QRect(212, y + 1, 190, 26),
             QStringLiteral("The menu also opens the configuration file and the key settings, "
                            "and resets the high scores."),
             8);
        p.fillRect(QRect(14, 229, 387, 1), kSpotTint);
        text(
            p, QRect(14, 233, 387, 14),
            QStringLiteral("In this manual: the %1 turn the pages, %2 closes it; drag a page "
                           "to move it.")
                .arg(spot(QStringLiteral("<b>arrow keys</b>")), spot(QStringLiteral("<b>Esc</b>"))),
            9, Qt::AlignHCenter);
    });

    const QString dir = QDir(run_folder).filePath(QStringLiteral("Graphics/Manual"));
    // mkpath also succeeds when the folder is already there, so the manual can be drawn again over
    // an old one.
    if (!QDir().mkpath(dir)) return QStringLiteral("cannot create %1").arg(dir);
    for (size_t i = 0; i < pages.size(); ++i) {
        QImage page(kPageSize, QImage::Format_RGB32);
        // A new image holds undefined pixels, so the paper has to cover it before anything is
        // painted.
        page.fill(kPaper);
        {
            // The inner block ends the painter before the page is written; the image must not be
            // saved while a painter is still at work on it.
            QPainter p(&page);
            p.setRenderHint(QPainter::TextAntialiasing, true);
            // Smooths pictures that are scaled while being drawn. General antialiasing stays off
            // and is turned on only by the helpers that need it.
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            pages[i](p);
            // Painted after the page, and with its own pen and font, so it does not depend on what
            // the page left set.
            foot(p, static_cast<int>(i) + 1);
        }
        const QString path = QDir(dir).filePath(QStringLiteral("%1.bmp").arg(i + 1));
        QImageWriter writer(path, "bmp");
        if (!writer.write(page)) {
            // The pages before this one are already on disk and stay there: a failure at page 5
            // leaves 1.bmp to 4.bmp newly written.
            return QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
        }
    }
    // No value means success; every other return carries the message to show.
    return std::nullopt;
}

}  // namespace tamarind::skingen
