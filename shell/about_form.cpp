#include "shell/about_form.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include <functional>
#include <string_view>
#include <utility>

#include "resources/about_picture.h"
#include "shell/dialog_placement.h"
#include "shell/documents.h"
#include "shell/project_links.h"

namespace tamarind::shell {
namespace {

constexpr QSize kClientSize(397, 176);
const QColor kBackground(8, 41, 82);
const QColor kLinkColour(255, 255, 0);

// A label that runs its action on a left click: a release over the label
// after a press on it, as a push button counts a click.
class LinkLabel final : public QLabel {
public:
    LinkLabel(QWidget* parent, std::function<void()> on_click)
        : QLabel(parent), m_on_click(std::move(on_click)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        m_pressed = event->button() == Qt::LeftButton;
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool clicked = m_pressed && event->button() == Qt::LeftButton &&
                             rect().contains(event->position().toPoint());
        m_pressed = false;
        if (clicked) m_on_click();
    }

private:
    std::function<void()> m_on_click;
    bool m_pressed = false;
};

enum class Style { Caption, Value, Hobby, Link };

QFont font_for(Style style) {
    QFont font("Arial");
    font.setPixelSize(style == Style::Link ? 12 : 11);
    font.setBold(style != Style::Caption);
    font.setItalic(style == Style::Hobby);
    font.setUnderline(style == Style::Link);
    return font;
}

// Places `label`; an empty size lets it take the size of its text.
void place(QLabel* label, const char* name, QRect geometry, const QString& text, Style style) {
    label->setObjectName(name);
    label->setFont(font_for(style));
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style == Style::Link ? kLinkColour : Qt::white);
    label->setPalette(palette);
    label->move(geometry.topLeft());
    if (geometry.size().isEmpty()) {
        label->adjustSize();
    } else {
        label->resize(geometry.size());
    }
}

// The release line reads "<name and version> - <month and year>"; the
// dialog shows its two halves as the name and the birth date.
std::pair<QString, QString> release_parts() {
    const std::string_view line(kReleaseLine);
    const auto dash = line.find(" - ");
    if (dash == std::string_view::npos) return {QString::fromUtf8(line), QString()};
    return {QString::fromUtf8(line.substr(0, dash)), QString::fromUtf8(line.substr(dash + 3))};
}

}  // namespace

AboutForm::AboutForm(const Documents& documents, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_documents(documents) {
    setObjectName("AboutForm");
    setWindowTitle("About the author...");
    setFixedSize(kClientSize);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    FormCreate();
}

void AboutForm::setVisible(bool visible) {
    if (visible) build_contents();
    QWidget::setVisible(visible);
}

// The picture and the labels, whose fonts and sizes cost more than the rest
// of the start: made once, when the dialog first shows.
void AboutForm::build_contents() {
    if (m_built) return;
    m_built = true;
    auto* picture = new QLabel(this);
    picture->setObjectName("im_picture");
    picture->setGeometry(8, 8, resources::kAboutPictureWidth, resources::kAboutPictureHeight);
    picture->setPixmap(QPixmap::fromImage(resources::about_picture()));

    struct Caption {
        const char* name;
        int top;
        QSize size;  // empty: sized to its text
        const char* text;
    };
    static constexpr Caption kCaptions[] = {
        {"la_name_1", 8, {72, 14}, "Name:"},
        {"la_birthplace_1", 32, {72, 14}, "Birthplace:"},
        {"la_birthdate_1", 56, {72, 14}, "Birth date:"},
        {"la_job_1", 80, {72, 14}, "Occupation:"},
        {"la_hobby_1", 104, {}, "Hobby:"},
        {"la_website_1", 128, {}, "Website:"},
        {"la_email_1", 152, {}, "Email:"},
    };
    for (const Caption& c : kCaptions) {
        place(new QLabel(this), c.name, {QPoint(132, c.top), c.size}, c.text, Style::Caption);
    }

    const auto [name, date] = release_parts();
    place(new QLabel(this), "la_name_2", {212, 8, 147, 14}, name, Style::Value);
    place(new QLabel(this), "la_birthplace_2", {212, 32, 101, 14}, "Qt 6 and C++20", Style::Value);
    place(new QLabel(this), "la_birthdate_2", {212, 56, 101, 14}, date, Style::Value);
    place(new QLabel(this), "la_job_2", {212, 80, 133, 14}, "LCD game and clock", Style::Value);
    place(new QLabel(this), "la_hobby_2", {212, 104, 93, 14}, "Meadow Run", Style::Hobby);
    place(new LinkLabel(this, [this] { la_website_2Click(); }), "la_website_2", {212, 128, 168, 15},
          QString::fromUtf8(kWebDocument), Style::Link);
    place(new LinkLabel(this, [this] { la_email_2Click(); }), "la_email_2", {212, 152, 168, 15},
          "Reporting a problem", Style::Link);
}

void AboutForm::FormCreate() {
    // Centred once; later showings keep the place the user left it at.
    centre_whole_window(*this);
}

void AboutForm::show_about() {
    show();
    raise();
    activateWindow();
}

void AboutForm::keyPressEvent(QKeyEvent* event) {
    FormKeyDown(event->key());
}

void AboutForm::FormKeyDown(int key) {
    if (key == Qt::Key_Escape) close();
}

void AboutForm::la_website_2Click() {
    // Out of the way first: a message that nothing opened the file must
    // not come up behind a dialog that stays on top.
    close();
    m_documents.open(kWebDocument);
}

void AboutForm::la_email_2Click() {
    close();
    m_documents.open(kContactDocument);
}

}  // namespace tamarind::shell
