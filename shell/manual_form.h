#pragma once

// The manual viewer: eight page pictures shown one at a time in a borderless
// window that stays on top. Arrow buttons on the page and the arrow keys turn
// pages, Escape or the close mark hides the window, and the page itself is
// the handle the window is dragged by. The viewer is made once and only
// shown and hidden, so it keeps its page and its place between openings.

#include <QPoint>
#include <QWidget>

#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include "skin/gfx_init_manual.h"

namespace tamarind::shell {

class ErrorMessageBox;

// The pages as the viewer's creation checks them: each one decoded, to know
// that it decodes, and its pixels dropped until the viewer shows.
struct ManualCheck {
    skin::ManualPages pages;
    std::optional<std::string> error;
};

class ManualForm final : public QWidget {
public:
    static constexpr int kFirstPage = 1;
    static constexpr int kLastPage = skin::Manual::kPageCount;

    // Checks the pages of the Manual section of `config_file` (the
    // Config.ini the program reads; its ManualDir is beside it) on a thread of its own, so that the
    // check can run while the windows before the viewer are created.
    static std::future<ManualCheck> check_pages_ahead(const std::filesystem::path& config_file);
    // The same with the Manual section the caller read from `config_file`.
    static std::future<ManualCheck> check_pages_ahead(const std::filesystem::path& config_file,
                                                      const skin::Manual& config);

    // Takes the check of the pages (waiting for it); a page that cannot be
    // decoded is reported to `errors`. The window starts hidden and decodes
    // its pages when it first shows.
    ManualForm(std::future<ManualCheck> checked, ErrorMessageBox& errors,
               QWidget* parent = nullptr);
    // The same, checking the pages of `config_file` there and then.
    ManualForm(const std::filesystem::path& config_file, ErrorMessageBox& errors,
               QWidget* parent = nullptr);
    ~ManualForm() override;

    void setVisible(bool visible) override;

    // "View manual": shows the viewer modelessly, centred the first time and
    // where it was left afterwards, on the page it was left on.
    void show_manual();

    // --watch: the pages of `config` (read from `config_file`) loaded again
    // and the viewer sized anew, on the page it is on. A page that cannot be
    // decoded leaves every page as it was; its message is returned.
    std::optional<std::string> reload_pages(const std::filesystem::path& config_file,
                                            const skin::Manual& config);

    // Vid_Manual_Page, 1..8.
    int page() const { return m_page; }
    const skin::ManualPages& pages() const { return m_pages; }

    // The operations shared by the buttons and the keys; a turn past the
    // first or the last page does nothing.
    void Vid_Show_Page();
    void Inp_left_down();
    void Inp_left_up();
    void Inp_right_down();
    void Inp_right_up();
    void Inp_esc_down();
    void Inp_esc_up();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    class Picture;
    struct ButtonPair {
        Picture* down = nullptr;
        Picture* up = nullptr;  // above `down`; a left press on it presses the button
        void (ManualForm::*on_down)() = nullptr;
        void (ManualForm::*on_up)() = nullptr;
    };

    void create_buttons();
    void place_buttons();
    static void set_pair_visible(ButtonPair& pair, bool visible);
    // The button whose raised picture is shown at `at`, or null.
    ButtonPair* button_at(QPoint at);

    skin::ManualPages m_pages;
    bool m_decoded = false;  // the pages' pixels, from the first showing on
    QImage m_page_top;       // im_page_top: a copy of the page on view
    int m_page = kFirstPage;
    bool m_placed = false;
    QPoint m_drag_origin;          // on the page, at the last left press
    ButtonPair* m_held = nullptr;  // the button the left press went to, until its release

    ButtonPair m_close;
    ButtonPair m_left;
    ButtonPair m_right;
};

}  // namespace tamarind::shell
