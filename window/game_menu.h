#pragma once

// The fullscreen game menu: the menu button in the top-left corner and,
// while open, the panel below it with one 256 x 32 row per command entry.
// Rows are plain records painted over the face by the main window; the
// panel takes every press in its area. A row's captions and check marks
// are those of the moment the panel opened.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

#include "window/command_table.h"

class QPainter;

namespace tamarind::window {

class GameMenu {
public:
    static constexpr int kRows = static_cast<int>(CommandTable::kSize);
    static constexpr QSize kClosedSize{36, 32};  // btn_game_menu_background, closed
    static constexpr QSize kOpenSize{256, 448};  // the title band and 13 rows

    struct Row {
        QString text;  // empty for a separator
        std::optional<Command> command;
    };

    // What a release means for the menu.
    struct Release {
        enum class Kind { Nothing, Toggle, CloseAfterRow } kind = Kind::Nothing;
        std::optional<Command> run;  // the row's command, when released inside it
    };

    // Vid_Game_Menu_Open.
    bool is_open() const { return m_open; }
    void set_open_flag(bool open) { m_open = open; }

    // Vid_Display_Game_Menu: builds the rows from `table` when the flag is
    // set, removes them when it is clear.
    void display(const CommandTable* table);
    bool has_rows() const { return m_rows.has_value(); }
    const Row& row(int i) const { return (*m_rows)[static_cast<std::size_t>(i - 1)]; }
    QSize background_size() const { return m_rows ? kOpenSize : kClosedSize; }
    static QRect row_rect(int i) { return {0, 32 * i, 256, 32}; }

    // `shown` is whether the button pair is shown (fullscreen only).
    bool covers(QPoint p, bool shown) const;
    // The text row under `p` (1..13), 0 over a separator or outside the rows.
    int row_at(QPoint p) const;
    Qt::CursorShape cursor_at(QPoint p) const;

    // Moves the highlight to the row under `p`; true when it changed.
    bool hover(QPoint p);
    int highlighted() const { return m_highlighted; }

    // A left press on the button or an enabled row takes the pointer until
    // its release; true when the menu took the press.
    bool press(QPoint p, bool shown);
    bool holds_pointer() const { return m_held != Held::None; }
    Release release(QPoint p);

    // Paints the rows (the picture is the button element's).
    void paint(QPainter& painter, const QRect& area) const;

private:
    enum class Held { None, Button, Row };

    bool m_open = false;
    std::optional<std::array<Row, kRows>> m_rows;
    QFont m_font;
    int m_highlighted = 0;
    Held m_held = Held::None;
    int m_held_row = 0;
};

}  // namespace tamarind::window
