#pragma once

// How large the face shows. The player picks 1x to 4x, or "fit": in
// fullscreen the largest size at which the face still fits the screen, the
// backdrop scaled with it; in the window, where only whole steps exist, the
// largest of those that fits. What a choice comes to depends on the screen:
// a step that does not fit gives the largest one that does, and where even
// 1x does not fit (a netbook at Qt's scale 2), every choice comes to the
// largest factor below 1 that does, as "fit". Every position of the skin
// stays a position on the face at 1x; the window maps between the two.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

namespace tamarind::window {

inline constexpr int kZoomFit = 0;  // the choice "fit"; 1..kMaxZoom are the others
inline constexpr int kMaxZoom = 4;
// The smallest factor a face is shrunk to. One that would need less is no
// face a screen can show (a Config.ini with a size of two billion pixels):
// it stays at 1x, cut to the screen as the skin's layout cuts it.
inline constexpr double kMinZoom = 0.25;

// The choice a stored value stands for: 0..4 as they are, anything else 1x.
int zoom_choice_from_stored(int value);

// The factor `choice` comes to for a face of `face` pixels on `screen`
// (both at 1x; an empty one gives 1). Whole in the window, unless the face
// at 1x is larger than `screen`.
double zoom_scale(int choice, QSize face, QSize screen, bool fullscreen);

// The choice one step smaller (`direction` < 0) or larger than the scale
// `choice` comes to; the same scale at either end. The steps are the whole
// factors that fit, up to 4x, and in fullscreen "fit" after them when it is
// larger; "fit" alone where 1x does not fit.
int zoom_step(int choice, int direction, QSize face, QSize screen, bool fullscreen);

// Between positions on the face and in the window at `scale`: a rectangle
// becomes every pixel it touches, a point the face pixel under it.
QRect face_to_window(const QRect& face, double scale);
QRect window_to_face(const QRect& window, double scale);
QPoint window_to_face(QPointF window, double scale);

// The screen as a face zoomed in fullscreen is laid out on: `scale` times
// smaller, rounded up.
QSize screen_at_scale(QSize screen, double scale);

// Where a window at `corner` goes when it grows from `before` to `after`:
// about its centre, and when `available` is not empty, not off it.
QPoint regrown_corner(QPoint corner, QSize before, QSize after, const QRect& available);

// What the notice over the face says: "Zoom 2x (F5, F6)", or for "fit"
// "Zoom to fit, 2.9x (F5, F6)".
QString zoom_notice(int choice, double scale);

}  // namespace tamarind::window
