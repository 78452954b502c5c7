#include "shell/manual_form.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <utility>

#include "resources/manual_buttons.h"
#include "shell/message_box.h"

namespace tamarind::shell {

namespace {

constexpr int kButtonInset = 4;

}  // namespace

// One picture of a button pair. Neither takes the pointer: the window
// itself routes presses to the raised pictures, so that the release still
// reaches the button after its press has hidden the picture it landed on.
class ManualForm::Picture final : public QWidget {
public:
    Picture(QWidget* parent, const char* name, QImage image)
        : QWidget(parent), m_image(std::move(image)) {
        setObjectName(QString::fromLatin1(name));
        setFixedSize(m_image.size());
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, m_image); }

private:
    QImage m_image;
};

std::future<ManualCheck> ManualForm::check_pages_ahead(const std::filesystem::path& config_file) {
    const skin::Result<skin::SkinConfig> read = skin::read_skin_config(config_file);
    return check_pages_ahead(config_file, read ? read->manual : skin::Manual{});
}

std::future<ManualCheck> ManualForm::check_pages_ahead(const std::filesystem::path& config_file,
                                                       const skin::Manual& config) {
    return std::async(std::launch::async, [config_file, config] {
        ManualCheck check;
        check.error =
            skin::Gfx_Init_Manual(check.pages, config, config_file, skin::ManualPixels::Drop);
        return check;
    });
}

ManualForm::ManualForm(const std::filesystem::path& config_file, ErrorMessageBox& errors,
                       QWidget* parent)
    : ManualForm(check_pages_ahead(config_file), errors, parent) {}

ManualForm::ManualForm(std::future<ManualCheck> checked, ErrorMessageBox& errors, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Manual"));
    setFocusPolicy(Qt::StrongFocus);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
    create_buttons();

    // The client size is set before the pages load, so it holds even when a
    // page fails.
    ManualCheck check = checked.get();
    m_pages = std::move(check.pages);
    setFixedSize(m_pages.client);
    if (check.error) errors.show_error(*check.error);
}

ManualForm::~ManualForm() = default;

void ManualForm::create_buttons() {
    using resources::manual_button_picture;
    using resources::ManualButton;
    const auto pair = [this](ManualButton button, const char* down, const char* up) {
        return ButtonPair{new Picture(this, down, manual_button_picture(button, true)),
                          new Picture(this, up, manual_button_picture(button, false))};
    };
    m_close = pair(ManualButton::Close, "btn_close_down", "btn_close_up");
    m_left = pair(ManualButton::Left, "btn_left_down", "btn_left_up");
    m_right = pair(ManualButton::Right, "btn_right_down", "btn_right_up");
    m_close.on_down = &ManualForm::Inp_esc_down;
    m_close.on_up = &ManualForm::Inp_esc_up;
    m_left.on_down = &ManualForm::Inp_left_down;
    m_left.on_up = &ManualForm::Inp_left_up;
    m_right.on_down = &ManualForm::Inp_right_down;
    m_right.on_up = &ManualForm::Inp_right_up;
    set_pair_visible(m_left, false);
}

void ManualForm::place_buttons() {
    const QSize size = m_close.up->size();
    const int right = width() - kButtonInset - size.width();
    const int bottom = height() - kButtonInset - size.height();
    for (auto [pair, place] : {std::pair{&m_close, QPoint(right, kButtonInset)},
                               std::pair{&m_left, QPoint(kButtonInset, bottom)},
                               std::pair{&m_right, QPoint(right, bottom)}}) {
        pair->down->move(place);
        pair->up->move(place);
    }
}

void ManualForm::set_pair_visible(ButtonPair& pair, bool visible) {
    pair.down->setVisible(visible);
    pair.up->setVisible(visible);
}

void ManualForm::setVisible(bool visible) {
    if (visible && !m_decoded) {
        skin::restore_manual_pictures(m_pages);
        m_decoded = true;
    }
    QWidget::setVisible(visible);
}

std::optional<std::string> ManualForm::reload_pages(const std::filesystem::path& config_file,
                                                    const skin::Manual& config) {
    skin::ManualPages next = m_pages;
    const auto pixels = m_decoded ? skin::ManualPixels::Keep : skin::ManualPixels::Drop;
    if (auto error = skin::Gfx_Init_Manual(next, config, config_file, pixels)) return error;
    m_pages = std::move(next);
    setFixedSize(m_pages.client);
    if (m_decoded) Vid_Show_Page();
    return std::nullopt;
}

void ManualForm::show_manual() {
    if (!m_placed) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            move(area.left() + (area.width() - width()) / 2,
                 area.top() + (area.height() - height()) / 2);
        }
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
}

void ManualForm::Vid_Show_Page() {
    const skin::Element& shown = m_pages.page(m_page);
    m_page_top = shown.picture ? shown.picture->image : QImage();
    if (m_page == kFirstPage) {
        set_pair_visible(m_left, false);
    } else if (m_page == kLastPage) {
        set_pair_visible(m_right, false);
    } else {
        set_pair_visible(m_left, true);
        set_pair_visible(m_right, true);
    }
    update();
}

void ManualForm::Inp_left_down() {
    m_left.up->hide();
}

void ManualForm::Inp_left_up() {
    if (m_page <= kFirstPage) return;
    --m_page;
    Vid_Show_Page();
}

void ManualForm::Inp_right_down() {
    m_right.up->hide();
}

void ManualForm::Inp_right_up() {
    if (m_page >= kLastPage) return;
    ++m_page;
    Vid_Show_Page();
}

void ManualForm::Inp_esc_down() {
    m_close.up->hide();
}

void ManualForm::Inp_esc_up() {
    m_close.up->show();
    hide();
}

void ManualForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Vid_Show_Page();
}

// The page at its natural size from the top-left corner; what it lacks of
// the client area stays white, what it has beyond is cut.
void ManualForm::paintEvent(QPaintEvent*) {
    if (!m_page_top.isNull()) QPainter(this).drawImage(0, 0, m_page_top);
}

void ManualForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place_buttons();
}

void ManualForm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            Inp_esc_down();
            break;
        case Qt::Key_Left:
            if (m_page > kFirstPage) Inp_left_down();
            break;
        case Qt::Key_Right:
            if (m_page < kLastPage) Inp_right_down();
            break;
        default:
            QWidget::keyPressEvent(event);
    }
}

// A held key repeats only its press: the page turns once, at the real release.
void ManualForm::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    switch (event->key()) {
        case Qt::Key_Escape:
            Inp_esc_up();
            break;
        case Qt::Key_Left:
            if (m_page > kFirstPage) Inp_left_up();
            break;
        case Qt::Key_Right:
            if (m_page < kLastPage) Inp_right_up();
            break;
        default:
            QWidget::keyReleaseEvent(event);
    }
}

ManualForm::ButtonPair* ManualForm::button_at(QPoint at) {
    for (ButtonPair* pair : {&m_close, &m_left, &m_right}) {
        if (pair->up->isVisible() && pair->up->geometry().contains(at)) return pair;
    }
    return nullptr;
}

// A left press on a raised picture presses that button; anywhere else on
// the page it starts a drag. The window keeps the pointer until the
// release, wherever the pointer is let go.
void ManualForm::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    m_held = button_at(at);
    if (m_held) {
        (this->*m_held->on_down)();
    } else {
        m_drag_origin = at;
    }
}

void ManualForm::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_held) return;
    ButtonPair* released = std::exchange(m_held, nullptr);
    (this->*released->on_up)();
}

// Moving the window by (pointer - origin) on the page keeps the grabbed
// point under the pointer. Worked out from the screen position, so that a
// window manager that moves the window late does not make it overshoot.
void ManualForm::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || m_held) return;
    move(event->globalPosition().toPoint() - m_drag_origin);
}

}  // namespace tamarind::shell
