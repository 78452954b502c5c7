/*
 * Turns a zoom choice into a scale, and maps positions between the face at 1x and the window. The
 * fit factor of face and screen decides which choices are within reach; zoom_scale and steps_for
 * both start from it and must treat its ranges alike, or stepping would disagree with the size
 * shown.
 */
#include "window/zoom.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tamarind::window {

namespace {

// The largest factor at which `face` fits `screen`; 0 when either is empty.
double fit_factor(QSize face, QSize screen) {
    if (face.isEmpty() || screen.isEmpty()) return 0;
    return std::min(static_cast<double>(screen.width()) / face.width(),
                    static_cast<double>(screen.height()) / face.height());
}

// The largest whole factor up to 4x that fits, at least 1x.
int largest_whole(double fit) {
    // A fit of 2.9 gives 2, 5.7 gives 4, and 0 from an empty size gives 1.
    return std::clamp(static_cast<int>(std::floor(fit)), 1, kMaxZoom);
}

struct Step {
    int choice;
    double scale;
};

// Never empty, and ascending in scale: a fit of 2.9 gives 1, 2 and, in fullscreen, fit at 2.9.
std::vector<Step> steps_for(QSize face, QSize screen, bool fullscreen) {
    const double fit = fit_factor(face, screen);
    if (fit >= kMinZoom && fit < 1) return {{kZoomFit, fit}};
    std::vector<Step> steps;
    for (int z = 1; z <= largest_whole(fit); ++z) steps.push_back({z, double(z)});
    if (fullscreen && fit > steps.back().scale) steps.push_back({kZoomFit, fit});
    return steps;
}

}  // namespace

int zoom_choice_from_stored(int value) {
    return value >= kZoomFit && value <= kMaxZoom ? value : 1;
}

double zoom_scale(int choice, QSize face, QSize screen, bool fullscreen) {
    const double fit = fit_factor(face, screen);
    if (fit < kMinZoom) return 1;
    // A face larger than the screen at 1x would lose its buttons off the
    // edge: every choice comes to the largest factor that fits.
    if (fit <= 1) return fit;
    if (!fullscreen) {
        const int largest = largest_whole(fit);
        return choice == kZoomFit ? largest : std::min(choice, largest);
    }
    // In fullscreen a choice of 4 with a fit of 2.9 comes to 2.9, not to the whole step 2.
    return choice == kZoomFit ? fit : std::min(double(choice), fit);
}

// Steps from the scale in effect, not the stored choice: in fullscreen with a fit of 2.9, choice 4
// shows at 2.9, so one step down gives 2 rather than 3.
int zoom_step(int choice, int direction, QSize face, QSize screen, bool fullscreen) {
    const std::vector<Step> steps = steps_for(face, screen, fullscreen);
    const double now = zoom_scale(choice, face, screen, fullscreen);
    std::size_t at = 0;
    while (at + 1 < steps.size() && steps[at + 1].scale <= now + 1e-9) ++at;
    if (direction < 0 && at > 0) return steps[at - 1].choice;
    if (direction > 0 && at + 1 < steps.size()) return steps[at + 1].choice;
    return choice;
}

QRect face_to_window(const QRect& face, double scale) {
    if (scale == 1) return face;
    return QRectF(QPointF(face.topLeft()) * scale, QSizeF(face.size()) * scale).toAlignedRect();
}

QRect window_to_face(const QRect& window, double scale) {
    if (scale == 1) return window;
    return QRectF(QPointF(window.topLeft()) / scale, QSizeF(window.size()) / scale).toAlignedRect();
}

QPoint window_to_face(QPointF window, double scale) {
    // Floor, not truncation: -0.5 becomes -1, so a point just left of the face does not land on
    // column 0.
    return QPoint(static_cast<int>(std::floor(window.x() / scale)),
                  static_cast<int>(std::floor(window.y() / scale)));
}

QSize screen_at_scale(QSize screen, double scale) {
    // The small allowance keeps a quotient that rounding error leaves just above a whole number
    // from gaining a pixel.
    return {static_cast<int>(std::ceil(screen.width() / scale - 1e-9)),
            static_cast<int>(std::ceil(screen.height() / scale - 1e-9))};
}

QPoint regrown_corner(QPoint corner, QSize before, QSize after, const QRect& available) {
    corner += QPoint(before.width() - after.width(), before.height() - after.height()) / 2;
    if (available.isEmpty()) return corner;
    const QRect& g = available;
    // The inner max keeps the clamp's bounds in order when the window is larger than the area; its
    // top left corner then stays in view.
    return {std::clamp(corner.x(), g.left(), std::max(g.left(), g.right() + 1 - after.width())),
            std::clamp(corner.y(), g.top(), std::max(g.top(), g.bottom() + 1 - after.height()))};
}

QString zoom_notice(int choice, double scale) {
    const QString factor = QString::number(scale, 'f', scale == std::round(scale) ? 0 : 1);
    // Below 1x every choice comes to the fit, so the text says so whatever the choice.
    return choice == kZoomFit || scale < 1 ? QStringLiteral("Zoom to fit, %1x (F5, F6)").arg(factor)
                                           : QStringLiteral("Zoom %1x (F5, F6)").arg(factor);
}

}  // namespace tamarind::window
