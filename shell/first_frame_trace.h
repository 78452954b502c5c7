#pragma once

// For start-up measurements: with TAMARIND_TRACE_START set, the first paint
// of any window prints one line on standard error,
//   first-frame <window title or class> <CLOCK_MONOTONIC ns> <peak resident KiB>
// once the event loop is back from that paint. bench/app/startup.py reads it.

#include <QObject>

namespace tamarind::shell {

class FirstFrameTrace final : public QObject {
public:
    // Installs itself on the application when the variable is set.
    static void install_if_asked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_done = false;
};

}  // namespace tamarind::shell
