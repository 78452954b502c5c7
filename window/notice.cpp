/*
 * Sets up one reusable label whose timer hides it; each call replaces the text, centres the label
 * over a rectangle and restarts the countdown.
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
    setText(text);
    // The size must be settled first, because the move centres by rect().
    adjustSize();
    move(face.center() - rect().center());
    show();
    raise();
    // Starting a running timer restarts it, giving the new text its full time.
    m_hide.start();
}

}  // namespace tamarind::window
