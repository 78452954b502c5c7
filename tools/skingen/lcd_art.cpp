/*
 * Draws the segments of the liquid crystal, one picture per figure, and the faint colour print
 * behind them. Layout constants and small helpers turn a position, lane or cell into screen
 * coordinates, and a shift by the screen's origin then gives face coordinates. lcd_segments pairs
 * each such rectangle with a painter working from (0, 0) inside it, and segment renders the two
 * into a Picture with the ink's opacity applied. paint_lcd_print uses the same constants directly
 * on the caller's painter, so moving a column or a lane moves both the figures and the print
 * beneath them.
 */
#include "tools/skingen/lcd_art.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <cmath>
#include <functional>

#include "tools/skingen/face_layout.h"
#include "tools/skingen/fonts.h"
#include "tools/skingen/raster.h"

namespace tamarind::skingen {

namespace {

// Liquid-crystal ink: nearly black with a hint of green, let through a little
// of the pale screen behind it.
const QColor kInk{16, 22, 18};
// Applied once to a finished figure in segment, so overlapping shapes within it do not darken each
// other.
constexpr double kInkOpacity = 0.86;

// --- The game field, in screen coordinates --------------------------------
// The hero's five columns; position p (2..9) stands under cell p of both
// lanes, so a lane that comes down over a column threatens exactly the
// hero standing there.
constexpr double kColumnX[5] = {22, 72, 122, 172, 222};
// The hero stands from 164 to 206, just above the ground line at 207. The burst spans 141 to 161
// and so clears both his hat and a low bee, which ends at 136.
constexpr int kHeroTop = 164;
constexpr QSize kHeroSize{22, 42};
constexpr QSize kItemSize{22, 16};
constexpr int kHighY = 84;  // centre line of a lane where it flies high
constexpr int kLowY = 128;  // ... and where it comes down to the hero's head
constexpr int kBurstTop = 141;
constexpr int kBurstHeight = 20;
constexpr QPointF kPos11{282, 0};
// The garden arch that holds the gate: posts left and right, beam on top.
constexpr QRectF kArch{245, 114, 24, 93};
// The gate is 18 wide because the arch is 24 with a 3-pixel post on either side. Both gate
// rectangles start at 248, just inside the left post.
constexpr QRect kGateClosed{248, 166, 18, 40};
constexpr QRect kGateOpen{248, 115, 18, 42};
constexpr int kGround = 207;

// Takes 1 to 9 or 11; position 10 would compute column 6 and read past the end of kColumnX.
// Positions 2 to 9 sit in pairs, 11 pixels to either side of a column: position 5 gives column 3,
// so 122 + 11 = 133.
double position_x(int position) {
    if (position == 1) return kColumnX[0];
    if (position == 11) return kPos11.x();
    const int column = position / 2 + 1;  // 2,3 -> 2; 4,5 -> 3; ...
    return kColumnX[column - 1] + (position % 2 == 0 ? -11 : 11);
}

bool lane_is_low(int lane, int cell) {
    // The danger cells: lane 1 threatens columns 1, 3 and 5, lane 2 columns 2 and 4.
    static constexpr bool kLow[2][11] = {
        {false, true, false, false, true, true, false, false, true, true, false},
        {false, false, true, true, false, false, true, true, false, false, false},
    };
    // lane is 1 or 2 and cell 0 to 10; entry 0 is a filler so that cells can index directly. Cells
    // 1 to 9 are each low in exactly one of the two lanes.
    return kLow[lane - 1][cell];
}

QPointF cell_centre(int lane, int cell) {
    // Cell 10 lies beyond the columns and has to be caught before position_x sees it. For the
    // rest, lane 1 and cell 4 give x = 122 - 11 = 111 on the low line, so (111, 128).
    if (cell == 10) return lane == 1 ? QPointF(282, 62) : QPointF(262, kHighY);
    return {position_x(cell), static_cast<double>(lane_is_low(lane, cell) ? kLowY : kHighY)};
}

QPoint to_face(QPointF screen_point) {
    return {kScreen.x() + static_cast<int>(std::lround(screen_point.x())),
            kScreen.y() + static_cast<int>(std::lround(screen_point.y()))};
}

// --- Painting helpers ------------------------------------------------------

void fill_ink(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
}

QPen ink_pen(double width) {
    QPen pen(kInk, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Cuts a gap into what is already drawn: the unlit hairlines that give an
// LCD figure its detail.
template <typename Fn>
void cut(QPainter& p, Fn&& shape) {
    // Clear mode makes the covered pixels transparent whatever the brush colour. That suits
    // figures drawn on a picture of their own; on a shared one it would punch through everything
    // below. The restore brings back pen, brush and composition mode.
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setBrush(Qt::black);
    shape();
    p.restore();
}

Picture segment(std::string name, QRect rect, const PaintFn& paint) {
    // The painter starts with the ink brush and no pen. paint_bell, paint_mark and paint_seven
    // count on this, since they set neither before their first shape. Coordinates in paint run
    // from (0, 0) at the rectangle's top left.
    QImage image = render_smooth(rect.size(), [&](QPainter& p) {
        fill_ink(p);
        paint(p);
    });
    return {std::move(name), rect, scale_alpha(std::move(image), kInkOpacity)};
}

QRect face_rect(int x, int y, int w, int h) {
    return {kScreen.x() + x, kScreen.y() + y, w, h};
}

// --- The hero ---------------------------------------------------------------

enum class Stance { Standing, Striding, Cheering };

void paint_hero(QPainter& p, Stance stance) {
    fill_ink(p);
    // Sun hat, head, body.
    p.drawRoundedRect(QRectF(7.4, 0.6, 7.8, 5.0), 2.2, 2.2);
    p.drawRoundedRect(QRectF(3.4, 4.6, 15.8, 2.0), 1.0, 1.0);
    p.drawEllipse(QPointF(11.4, 10.4), 4.3, 4.1);
    p.drawRoundedRect(QRectF(7.3, 15.4, 8.4, 12.4), 2.6, 2.6);
    cut(p, [&] {
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(7.0, 3.7, 8.6, 0.8));         // hat band
        p.drawEllipse(QPointF(13.8, 9.8), 0.85, 0.85);  // eye
        p.drawRect(QRectF(7.0, 22.2, 9.0, 0.8));        // belt
    });

    p.setBrush(Qt::NoBrush);
    p.setPen(ink_pen(2.9));
    fill_ink(p);
    // Turns the pen off again after the line, so that the boots drawn next get no outline.
    const auto limb = [&](QPointF a, QPointF b, double width) {
        p.setPen(ink_pen(width));
        p.drawLine(a, b);
        p.setPen(Qt::NoPen);
    };
    switch (stance) {
        case Stance::Standing:
            limb({9.7, 27.0}, {9.5, 38.6}, 3.0);
            limb({13.3, 27.0}, {13.5, 38.6}, 3.0);
            p.drawRoundedRect(QRectF(7.3, 38.4, 4.8, 2.8), 1.2, 1.2);
            p.drawRoundedRect(QRectF(11.8, 38.4, 5.6, 2.8), 1.2, 1.2);
            limb({8.3, 17.4}, {6.9, 25.2}, 2.4);
            break;
        case Stance::Striding:
            limb({10.2, 27.0}, {5.4, 38.4}, 3.0);
            limb({12.8, 27.0}, {16.8, 38.4}, 3.0);
            p.drawRoundedRect(QRectF(2.6, 38.0, 5.2, 2.8), 1.2, 1.2);
            p.drawRoundedRect(QRectF(15.2, 38.0, 5.8, 2.8), 1.2, 1.2);
            limb({8.3, 17.4}, {3.6, 23.0}, 2.4);
            break;
        case Stance::Cheering:
            limb({9.7, 27.0}, {8.6, 38.6}, 3.0);
            limb({13.3, 27.0}, {14.4, 38.6}, 3.0);
            p.drawRoundedRect(QRectF(6.2, 38.4, 4.8, 2.8), 1.2, 1.2);
            p.drawRoundedRect(QRectF(12.6, 38.4, 5.6, 2.8), 1.2, 1.2);
            limb({8.4, 17.0}, {3.0, 9.4}, 2.4);
            limb({14.6, 17.0}, {19.6, 9.4}, 2.4);
            // Little lines of joy beside the raised hands.
            limb({1.0, 5.2}, {1.6, 2.4}, 1.0);
            limb({21.0, 5.2}, {20.4, 2.4}, 1.0);
            // Both arms are up, so the pot and the arm holding it are skipped.
            return;
    }
    // The honey pot he carries to the garden.
    limb({14.6, 17.4}, {17.0, 22.0}, 2.4);
    p.drawRoundedRect(QRectF(15.6, 21.0, 6.2, 7.0), 2.2, 2.2);
    p.drawRoundedRect(QRectF(16.2, 19.6, 5.0, 1.8), 0.6, 0.6);
    cut(p, [&] { p.drawRect(QRectF(15.0, 23.6, 7.4, 0.8)); });
}

// --- Bees: the items of both lanes -------------------------------------------

void paint_bee(QPainter& p, bool facing_left) {
    if (facing_left) {
        // The bee is drawn flying right. These two calls map x to 22 - x, which puts the head at
        // 4.4 instead of 17.6. The transform stays on the painter, so each bee needs a fresh one.
        p.translate(kItemSize.width(), 0);
        p.scale(-1, 1);
    }
    fill_ink(p);
    // Speed lines behind tell which way the lane flies.
    p.setPen(ink_pen(1.0));
    p.drawLine(QPointF(0.6, 7.4), QPointF(3.2, 7.4));
    p.drawLine(QPointF(1.6, 11.2), QPointF(4.0, 11.2));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({{4.6, 9.4}, {7.2, 8.0}, {7.2, 10.8}}));
    p.drawEllipse(QPointF(11.2, 9.4), 5.3, 4.4);
    cut(p, [&] {
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(9.4, 4.0, 1.0, 11.0));
        p.drawRect(QRectF(12.3, 4.0, 1.0, 11.0));
        p.drawEllipse(QPointF(17.6, 8.8), 3.8, 3.8);
    });
    fill_ink(p);
    p.drawEllipse(QPointF(17.6, 8.8), 3.0, 3.0);
    cut(p, [&] { p.drawEllipse(QPointF(18.7, 8.1), 0.75, 0.75); });
    p.setBrush(Qt::NoBrush);
    p.setPen(ink_pen(1.0));
    p.drawLine(QPointF(18.4, 6.0), QPointF(20.0, 2.6));
    p.drawEllipse(QPointF(9.6, 3.4), 3.2, 2.2);
    p.drawEllipse(QPointF(13.4, 2.9), 2.5, 1.9);
}

// --- The sting: the miss figure over a column -----------------------------

void paint_burst(QPainter& p, QSizeF size) {
    const QPointF c(size.width() / 2, size.height() / 2);
    const auto star = [&](double scale, int spikes) {
        QPolygonF poly;
        for (int i = 0; i < spikes * 2; ++i) {
            // Starting a quarter turn back puts the first spike at the top. Points alternate
            // between the full radius and 0.58 of it, and width and height scale separately, so
            // the star fills both the 30 and the 44 pixel wide rectangles.
            const double a = M_PI * i / spikes - M_PI / 2;
            const double r = (i % 2 == 0 ? 1.0 : 0.58) * scale;
            poly << QPointF(c.x() + std::cos(a) * r * (size.width() / 2 - 0.6),
                            c.y() + std::sin(a) * r * (size.height() / 2 - 0.4));
        }
        return poly;
    };
    fill_ink(p);
    p.drawPolygon(star(1.0, 9));
    cut(p, [&] { p.drawPolygon(star(0.66, 9)); });
    fill_ink(p);
    // An exclamation mark in the middle: struck!
    p.drawRoundedRect(QRectF(c.x() - 1.0, c.y() - 4.6, 2.0, 6.0), 0.8, 0.8);
    p.drawEllipse(QPointF(c.x(), c.y() + 3.6), 1.1, 1.1);
}

// --- The gate panel -----------------------------------------------------------

void paint_gate_panel(QPainter& p, QSizeF size) {
    fill_ink(p);
    const double w = size.width();
    const double h = size.height();
    for (int i = 0; i < 4; ++i) {
        // Spaces four pickets of 2.8 pixels evenly: at w = 18 they start at 0.4, 5.2, 10 and 14.8,
        // so the last ends 0.4 short of the edge. The rails are measured from the top and the
        // bottom, so the panel also works at the raised gate's lesser height of 36.
        const double x = 0.4 + i * (w - 3.6) / 3.0;
        QPolygonF picket({{x, 3.0}, {x + 1.4, 0.4}, {x + 2.8, 3.0}, {x + 2.8, h}, {x, h}});
        p.drawPolygon(picket);
    }
    p.drawRect(QRectF(0, 7.0, w, 2.4));
    p.drawRect(QRectF(0, h - 9.4, w, 2.4));
    p.setPen(ink_pen(1.6));
    p.drawLine(QPointF(1.2, h - 8.2), QPointF(w - 1.2, 8.2));
}

// --- Indicators and the number panel -------------------------------------------

Picture label(std::string name, int x, int y, const QString& text, int pixel_size) {
    const QFont font = skin_font(Face::SansBold, pixel_size);
    const QFontMetricsF metrics(font);
    // The rectangle follows the measured text plus a pixel on each side, so it changes with the
    // font. Its height is that of capitals alone; descenders would be cut off.
    const int w = static_cast<int>(std::ceil(metrics.horizontalAdvance(text))) + 2;
    const int h = static_cast<int>(std::ceil(metrics.capHeight())) + 2;
    return segment(std::move(name), face_rect(x, y, w, h), [&](QPainter& p) {
        p.setFont(font);
        p.setPen(kInk);
        p.drawText(QPointF(1.0, 1.0 + metrics.capHeight()), text);
    });
}

void paint_bell(QPainter& p) {
    QPainterPath bell;
    bell.moveTo(1.0, 9.6);
    bell.cubicTo(3.0, 8.6, 2.6, 6.0, 3.0, 4.6);
    bell.cubicTo(3.4, 2.2, 4.6, 1.4, 6.0, 1.4);
    bell.cubicTo(7.4, 1.4, 8.6, 2.2, 9.0, 4.6);
    bell.cubicTo(9.4, 6.0, 9.0, 8.6, 11.0, 9.6);
    bell.closeSubpath();
    p.drawPath(bell);
    p.drawEllipse(QPointF(6.0, 0.9), 0.9, 0.9);
    p.drawEllipse(QPointF(6.0, 10.8), 1.3, 1.2);
}

constexpr QSize kDigitSize{22, 34};
constexpr int kDigitTop = 5;
// Two pairs with 11 pixels between them, where the colon's 9-pixel picture at x = 145 fits.
constexpr int kDigitX[4] = {99, 122, 155, 178};
constexpr double kSlant = 0.09;  // the digits lean forward a little

// The seven bars a..g; `on` names which are drawn.
void paint_seven(QPainter& p, const char* on) {
    const double t = 4.2;  // bar thickness
    const double g = 0.6;  // gap between bars
    const double xl = 3.6, xr = 15.8, yt = 2.4, ym = 17.0, yb = 31.6;
    const auto horizontal = [&](double x0, double x1, double y) {
        return QPolygonF({{x0 + g, y},
                          {x0 + g + t / 2, y - t / 2},
                          {x1 - g - t / 2, y - t / 2},
                          {x1 - g, y},
                          {x1 - g - t / 2, y + t / 2},
                          {x0 + g + t / 2, y + t / 2}});
    };
    const auto vertical = [&](double x, double y0, double y1) {
        return QPolygonF({{x, y0 + g},
                          {x + t / 2, y0 + g + t / 2},
                          {x + t / 2, y1 - g - t / 2},
                          {x, y1 - g},
                          {x - t / 2, y1 - g - t / 2},
                          {x - t / 2, y0 + g + t / 2}});
    };
    // Letters index this array directly, so a string of bars must hold nothing but a to g. The
    // order runs a top, b and c down the right, d bottom, e and f up the left, g middle.
    const QPolygonF bars[7] = {
        horizontal(xl, xr, yt), vertical(xr, yt, ym), vertical(xr, ym, yb),
        horizontal(xl, xr, yb), vertical(xl, ym, yb), vertical(xl, yt, ym),
        horizontal(xl, xr, ym),
    };
    // Lean: shift each point right in proportion to its height above the base.
    QTransform lean(1, 0, -kSlant, 1, kSlant * 34.0, 0);
    // The lean turns x into x - 0.09 y + 3.06: nothing moves at y = 34, while the top bar at y =
    // 2.4 moves 2.8 right and still ends inside the 22-pixel width.
    for (const char* c = on; *c; ++c) p.drawPolygon(lean.map(bars[*c - 'a']));
}

// digit must be 0 to 9, since it indexes the table directly. For example, 4 gives bcfg: both right
// bars, the upper left one and the middle.
const char* seven_bars(int digit) {
    static const char* const kBars[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                          "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    return kBars[digit];
}

// --- The miss marks: little bees in a row -----------------------------------------

void paint_mark(QPainter& p) {
    p.drawEllipse(QPointF(4.0, 5.0), 3.0, 2.4);
    p.drawPolygon(QPolygonF({{0.2, 5.0}, {1.6, 4.2}, {1.6, 5.8}}));
    cut(p, [&] { p.drawRect(QRectF(3.6, 2.0, 0.8, 6.0)); });
    fill_ink(p);
    p.drawEllipse(QPointF(7.2, 4.6), 1.5, 1.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(ink_pen(0.8));
    p.drawEllipse(QPointF(4.0, 1.6), 1.8, 1.2);
}

}  // namespace

QColor lcd_light() {
    return {206, 216, 196};
}
QColor lcd_dark() {
    return {178, 190, 170};
}

std::vector<QRect> digit_positions() {
    std::vector<QRect> rects;
    for (int x : kDigitX)
        rects.push_back(face_rect(x, kDigitTop, kDigitSize.width(), kDigitSize.height()));
    return rects;
}

std::vector<Picture> lcd_segments() {
    std::vector<Picture> out;

    // Indicators.
    out.push_back(label("im_panel_game_a", 6, 5, "GAME A", 9));
    out.push_back(label("im_panel_game_b", 6, 18, "GAME B", 9));
    out.push_back(label("im_panel_time_am", 78, 8, "AM", 8));
    out.push_back(label("im_panel_time_pm", 78, 21, "PM", 8));
    out.push_back(label("im_panel_time_1", 206, 5, "TIME 1", 9));
    out.push_back(label("im_panel_time_2", 206, 18, "TIME 2", 9));
    out.push_back(label("im_panel_alarm", 254, 5, "ALARM", 9));
    out.push_back(label("im_panel_chrono", 254, 18, "CHRONO", 9));
    out.push_back(label("im_panel_date", 254, 31, "DATE", 9));
    out.push_back(segment("im_panel_bell", face_rect(209, 30, 12, 12), paint_bell));
    out.push_back(segment("im_panel_time_colon", face_rect(145, kDigitTop, 9, 34), [](QPainter& p) {
        // Shifts the two dots by the digits' slant at their heights above the base, about 22 and
        // 10 pixels, which is 2.0 and 0.9 to the right.
        const double lean = kSlant;
        p.drawRoundedRect(QRectF(2.4 + lean * 22, 10.2, 3.2, 3.2), 0.6, 0.6);
        p.drawRoundedRect(QRectF(2.4 + lean * 10, 21.8, 3.2, 3.2), 0.6, 0.6);
    }));

    // Number pictures: they are never shown themselves, so they share the
    // rightmost digit position's rectangle.
    const QRect number_rect = digit_positions().back();
    for (int d = 0; d <= 9; ++d) {
        // device_art.cpp finds the 8 among these by its name for the digit ghosts, so the two must
        // stay in step.
        out.push_back(segment("im_panel_number_" + std::to_string(d), number_rect,
                              [d](QPainter& p) { paint_seven(p, seven_bars(d)); }));
    }

    // Miss marks.
    for (int i = 1; i <= 10; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "im_panel_miss_%02d", i);
        out.push_back(segment(name, face_rect(6 + (i - 1) * 9, 34, 9, 8), paint_mark));
    }

    // The hero: odd positions (where RIGHT lands) striding, even ones standing.
    for (int pos : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}) {
        char name[32];
        std::snprintf(name, sizeof name, "im_hero_%02d", pos);
        const Stance stance = pos == 11      ? Stance::Cheering
                              : pos % 2 == 1 ? Stance::Striding
                                             : Stance::Standing;
        // Half the width is taken off to centre the figure: position 2 gives 61 - 11 = 50, so x =
        // 182 on the face. The list above leaves out 10, for which position_x has no column.
        const QPoint at = to_face({position_x(pos) - kHeroSize.width() / 2.0, kHeroTop});
        out.push_back(
            segment(name, QRect(at, kHeroSize), [stance](QPainter& p) { paint_hero(p, stance); }));
    }

    // Bees: lane 1 flies right to left, lane 2 left to right.
    for (int lane = 1; lane <= 2; ++lane) {
        for (int cell = 1; cell <= 10; ++cell) {
            char name[32];
            std::snprintf(name, sizeof name, "im_item_%d_%02d", lane, cell);
            const QPointF c = cell_centre(lane, cell);
            const QPoint at =
                to_face({c.x() - kItemSize.width() / 2.0, c.y() - kItemSize.height() / 2.0});
            out.push_back(segment(name, QRect(at, kItemSize),
                                  [lane](QPainter& p) { paint_bee(p, lane == 1); }));
        }
    }

    // The sting over each column.
    const char* const kMissNames[5] = {"im_miss_1", "im_miss_2_3", "im_miss_4_5", "im_miss_6_7",
                                       "im_miss_8_9"};
    for (int column = 0; column < 5; ++column) {
        // Column 1 holds one position, the others two. The 44 pixels are the two 22-pixel hero
        // rectangles side by side: in column 2 they span 50 to 94.
        const int w = column == 0 ? 30 : 44;
        const QRect rect =
            face_rect(static_cast<int>(kColumnX[column]) - w / 2, kBurstTop, w, kBurstHeight);
        out.push_back(segment(kMissNames[column], rect,
                              [rect](QPainter& p) { paint_burst(p, rect.size()); }));
    }

    // The gate: raised into the arch (open) or let down across the path.
    // The raised panel hangs from the arch's beam by two cords.
    out.push_back(segment("im_gate_1_up", kGateOpen.translated(kScreen.topLeft()), [](QPainter& p) {
        // The panel is moved down by the cord length and shortened by it, so it still ends at the
        // bottom of the 42-pixel rectangle.
        constexpr double kCord = 6.0;
        p.setPen(ink_pen(1.0));
        p.drawLine(QPointF(3.0, 0.6), QPointF(3.0, kCord + 1));
        p.drawLine(QPointF(15.0, 0.6), QPointF(15.0, kCord + 1));
        p.translate(0, kCord);
        paint_gate_panel(p, QSizeF(kGateOpen.width(), kGateOpen.height() - kCord));
    }));
    out.push_back(segment("im_gate_2_down", kGateClosed.translated(kScreen.topLeft()),
                          [](QPainter& p) { paint_gate_panel(p, kGateClosed.size()); }));
    return out;
}

// Expects a painter in face coordinates and leaves its state as found. The colours are
// translucent, so the backing has to be painted before.
void paint_lcd_print(QPainter& p) {
    p.save();
    p.translate(kScreen.topLeft());
    const QColor brown(122, 92, 48, 120);
    const QColor teal(40, 100, 108, 120);
    const QColor soft(96, 104, 80, 70);

    // The flight paths: a smooth curve through every cell of a lane, dotted,
    // with an arrowhead where the bees leave the screen.
    const auto path_through = [](const std::vector<QPointF>& pts) {
        QPainterPath path(pts.front());
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            // The slope at each point follows the line between its two neighbours, so consecutive
            // curves join smoothly. At either end the missing neighbour is replaced by the end
            // point itself. The list of points must not be empty.
            const QPointF p0 = i == 0 ? pts[i] : pts[i - 1];
            const QPointF p1 = pts[i];
            const QPointF p2 = pts[i + 1];
            const QPointF p3 = i + 2 < pts.size() ? pts[i + 2] : pts[i + 1];
            path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
        }
        return path;
    };
    const auto dotted = [&](const QColor& colour, const QPainterPath& path) {
        QPen pen(colour, 1.3);
        pen.setCapStyle(Qt::RoundCap);
        // Dash lengths are in pen widths. A dash of almost nothing with round caps becomes a dot
        // 1.3 pixels across, and the dots are about 3.4 apart.
        pen.setDashPattern({0.01, 2.6});
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    };
    const auto arrow = [&](const QColor& colour, QPointF tip, double dir) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(
            QPolygonF({tip, tip + QPointF(-5.0 * dir, -3.2), tip + QPointF(-5.0 * dir, 3.2)}));
    };
    // Points are listed in flight order, so lane 1 counts its cells down and lane 2 counts up. The
    // extra points tie the ends to the hive and the screen's left edge.
    std::vector<QPointF> lane1{{292, 98}, {286, 76}};
    for (int cell = 10; cell >= 1; --cell) lane1.push_back(cell_centre(1, cell));
    lane1.push_back({7, kLowY});
    std::vector<QPointF> lane2{{9, kHighY}};
    for (int cell = 1; cell <= 10; ++cell) lane2.push_back(cell_centre(2, cell));
    lane2.push_back({276, 96});
    dotted(brown, path_through(lane1));
    dotted(teal, path_through(lane2));
    arrow(brown, {2, kLowY}, -1);
    arrow(teal, {9 + 5, kHighY}, 1);
    arrow(teal, {281, 100}, 0.6);

    // The hive the bees come and go from.
    p.setPen(Qt::NoPen);
    p.setBrush(brown);
    for (int i = 0; i < 4; ++i) {
        const double w = 12.0 + i * 3.6;
        p.drawRoundedRect(QRectF(287 - w / 2, 103 + i * 5.4, w, 4.6), 2.3, 2.3);
    }
    p.setBrush(QColor(122, 92, 48, 60));
    p.drawRect(QRectF(284, 125, 6, 1));

    // Ground, grass and the stepping stones of the five columns.
    p.setBrush(soft);
    p.drawRect(QRectF(0, kGround, 300, 1.2));
    for (int column = 0; column < 5; ++column) {
        // Stones 48 wide on columns 50 apart leave gaps of 2. Column 1 has a single position and
        // gets a narrower stone.
        const double w = column == 0 ? 26 : 48;
        p.drawRoundedRect(QRectF(kColumnX[column] - w / 2, kGround + 2.4, w, 4.0), 2.0, 2.0);
    }
    p.drawRoundedRect(QRectF(270, kGround + 2.4, 26, 4.0), 2.0, 2.0);
    QPen grass(soft, 0.9);
    grass.setCapStyle(Qt::RoundCap);
    p.setPen(grass);
    for (double x : {4.0, 46.0, 97.0, 147.0, 197.0, 240.0, 298.0}) {
        p.drawLine(QPointF(x, kGround), QPointF(x - 1.6, kGround - 4.0));
        p.drawLine(QPointF(x, kGround), QPointF(x + 0.2, kGround - 5.0));
        p.drawLine(QPointF(x, kGround), QPointF(x + 1.8, kGround - 3.6));
    }

    // The garden arch around the gate.
    p.setPen(Qt::NoPen);
    p.setBrush(brown);
    // The posts leave exactly the gate's 18 pixels between them. right() of a QRectF is left plus
    // width, here 269, so the second post needs no one-pixel correction as it would with a QRect.
    p.drawRect(QRectF(kArch.left(), kArch.top(), 3.0, kArch.height()));
    p.drawRect(QRectF(kArch.right() - 3.0, kArch.top(), 3.0, kArch.height()));
    p.drawRoundedRect(QRectF(kArch.left() - 2.0, kArch.top() - 3.0, kArch.width() + 4.0, 3.4), 1.2,
                      1.2);

    // A hairline under the number panel.
    p.setBrush(soft);
    p.drawRect(QRectF(4, 47, 292, 0.8));
    p.restore();
}

}  // namespace tamarind::skingen
