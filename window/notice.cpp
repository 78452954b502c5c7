/*
 * Shows a line of text in a borderless window of its own, centred over a given rectangle. Both
 * ways of showing go through keep_over, which stops the hide timer; show_over then starts it for a
 * full interval.
 */
#include "window/notice.h"

namespace tamarind::window {

Notice::Notice() : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("notice"));
    setWindowTitle(QStringLiteral("Tamarind notice"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setMargin(8);
    setStyleSheet(QStringLiteral(
        "QLabel { background: #202020; color: #f4f4f4; border: 1px solid #f4f4f4; }"));
    m_hide.setSingleShot(true);
    m_hide.setInterval(kShownMs);
    connect(&m_hide, &QTimer::timeout, this, &QWidget::hide);
}

void Notice::show_over(const QString& text, const QRect& face) {
    keep_over(text, face);
    m_hide.start();
}

void Notice::keep_over(const QString& text, const QRect& face) {
    m_hide.stop();
    // A long message wraps within the face rather than run past it.
    setMinimumWidth(0);
    // Wrapping fixes both width limits; left in place, they would hold the next text to that
    // width.
    setMaximumWidth(QWIDGETSIZE_MAX);
    setWordWrap(false);
    setText(text);
    adjustSize();
    if (width() > face.width() && face.width() > 4 * margin()) {
        setWordWrap(true);
        setFixedWidth(face.width());
        adjustSize();
    }
    // Centring uses the label's own size, so it comes after the last adjustSize.
    follow(face);
    show();
    raise();
}

void Notice::follow(const QRect& face) {
    move(face.center() - rect().center());
}

}  // namespace tamarind::window
