#include "input/keys_form.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace tamarind::input {

namespace {

const QColor kBackground(8, 41, 82);
const QColor kLabelText(255, 255, 255);
const QColor kCollisionText(255, 0, 0);

constexpr int kItemHeight = 13;
constexpr int kComboHeight = 21;

QFont font_of(const char* family, int pixel_size, bool underline = false) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixel_size);
    font.setBold(true);
    font.setUnderline(underline);
    return font;
}

void set_text_colour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// The lists' items are one fixed height, whatever the style would pad.
class FixedHeightDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
    }
};

// A selection list that draws its own drop-down arrow, which the style
// sheet's flat button would otherwise leave out.
class KeyList final : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override {
        QComboBox::paintEvent(event);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QRectF button =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
        const QPointF c = button.center() + QPointF(0.5, 1.0);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? QColor(0x1d, 0x36, 0x6b) : QColor(0x9a, 0xa4, 0xb4));
        painter.drawPolygon(
            QPolygonF{c + QPointF(-4, -2), c + QPointF(4, -2), c + QPointF(0, 2.5)});
    }
};

// The lists drop down below themselves like classic selection lists, white
// with black text, and show the focus by their frame.
const char* const kComboStyle = R"(
QComboBox {
    background: white; color: black; combobox-popup: 0;
    border: 1px solid #7f9db9; padding: 0 2px 0 3px;
}
QComboBox:focus { border: 1px solid #ffd34d; }
QComboBox::drop-down {
    width: 16px; border: none; border-left: 1px solid #c3d3fd;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e6eefc, stop:1 #b9ccf5);
}
QComboBox::drop-down:hover { background: #d4e0fb; }
QComboBox QAbstractItemView {
    background: white; color: black; border: 1px solid #1c2f55;
    selection-background-color: #316ac5; selection-color: white; outline: none;
}
)";

// The accept button in the system's light 3-D colour.
const char* const kButtonStyle = R"(
QPushButton {
    background: palette(midlight); color: black;
    border: 1px solid #0b1a33; border-radius: 2px;
}
QPushButton:hover { background: palette(light); }
QPushButton:pressed { background: palette(mid); }
QPushButton:focus { border: 1px solid #ffd34d; }
QPushButton:disabled { color: palette(dark); background: palette(button); }
)";

}  // namespace

KeysForm::KeysForm(KeyBindings& bindings, IntegerSettings& settings, QWidget* main_window,
                   std::function<void()> on_accept, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_bindings(bindings),
      m_settings(settings),
      m_main_window(main_window),
      m_on_accept(std::move(on_accept)) {
    create_components();
    select_bindings();
    connect_components();
    cbChange();
    if (m_main_window) m_main_window->installEventFilter(this);
}

void KeysForm::create_components() {
    setWindowTitle(QStringLiteral("Key settings"));
    setFixedSize(448, 163);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    setAutoFillBackground(true);

    const auto make_label = [this](const char* text, QRect geometry, Qt::Alignment align) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setGeometry(geometry);
        label->setAlignment(align | Qt::AlignVCenter);
        set_text_colour(label, kLabelText);
        return label;
    };
    la_main = make_label("Main operations", {8, 8, 104, 13}, Qt::AlignLeft);
    la_controls = make_label("Game controls", {336, 8, 104, 13}, Qt::AlignRight);

    struct Row {
        const char* caption;
        QPoint combo;
        QPoint label;
        Qt::Alignment align;
    };
    static constexpr std::array<Row, kBindingCount> rows{{
        {"Game A", {8, 29}, {136, 33}, Qt::AlignLeft},
        {"Game B", {8, 61}, {136, 65}, Qt::AlignLeft},
        {"Time", {8, 93}, {136, 97}, Qt::AlignLeft},
        {"Left", {320, 29}, {240, 33}, Qt::AlignRight},
        {"Right", {320, 61}, {240, 65}, Qt::AlignRight},
    }};
    QStringList items;
    for (const KeyRow& row : kKeyTable) {
        items << QString::fromLatin1(row.list_text.data(),
                                     static_cast<qsizetype>(row.list_text.size()));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* combo = new KeyList(this);
        combo->setGeometry(QRect(rows[i].combo, QSize(120, kComboHeight)));
        combo->setEditable(false);
        combo->addItems(items);
        Key_Combos[i] = combo;
        Key_Labels[i] =
            make_label(rows[i].caption, QRect(rows[i].label, QSize(72, 14)), rows[i].align);
    }

    btn_accept = new QPushButton(QStringLiteral("- ACCEPT -"), this);
    btn_accept->setGeometry(183, 130, 82, 25);
    btn_accept->setCursor(Qt::PointingHandCursor);

    setTabOrder(Key_Combos[0], Key_Combos[1]);
    setTabOrder(Key_Combos[1], Key_Combos[2]);
    setTabOrder(Key_Combos[2], Key_Combos[3]);
    setTabOrder(Key_Combos[3], Key_Combos[4]);
    setTabOrder(Key_Combos[4], btn_accept);
}

// Fonts, style sheets and the lists' drop-down views cost more than the
// rest of the dialog together: they come with the first showing.
void KeysForm::dress_components() {
    if (m_dressed) return;
    m_dressed = true;
    const QFont heading = font_of("MS Sans Serif", 11, true);
    la_main->setFont(heading);
    la_controls->setFont(heading);
    QFont list_font(QStringLiteral("Arial"));
    list_font.setPixelSize(11);  // a 13-pixel character cell
    const QFont binding_font = font_of("Arial", 11);
    for (std::size_t i = 0; i < Key_Combos.size(); ++i) {
        QComboBox* combo = Key_Combos[i];
        combo->setFont(list_font);
        combo->setStyleSheet(QString::fromLatin1(kComboStyle));
        combo->setItemDelegate(new FixedHeightDelegate(combo));
        combo->view()->setFont(list_font);
        combo->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        Key_Labels[i]->setFont(binding_font);
    }
    btn_accept->setFont(font_of("MS Sans Serif", 11));
    btn_accept->setStyleSheet(QString::fromLatin1(kButtonStyle));
}

void KeysForm::setVisible(bool visible) {
    if (visible) dress_components();
    QWidget::setVisible(visible);
}

// A binding the table has no row for would leave its list without a
// selection; it shows the button's default key instead.
void KeysForm::select_bindings() {
    for (int n = 1; n <= kBindingCount; ++n) {
        std::int32_t index = m_bindings.Key_Bindings()[static_cast<std::size_t>(n)].Index;
        if (!is_key_index(index)) index = kBindingDefaults[static_cast<std::size_t>(n - 1)].index;
        combo(n)->setCurrentIndex(index - 1);
    }
}

void KeysForm::connect_components() {
    for (QComboBox* combo : Key_Combos) {
        connect(combo, &QComboBox::currentIndexChanged, this, &KeysForm::cbChange);
        combo->installEventFilter(this);
    }
    connect(btn_accept, &QPushButton::clicked, this, &KeysForm::btn_acceptClick);
    btn_accept->installEventFilter(this);
}

void KeysForm::open_centred() {
    // Kept above the main window, which may cover the whole screen.
    if (m_main_window && m_main_window->windowHandle()) {
        winId();
        windowHandle()->setTransientParent(m_main_window->windowHandle());
    }
    // The frame is known only once the window is shown.
    centre();
    show();
    centre();
    raise();
    activateWindow();
    Key_Combos[0]->setFocus();
    if (m_main_window) m_main_window->setEnabled(false);
}

void KeysForm::centre() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return;
    const QRect g = primary->geometry();
    const QSize outer = frameGeometry().size();
    move(g.x() + (g.width() - outer.width()) / 2, g.y() + (g.height() - outer.height()) / 2);
}

bool KeysForm::CheckKeys() {
    bool result = false;
    for (QLabel* label : Key_Labels) set_text_colour(label, kLabelText);
    for (std::size_t j = 0; j < Key_Combos.size(); ++j) {
        for (std::size_t k = 0; k < Key_Combos.size(); ++k) {
            if (k == j || Key_Combos[j]->currentText() != Key_Combos[k]->currentText()) continue;
            set_text_colour(Key_Labels[j], kCollisionText);
            set_text_colour(Key_Labels[k], kCollisionText);
            result = true;
        }
    }
    return result;
}

void KeysForm::cbChange() {
    btn_accept->setEnabled(!CheckKeys());
}

void KeysForm::btn_acceptClick() {
    for (int n = 1; n <= kBindingCount; ++n) {
        m_bindings.store_binding(n, combo(n)->currentIndex() + 1, m_settings);
    }
    if (m_on_accept) m_on_accept();
    leave();
}

// The keys go back to the device at once, also where no window manager
// hands the focus on.
void KeysForm::leave() {
    if (m_main_window) m_main_window->setEnabled(true);
    hide();
    if (m_main_window && m_main_window->isVisible()) m_main_window->activateWindow();
}

bool KeysForm::FormKeyDown(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (btn_accept->isEnabled()) btn_acceptClick();
            return true;
        case Qt::Key_Escape:
            leave();
            return true;
        default:
            return false;
    }
}

bool KeysForm::event(QEvent* event) {
    // FormActivate: every activation starts at the first list.
    if (event->type() == QEvent::WindowActivate) Key_Combos[0]->setFocus();
    return QWidget::event(event);
}

bool KeysForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_main_window) {
        // While the dialog is open it keeps the keyboard: a window manager
        // that hands the disabled device window the focus on a click gets
        // the dialog back in front, once that activation is over.
        if (event->type() == QEvent::WindowActivate && isVisible()) {
            QTimer::singleShot(0, this, [this] {
                if (!isVisible()) return;
                raise();
                activateWindow();
            });
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event)->key())) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void KeysForm::keyPressEvent(QKeyEvent* event) {
    if (!FormKeyDown(event->key())) QWidget::keyPressEvent(event);
}

// A close request from the window manager leaves the dialog like Esc, so
// the main window is never left disabled.
void KeysForm::closeEvent(QCloseEvent* event) {
    if (isVisible()) leave();
    event->accept();
}

}  // namespace tamarind::input
