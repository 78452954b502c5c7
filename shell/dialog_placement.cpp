/*
 * Centres a window on the primary screen, frame included. It is moved at once by the size known so
 * far; if no frame shows in its geometry yet, a helper object watches its events and centres it
 * once more when the frame appears.
 */
#include "shell/dialog_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tamarind::shell {

namespace {

bool framed(const QWidget& window) {
    return window.frameGeometry().size() != window.size();
}

void move_centred(QWidget& window) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return;
    const QRect screen = primary->geometry();
    const QSize outer = window.frameGeometry().size();
    // A window 800 wide with its frame, on a screen 1920 wide starting at 0, goes to x = 560.
    window.move(screen.x() + (screen.width() - outer.width()) / 2,
                screen.y() + (screen.height() - outer.height()) / 2);
}

// Waits for the window manager's frame of a shown window, centres the
// window once it is there, and goes.
class CentreWhenFramed final : public QObject {
public:
    // The window is the parent, so a helper still waiting is deleted with it.
    explicit CentreWhenFramed(QWidget& window) : QObject(&window), m_window(window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowActivate:
                if (m_window.isVisible() && framed(m_window)) finish(true);
                break;
            case QEvent::Hide:
                finish(false);
                break;
            default:
                break;
        }
        return false;
    }

private:
    void finish(bool centre) {
        if (m_done) return;
        m_done = true;
        // Removed before the move, whose own events would otherwise come back through the filter.
        m_window.removeEventFilter(this);
        if (centre) move_centred(m_window);
        // Deferred because this runs inside the object's own event filter.
        deleteLater();
    }

    QWidget& m_window;
    bool m_done = false;
};

}  // namespace

void centre_whole_window(QWidget& window) {
    move_centred(window);
    if (!framed(window)) new CentreWhenFramed(window);
}

}  // namespace tamarind::shell
