#pragma once

// The error message box as a real dialog: error icon, one OK button.

#include <QString>

#include "shell/app_info.h"
#include "shell/message_box.h"

namespace tamarind::shell {

class QtMessageBox final : public ErrorMessageBox {
public:
    explicit QtMessageBox(QString title = QString::fromUtf8(kApplicationTitle))
        : m_title(std::move(title)) {}

    // Modal; needs a running QApplication (it may be shown before the event
    // loop starts: the dialog runs its own).
    void show_error(const std::string& text) override;

private:
    QString m_title;
};

}  // namespace tamarind::shell
