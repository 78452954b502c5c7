#include "window/context_menu.h"

#include <QAction>
#include <QKeySequence>

namespace tamarind::window {

std::unique_ptr<QMenu> build_context_menu(const CommandTable& table, QWidget* parent) {
    auto menu = std::make_unique<QMenu>(parent);
    for (const CommandEntry& e : table.entries()) {
        if (e.separator()) {
            menu->addSeparator();
            continue;
        }
        QString caption =
            QString::fromUtf8(e.caption.data(), static_cast<qsizetype>(e.caption.size()));
        // A '&' would become an access letter; written as "&&" it shows as is.
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* action = menu->addAction(caption);
        action->setCheckable(e.checkable);
        action->setChecked(e.checked);
        if (e.shortcut != Qt::Key_unknown) {
            // The window dispatches the shortcuts itself; here they only
            // show, and choose the entry while the menu is open.
            action->setShortcut(QKeySequence(e.shortcut));
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        if (e.is_default) {
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
            menu->setDefaultAction(action);
        }
        const Command id = e.id;
        QObject::connect(action, &QAction::triggered, menu.get(), [&table, id] { table.run(id); });
    }
    return menu;
}

}  // namespace tamarind::window
