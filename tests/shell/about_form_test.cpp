// The about dialog under the offscreen platform: its layout and texts, the
// links, the keys and where it opens; and the documents in the run folder.

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/about_form.h"
#include "shell/documents.h"
#include "shell/message_box.h"
#include "shell/project_links.h"

namespace tamarind::shell {
namespace {

// Takes the desktop's open action for file URLs and records them.
class OpenedUrls final : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by its slot name, so the string has to match the slot `open` below, and
    // the class needs Q_OBJECT and the moc include at the end. The registration holds for the
    // whole process and keeps a plain pointer to this object, so the destructor takes it back.
    OpenedUrls() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler("file"); }
    std::vector<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

class RecordingBox final : public ErrorMessageBox {
public:
    void show_error(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// The documents beside Config.ini, not in the working directory.
const std::filesystem::path kDocumentFolder = "/srv/tamarind-documents";

// `name` is relative and goes under the folder. `fromLocalFile` gives the URL the `file` scheme,
// the one OpenedUrls is registered for.
QUrl document_url(const char* name) {
    return QUrl::fromLocalFile(QString::fromStdString((kDocumentFolder / name).string()));
}

class AboutFormTest : public ::testing::Test {
protected:
    // Finds a child by its object name. A miss is recorded as a failure but still returns null, so
    // a test that dereferences the result asserts on it first.
    QLabel* label(const char* name) const {
        auto* found = form.findChild<QLabel*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Handed straight to the form and handled before the call returns, so neither keyboard focus
    // nor the event loop matters. `sendEvent` leaves ownership with the caller, hence the event on
    // the stack.
    void press_key(int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&form, &e);
    }

    // The order of these members counts: `documents` is built with `messages`, and `form` with
    // `documents`. They go in reverse, so the URL handler is still registered while the form is
    // destroyed. Each test gets a fresh set, and with it a dialog that has not been shown.
    OpenedUrls opened;
    RecordingBox messages;
    Documents documents{kDocumentFolder, messages};
    AboutForm form{documents};
};

TEST_F(AboutFormTest, IsHiddenUntilShownAndHasTheWindowsLookWithItsPictureFromTheFirstShow) {
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "About the author...");
    EXPECT_EQ(form.size(), QSize(397, 176));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(8, 41, 82));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Nothing is drawn for it while it is not on view.
    EXPECT_EQ(form.findChild<QLabel*>("im_picture"), nullptr);

    form.show_about();
    QLabel* picture = label("im_picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), QRect(8, 8, 116, 160));
    EXPECT_EQ(picture->pixmap().size(), QSize(116, 160));
    // The picture itself, not an empty one: the device body's gold at its
    // centre and the transparent corner.
    const QImage shown = form.grab().toImage();
    // The picture starts at (8, 8), so this is its top left corner, where the dialog's own colour
    // has to show through. The next point is its centre, half of 116 x 160 further on, at (66,
    // 88).
    EXPECT_EQ(shown.pixelColor(8, 8), QColor(8, 41, 82));
    EXPECT_NE(shown.pixelColor(8 + 58, 8 + 80), QColor(8, 41, 82));
}

TEST_F(AboutFormTest, LabelsHaveTheirPlaceTextAndFont) {
    // Splits the release line at its first " - ", three characters long: "X 1 - May" has it at 3,
    // which gives "X 1" and, from 6 on, "May".
    const auto [name, date] = [] {
        const std::string line = kReleaseLine;
        const auto dash = line.find(" - ");
        return std::pair{QString::fromStdString(line.substr(0, dash)),
                         QString::fromStdString(line.substr(dash + 3))};
    }();
    // Caption is plain, Value bold, Hobby bold and italic, Link bold and underlined; a Link is
    // also larger, yellow and has the hand cursor.
    enum Style { Caption, Value, Hobby, Link };
    struct Case {
        const char* name;
        QRect geometry;  // empty size: sized to its text
        QString text;
        Style style;
    };
    const Case cases[] = {
        {"la_name_1", {132, 8, 72, 14}, "Name:", Caption},
        {"la_birthplace_1", {132, 32, 72, 14}, "Birthplace:", Caption},
        {"la_birthdate_1", {132, 56, 72, 14}, "Birth date:", Caption},
        {"la_job_1", {132, 80, 72, 14}, "Occupation:", Caption},
        {"la_hobby_1", {132, 104, 0, 0}, "Hobby:", Caption},
        {"la_website_1", {132, 128, 0, 0}, "Website:", Caption},
        {"la_email_1", {132, 152, 0, 0}, "Email:", Caption},
        {"la_name_2", {212, 8, 147, 14}, name, Value},
        {"la_birthplace_2", {212, 32, 101, 14}, "Qt 6 and C++20", Value},
        {"la_birthdate_2", {212, 56, 101, 14}, date, Value},
        {"la_job_2", {212, 80, 133, 14}, "LCD game and clock", Value},
        {"la_hobby_2", {212, 104, 93, 14}, "Meadow Run", Hobby},
        {"la_website_2", {212, 128, 168, 15}, kWebDocument, Link},
        {"la_email_2", {212, 152, 168, 15}, "Reporting a problem", Link},
    };
    EXPECT_EQ(name, "Tamarind " TAMARIND_VERSION_SHORT);
    form.show_about();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel* l = label(c.name);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->text(), c.text);
        EXPECT_EQ(l->pos(), c.geometry.topLeft());
        // A size of 0 x 0 counts as empty, so for those rows only the position is fixed; the
        // checks for cut-off text still apply.
        if (!c.geometry.size().isEmpty()) {
            EXPECT_EQ(l->size(), c.geometry.size());
        }
        // Nothing is cut off, neither by the label nor by the window.
        EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width());
        // `QRect::right()` is the last column inside the rectangle, hence the -1: a label at 212
        // that is 168 wide ends at 379, and the last column of the form is 396.
        EXPECT_LE(l->geometry().right(), form.width() - 1);

        // `pixelSize()` is -1 for a font set in points, so this also requires a size given in
        // pixels.
        EXPECT_EQ(l->font().pixelSize(), c.style == Link ? 12 : 11);
        EXPECT_EQ(l->font().bold(), c.style != Caption);
        EXPECT_EQ(l->font().italic(), c.style == Hobby);
        EXPECT_EQ(l->font().underline(), c.style == Link);
        EXPECT_EQ(l->palette().color(QPalette::WindowText),
                  c.style == Link ? QColor(255, 255, 0) : QColor(Qt::white));
        EXPECT_FALSE(l->autoFillBackground());
        EXPECT_EQ(l->cursor().shape(), c.style == Link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

TEST_F(AboutFormTest, EachLinkOpensItsDocumentAndClosesTheDialog) {
    const struct {
        const char* label;
        const char* document;
    } cases[] = {{"la_website_2", kWebDocument}, {"la_email_2", kContactDocument}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Both rounds share one recorder and one dialog, which has to open again after the first
        // link closed it.
        opened.urls.clear();
        form.show_about();
        QTest::mouseClick(label(c.label), Qt::LeftButton);
        // Checked right after the click without running the event loop, so the document has to be
        // opened within the click itself. It is an assertion because the next line reads element
        // 0.
        ASSERT_EQ(opened.urls.size(), 1u);
        EXPECT_EQ(opened.urls[0], document_url(c.document));
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(AboutFormTest, OnlyALeftClickOnTheLinkOpensIt) {
    form.show_about();
    QLabel* link = label("la_website_2");
    QTest::mouseClick(link, Qt::RightButton);
    QTest::mouseClick(label("la_website_1"), Qt::LeftButton);
    // Pressed on the link, released beside it.
    QTest::mousePress(link, Qt::LeftButton, {}, QPoint(5, 5));
    // The position is in the label's coordinates, 20 pixels past its right edge. The release still
    // reaches the label, as it does while a real button is held, so the label has to look at where
    // it happened.
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(link->width() + 20, 5));
    EXPECT_TRUE(opened.urls.empty());
    EXPECT_TRUE(form.isVisible());
}

TEST_F(AboutFormTest, EscapeAloneClosesIt) {
    form.show_about();
    for (int key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_A, Qt::Key_F1}) press_key(key);
    EXPECT_TRUE(form.isVisible());
    press_key(Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(opened.urls.empty());
}

TEST_F(AboutFormTest, OpensCentredFirstAndThenWhereItWasLeft) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    form.show_about();
    // The whole window, with whatever frame the platform gives it.
    const QSize outer = form.frameGeometry().size();
    // On a 1280 x 1024 screen a frameless 397 x 176 window would open at (441, 424), the half
    // pixel dropped. The sum uses the full screen, not the area left free by panels.
    EXPECT_EQ(form.pos(), QPoint(screen.x() + (screen.width() - outer.width()) / 2,
                                 screen.y() + (screen.height() - outer.height()) / 2));

    form.move(40, 30);
    form.show_about();  // while open: only to the front
    EXPECT_EQ(form.pos(), QPoint(40, 30));
    EXPECT_TRUE(form.isVisible());

    // Closing only hides the form, which is a member of the fixture, so the same object is shown
    // again and the moved position has to survive.
    form.close();
    form.show_about();
    EXPECT_EQ(form.pos(), QPoint(40, 30));
}

// The documents the links and the context menu open lie in the run folder,
// as shipped, with this version and its release month filled in.
TEST(Documents, AreLaidOutInTheRunFolder) {
    const std::string_view line(kReleaseLine);
    const std::pair<std::string, std::string> fields[] = {
        {"@TAMARIND_VERSION_SHORT@", TAMARIND_VERSION_SHORT},
        {"@TAMARIND_RELEASE_MONTH@", std::string(line.substr(line.find(" - ") + 3))},
    };
    const std::filesystem::path app(TAMARIND_APP_DIR);
    const std::filesystem::path source = std::filesystem::path(TAMARIND_SOURCE_DIR) / "resources";
    for (const char* name : {kWebDocument, kContactDocument, kSupportDocument, kHistoryDocument}) {
        SCOPED_TRACE(name);
        // Read in binary so that line ends are compared as they are. A file that cannot be opened
        // reads as empty text.
        auto read = [](const std::filesystem::path& p) {
            std::ifstream in(p, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string shipped = read(app / name);
        // Without a least size, two files that are both missing would compare equal and pass.
        EXPECT_GT(shipped.size(), 200u);
        std::string expected = read(source / name);
        for (const auto& [field, value] : fields) {
            // Replaces every occurrence, searching from the start each time, so a value must not
            // contain its own field name or the loop would not end.
            for (auto at = expected.find(field); at != std::string::npos;
                 at = expected.find(field)) {
                expected.replace(at, field.size(), value);
            }
        }
        EXPECT_EQ(shipped, expected);
    }
}

}  // namespace
}  // namespace tamarind::shell

#include "about_form_test.moc"
