// The reference for the program's idle CPU figure: about the least a Qt
// Widgets program showing a clock can do, one 500 ms timer that repaints a
// small square. Runs until it is closed or killed.

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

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
    Blinker blinker;
    blinker.show();
    return QApplication::exec();
}
