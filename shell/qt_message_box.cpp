/*
 * Reports an error in a critical dialog, blocking in exec() until the user dismisses it.
 */
#include "shell/qt_message_box.h"

#include <QMessageBox>

namespace tamarind::shell {

void QtMessageBox::show_error(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, m_title, QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
}

}  // namespace tamarind::shell
