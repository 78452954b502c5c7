#pragma once

// The key settings dialog: one drop-down list per device button, the labels
// of colliding keys in red, and acceptance only while all five keys differ.
// Created hidden once at start and afterwards only shown and hidden; while it
// is open the main window is disabled (a window manager's click on it brings
// the dialog back to the front with the keyboard), and both ways out
// (accept, Esc) enable it again.

#include <QWidget>

#include <array>
#include <functional>

#include "input/integer_settings.h"
#include "input/key_bindings.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace tamarind::input {

class KeysForm final : public QWidget {
    Q_OBJECT

public:
    // The lists take their selection from `bindings` here, once: call it
    // after KeyBindings::set_up. `on_accept` rebuilds the main window's
    // button hints after the bindings changed. The main window must not be
    // the parent: disabling it would disable the dialog too.
    KeysForm(KeyBindings& bindings, IntegerSettings& settings, QWidget* main_window,
             std::function<void()> on_accept, QWidget* parent = nullptr);

    // The "Key settings" command: centres the dialog on the screen, shows it
    // with the focus on cb_1 and disables the main window. The lists show
    // what they held when the dialog was last left.
    void open_centred();

    // True when at least two lists show the same key; colours the labels.
    bool CheckKeys();

    // List and label n (1..5) in binding order.
    QComboBox* combo(int n) const { return Key_Combos[static_cast<std::size_t>(n - 1)]; }
    QLabel* label(int n) const { return Key_Labels[static_cast<std::size_t>(n - 1)]; }
    QPushButton* accept_button() const { return btn_accept; }

    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void create_components();
    void dress_components();
    void select_bindings();
    void connect_components();
    void centre();

    // The handlers; FormKeyDown sees every key before the focused control
    // and returns true when it took the key.
    bool FormKeyDown(int key);
    void cbChange();
    void btn_acceptClick();
    void leave();

    KeyBindings& m_bindings;
    IntegerSettings& m_settings;
    QWidget* m_main_window;
    std::function<void()> m_on_accept;
    bool m_dressed = false;

    QLabel* la_main = nullptr;
    QLabel* la_controls = nullptr;
    QPushButton* btn_accept = nullptr;
    // Both in binding order GAME A, GAME B, TIME, LEFT, RIGHT.
    std::array<QLabel*, kBindingCount> Key_Labels{};
    std::array<QComboBox*, kBindingCount> Key_Combos{};
};

}  // namespace tamarind::input
