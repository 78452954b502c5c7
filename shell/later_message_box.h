#pragma once

// The error message box for what the device's own steps raise (a high
// score the store cannot write at game over): a box opened inside the step
// would hold the device's clock until dismissed, for hours if nobody is
// there. The message is shown once the step has returned, from the event
// loop, and the device runs on underneath the open box, as it does under
// any other.

#include <QObject>

#include <string>

#include "shell/message_box.h"

namespace tamarind::shell {

class LaterMessageBox final : public ErrorMessageBox {
public:
    // `box` shows the messages when their turn comes.
    explicit LaterMessageBox(ErrorMessageBox& box) : m_box(box) {}

    // Returns at once; the box comes up at the event loop's next turn.
    // Messages still waiting when this object goes are dropped.
    void show_error(const std::string& text) override;

private:
    ErrorMessageBox& m_box;
    QObject m_waiting;  // what the waiting messages are bound to
};

}  // namespace tamarind::shell
