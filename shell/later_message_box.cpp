/*
 * Posts each message, copied, through a zero timer that dies with m_waiting.
 */
#include "shell/later_message_box.h"

#include <QTimer>

namespace tamarind::shell {

void LaterMessageBox::show_error(const std::string& text) {
    QTimer::singleShot(0, &m_waiting, [this, text] { m_box.show_error(text); });
}

}  // namespace tamarind::shell
