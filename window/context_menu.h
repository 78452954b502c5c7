#pragma once

// The right-click menu of the main window, built from the command table as
// it stands: captions as written (no access letters), check marks, the
// shortcut keys shown beside their entries, the default entry in bold.
// Choosing an entry runs its command.

#include <QMenu>

#include <memory>

#include "window/command_table.h"

class QWidget;

namespace tamarind::window {

// `table` must outlive the menu.
std::unique_ptr<QMenu> build_context_menu(const CommandTable& table, QWidget* parent);

}  // namespace tamarind::window
