#pragma once

// A short line shown over the face for a second: what a key without a
// picture of its own did (sound muted, screenshot saved); or, until it is
// taken away, a problem that lasts (a skin edit that did not load). A window of its
// own, so the face's shape cannot cut it off; it takes neither the
// keyboard nor the pointer, and nothing of it runs while it is hidden.

#include <QLabel>
#include <QTimer>

namespace tamarind::window {

class Notice final : public QLabel {
    Q_OBJECT

public:
    static constexpr int kShownMs = 1000;

    Notice();

    // Shows `text` centred over `face` (global coordinates), for a second
    // from now; a new text replaces the one shown.
    void show_over(const QString& text, const QRect& face);
    // The same until hidden or replaced.
    void keep_over(const QString& text, const QRect& face);
    // Centred over `face` again, as the window moved.
    void follow(const QRect& face);

private:
    QTimer m_hide;
};

}  // namespace tamarind::window
