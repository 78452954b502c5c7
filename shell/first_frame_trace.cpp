/*
 * Reports when the program's first window has painted, for timing the start. install_if_asked puts
 * a filter on the application object, and eventFilter watches there for a Paint event of a
 * top-level widget. m_done keeps later paints from printing again, and no event is held back.
 */
#include "shell/first_frame_trace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace tamarind::shell {

namespace {

long peak_resident_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // strtol skips the blanks after the six-character prefix and stops at the unit.
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

}  // namespace

void FirstFrameTrace::install_if_asked() {
    if (!std::getenv("TAMARIND_TRACE_START")) return;
    auto* trace = new FirstFrameTrace;
    trace->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(trace);
}

bool FirstFrameTrace::eventFilter(QObject* watched, QEvent* event) {
    if (!m_done && event->type() == QEvent::Paint) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow()) {
            m_done = true;
            const QString name = widget->objectName().isEmpty()
                                     ? QString::fromUtf8(widget->metaObject()->className())
                                     : widget->objectName();
            // The filter sees the event before the widget paints, so a zero timer takes the time
            // afterwards, from the event loop. The name is copied because the window may be gone
            // by then.
            QTimer::singleShot(0, this, [name] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::fprintf(stderr, "first-frame %s %lld %ld\n", qPrintable(name),
                             static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                             peak_resident_kib());
                std::fflush(stderr);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tamarind::shell
