// The reference for the program's idle CPU and start-up figures: about the
// least a Qt Widgets program showing a clock can do, one window and one
// 500 ms timer that repaints a small square. Runs until closed or killed.

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "shell/first_frame_trace.h"

namespace {

class Blinker final : public QWidget {
public:
    Blinker() {
        setWindowTitle(QStringLiteral("minimal_qt"));
        resize(200, 100);
        m_timer.setInterval(500);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_on = !m_on;
            update(kSquare);
        });
        m_timer.start();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        if (m_on) painter.fillRect(kSquare, Qt::black);
    }

private:
    static constexpr QRect kSquare{90, 40, 20, 20};
    QTimer m_timer;
    bool m_on = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tamarind::shell::FirstFrameTrace::install_if_asked();
    Blinker blinker;
    blinker.show();
    return QApplication::exec();
}
