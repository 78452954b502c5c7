/*
 * Keeps a menu's rows, highlight and held item, and maps pointer positions onto 32-pixel bands.
 * The open flag must be set before display(), which copies the rows from the table or drops them;
 * hit tests and painting then work from that copy. press() notes what was grabbed, and release()
 * only reports what should follow, leaving the toggle, the command and the closing to the caller.
 */
#include "window/game_menu.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <utility>

namespace tamarind::window {

namespace {

constexpr QRect kButton(QPoint(0, 0), GameMenu::kClosedSize);

// "Arial" whose whole character cell, internal leading included, is 16
// pixels high.
QFont row_font() {
    QFont font(QStringLiteral("Arial"));
    int size = 16;
    // A font's height can exceed its pixel size, so the size steps down until the cell fits,
    // stopping at 8 even if it is still too tall.
    font.setPixelSize(size);
    while (size > 8 && QFontMetrics(font).height() > 16) font.setPixelSize(--size);
    return font;
}

}  // namespace

void GameMenu::display(const CommandTable* table) {
    m_highlighted = 0;
    if (!m_open || !table) {
        m_rows.reset();
        return;
    }
    std::array<Row, kRows> rows;
    for (int i = 1; i <= kRows; ++i) {
        const CommandEntry& e = table->entries()[static_cast<std::size_t>(i - 1)];
        // A separator keeps its empty slot, so later rows stay at their own height on the panel.
        if (e.separator()) continue;
        Row& row = rows[static_cast<std::size_t>(i - 1)];
        row.command = e.id;
        row.text = QStringLiteral("   ") +
                   QString::fromUtf8(e.caption.data(), static_cast<qsizetype>(e.caption.size()));
        if (e.checked) row.text += QStringLiteral(" [V]");
    }
    m_rows = rows;
    m_font = row_font();
}

bool GameMenu::covers(QPoint p, bool shown) const {
    if (!shown) return false;
    return QRect(QPoint(0, 0), background_size()).contains(p);
}

int GameMenu::row_at(QPoint p) const {
    // The rectangle leaves out the title band and bounds the index: y = 70 gives 70 / 32 = 2, the
    // row spanning 64 to 95.
    if (!m_rows || !QRect(QPoint(0, 32), QSize(256, 32 * kRows)).contains(p)) return 0;
    const int i = p.y() / 32;
    return row(i).command ? i : 0;
}

Qt::CursorShape GameMenu::cursor_at(QPoint p) const {
    return kButton.contains(p) || row_at(p) ? Qt::PointingHandCursor : Qt::ArrowCursor;
}

bool GameMenu::hover(QPoint p) {
    const int now = row_at(p);
    if (now == m_highlighted) return false;
    m_highlighted = now;
    return true;
}

bool GameMenu::press(QPoint p, bool shown) {
    if (!covers(p, shown)) return false;
    if (kButton.contains(p)) {
        m_held = Held::Button;
    } else if (const int i = row_at(p)) {
        m_held = Held::Row;
        m_held_row = i;
    }
    // The title band and separators take the press without holding anything.
    return true;
}

GameMenu::Release GameMenu::release(QPoint p) {
    // The hold ends here whatever the outcome, and a row whose panel has gone meanwhile yields
    // Nothing.
    const Held held = std::exchange(m_held, Held::None);
    Release result;
    if (held == Held::Button) {
        if (kButton.contains(p)) result.kind = Release::Kind::Toggle;
    } else if (held == Held::Row && m_rows) {
        result.kind = Release::Kind::CloseAfterRow;
        if (row_rect(m_held_row).contains(p)) result.run = row(m_held_row).command;
    }
    return result;
}

void GameMenu::paint(QPainter& painter, const QRect& area) const {
    if (!m_rows) return;
    painter.setFont(m_font);
    painter.setPen(Qt::white);
    for (int i = 1; i <= kRows; ++i) {
        const QRect r = row_rect(i);
        if (!r.intersects(area) || !row(i).command) continue;
        if (i == m_highlighted) painter.fillRect(r, Qt::black);
        painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, row(i).text);
    }
}

}  // namespace tamarind::window
