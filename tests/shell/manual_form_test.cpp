// The manual viewer under the offscreen platform: page turns by button and
// key, the arrows at the first and last page, closing, what is kept between
// openings, dragging, and pages of other sizes or missing.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/manual_form.h"
#include "shell/message_box.h"
#include "tests/common/temp_dir.h"

namespace tamarind::shell {
namespace {

namespace fs = std::filesystem;

// Collects error texts in place of a dialog, so a test can assert that opening was silent, or that
// a single message named the bad file.
class RecordingMessageBox final : public ErrorMessageBox {
public:
    void show_error(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// The red and blue parts differ for each n from 1 to 8 and stay within 0 to 255: page 1 is (20,
// 100, 235), page 8 is (160, 100, 95). One pixel therefore tells which page is drawn.
QRgb page_colour(int n) {
    return qRgb(20 * n, 100, 255 - 20 * n);
}

// A run folder with Config.ini and the eight pages, each a plain colour of
// its own.
class ManualFormTest : public ::testing::Test {
protected:
    // Googletest builds a fresh fixture for each test, so a test may rewrite Config.ini or a page
    // without touching the others. Such edits come before the ManualForm is made, except where
    // reloading is the subject.
    ManualFormTest() {
        m_dir.write("Config.ini", "[Manual]\nManualDir=Pages\n");
        for (int n = 1; n <= 8; ++n) write_page(n, QSize(415, 270));
    }

    // Replaces n.bmp if it is there already. It returns void because ASSERT_TRUE needs that, and a
    // failed save leaves only this function, not the constructor that calls it. BMP is lossless
    // here, so colours can be compared exactly.
    void write_page(int n, QSize size) {
        m_dir.make_folder("Pages");
        QImage image(size, QImage::Format_RGB32);
        image.fill(page_colour(n));
        const fs::path file = m_dir.path() / "Pages" / (std::to_string(n) + ".bmp");
        ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
    }

    fs::path config() const { return m_dir.path() / "Config.ini"; }

    // Looks a child widget up by its object name, so these tests depend on the names the form
    // gives its arrows and close mark.
    static QWidget* part(ManualForm& form, const char* name) {
        auto* widget = form.findChild<QWidget*>(QString::fromLatin1(name));
        if (!widget) ADD_FAILURE() << "no " << name;
        return widget;
    }
    // Qt counts a child as visible only while its window is too, so a true result also needs the
    // form to be open.
    static bool shown(ManualForm& form, const char* name) { return part(form, name)->isVisible(); }

    // The colour in the middle of the page on view.
    static QRgb showing(ManualForm& form) {
        // For a 415 x 270 viewer this is pixel (207, 135), well clear of the marks in the corners.
        // In a viewer 500 wide it is (250, 135), still inside a 415 wide page.
        return form.grab().toImage().pixel(form.width() / 2, form.height() / 2);
    }

    // sendEvent delivers at once and straight to the form, so neither focus nor the event loop
    // matters. `repeat` sets the auto-repeat mark that a held key carries.
    static void key(ManualForm& form, QEvent::Type type, int code, bool repeat = false) {
        QKeyEvent event(type, code, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(&form, &event);
    }
    // Both halves are needed: the press gives the pressed look and the release does the work.
    static void tap(ManualForm& form, int code) {
        key(form, QEvent::KeyPress, code);
        key(form, QEvent::KeyRelease, code);
    }

    static void click(ManualForm& form, const char* button) {
        QTest::mouseClick(part(form, button), Qt::LeftButton);
    }

    // The fixture's members outlive every form, since the forms are locals of the test bodies.
    testing::TempDir m_dir;
    RecordingMessageBox errors;
};

TEST_F(ManualFormTest, OpensBorderlessOnTopAndCentredOnPageOneWithOnlyTheNextArrow) {
    ManualForm form(config(), errors);
    EXPECT_FALSE(form.isVisible());

    form.show_manual();

    EXPECT_TRUE(errors.shown.empty());
    EXPECT_EQ(form.windowTitle(), "Manual");
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.size(), QSize(415, 270));
    // Centred on the whole screen, not on the area panels leave free. Integer division rounds
    // down: on a screen 800 wide starting at 0, x is 385 / 2 = 192.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form.pos(), QPoint(screen.left() + (screen.width() - 415) / 2,
                                 screen.top() + (screen.height() - 270) / 2));
    EXPECT_EQ(form.page(), 1);
    EXPECT_EQ(showing(form), page_colour(1));
    EXPECT_FALSE(shown(form, "btn_left_up"));
    EXPECT_FALSE(shown(form, "btn_left_down"));
    EXPECT_TRUE(shown(form, "btn_right_up"));
    EXPECT_TRUE(shown(form, "btn_close_up"));
    // Each mark is 16 x 14 and sits 4 pixels from its edges: 415 - 16 - 4 = 395 and 270 - 14 - 4 =
    // 252.
    EXPECT_EQ(part(form, "btn_close_up")->geometry(), QRect(395, 4, 16, 14));
    EXPECT_EQ(part(form, "btn_left_down")->geometry(), QRect(4, 252, 16, 14));
    EXPECT_EQ(part(form, "btn_right_up")->geometry(), QRect(395, 252, 16, 14));
}

TEST_F(ManualFormTest, TheNextArrowTurnsOnReleaseAndVanishesOnTheLastPage) {
    ManualForm form(config(), errors);
    form.show_manual();

    QTest::mousePress(part(form, "btn_right_up"), Qt::LeftButton);
    EXPECT_FALSE(shown(form, "btn_right_up"));  // the pressed look
    EXPECT_TRUE(shown(form, "btn_right_down"));
    EXPECT_EQ(form.page(), 1);
    // The release goes to the widget that took the press, although the pressed look has hidden it
    // by now.
    QTest::mouseRelease(part(form, "btn_right_up"), Qt::LeftButton);
    EXPECT_EQ(form.page(), 2);
    EXPECT_TRUE(shown(form, "btn_right_up"));
    EXPECT_TRUE(shown(form, "btn_left_up"));

    // Five clicks lead from page 2 to 7, the last page that still has a next arrow.
    for (int i = 0; i < 5; ++i) click(form, "btn_right_up");
    EXPECT_EQ(form.page(), 7);
    EXPECT_TRUE(shown(form, "btn_right_up"));
    click(form, "btn_right_up");
    EXPECT_EQ(form.page(), 8);
    EXPECT_EQ(showing(form), page_colour(8));
    EXPECT_FALSE(shown(form, "btn_right_up"));
    EXPECT_FALSE(shown(form, "btn_right_down"));
    EXPECT_TRUE(shown(form, "btn_left_up"));

    // Back to the first page with the other arrow.
    for (int i = 0; i < 7; ++i) click(form, "btn_left_up");
    EXPECT_EQ(form.page(), 1);
    EXPECT_FALSE(shown(form, "btn_left_down"));
    EXPECT_TRUE(shown(form, "btn_right_up"));
    EXPECT_EQ(showing(form), page_colour(1));
}

TEST_F(ManualFormTest, OtherPointerButtonsDoNothing) {
    ManualForm form(config(), errors);
    form.show_manual();
    QTest::mouseClick(part(form, "btn_right_up"), Qt::RightButton);
    QTest::mouseClick(part(form, "btn_close_up"), Qt::MiddleButton);
    EXPECT_EQ(form.page(), 1);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(ManualFormTest, ArrowKeysTurnOnceOnReleaseAndNotPastEitherEnd) {
    ManualForm form(config(), errors);
    form.show_manual();

    // On page 1 the Left key gives not even the pressed look.
    key(form, QEvent::KeyPress, Qt::Key_Left);
    EXPECT_FALSE(shown(form, "btn_left_down"));
    key(form, QEvent::KeyRelease, Qt::Key_Left);
    EXPECT_EQ(form.page(), 1);

    // A held key repeats presses (and, on X11, releases marked as repeats).
    key(form, QEvent::KeyPress, Qt::Key_Right);
    // If repeated releases counted, these four would already have reached page 5.
    for (int i = 0; i < 4; ++i) {
        key(form, QEvent::KeyRelease, Qt::Key_Right, true);
        key(form, QEvent::KeyPress, Qt::Key_Right, true);
    }
    EXPECT_FALSE(shown(form, "btn_right_up"));
    EXPECT_EQ(form.page(), 1);
    key(form, QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_EQ(form.page(), 2);
    EXPECT_TRUE(shown(form, "btn_right_up"));

    // Six taps are enough to get from page 2 to 8; the other four must change nothing.
    for (int i = 0; i < 10; ++i) tap(form, Qt::Key_Right);
    EXPECT_EQ(form.page(), 8);
    EXPECT_EQ(showing(form), page_colour(8));
    key(form, QEvent::KeyPress, Qt::Key_Right);
    EXPECT_FALSE(shown(form, "btn_right_down"));

    // The Right key was pressed above and not released, and Left must still turn back.
    tap(form, Qt::Key_Left);
    EXPECT_EQ(form.page(), 7);
    tap(form, Qt::Key_Space);
    EXPECT_EQ(form.page(), 7);
}

TEST_F(ManualFormTest, EscapeAndTheCloseMarkHideItAndItReopensOnThatPageWhereItWasLeft) {
    ManualForm form(config(), errors);
    form.show_manual();
    for (int i = 0; i < 4; ++i) tap(form, Qt::Key_Right);
    // Away from the centre, so that a viewer centred again on reopening would fail the position
    // check below.
    const QPoint place = form.pos() + QPoint(-30, 40);
    form.move(place);

    // The press only changes the close mark; hiding waits for the release, as page turns do.
    key(form, QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_FALSE(shown(form, "btn_close_up"));
    EXPECT_TRUE(form.isVisible());
    key(form, QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());

    form.show_manual();
    EXPECT_EQ(form.page(), 5);
    EXPECT_EQ(showing(form), page_colour(5));
    EXPECT_EQ(form.pos(), place);
    EXPECT_TRUE(shown(form, "btn_close_up"));

    QTest::mousePress(part(form, "btn_close_up"), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    QTest::mouseRelease(part(form, "btn_close_up"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ManualFormTest, DraggingThePageKeepsTheGrabbedPointUnderThePointer) {
    ManualForm form(config(), errors);
    form.show_manual();
    const QPoint start = form.pos();
    const QPoint grab(120, 80);
    // The local position is worked out from where the form is at the time of sending. After the
    // first move the form is at start + (35, -20), so the second move arrives at local (135, 110)
    // instead of (120, 80), and the form must still land on start + (50, 10).
    const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button,
                          Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(global - form.pos()), QPointF(global), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(&form, &event);
    };

    send(QEvent::MouseButtonPress, start + grab, Qt::LeftButton, Qt::LeftButton);
    // As in Qt's own move events, no button is named as the cause; the held ones are in the last
    // argument.
    send(QEvent::MouseMove, start + grab + QPoint(35, -20), Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(form.pos(), start + QPoint(35, -20));
    send(QEvent::MouseMove, start + grab + QPoint(50, 10), Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(form.pos(), start + QPoint(50, 10));
    // Ends the left drag, so that the right button below starts from rest.
    send(QEvent::MouseButtonRelease, start + grab + QPoint(50, 10), Qt::LeftButton, Qt::NoButton);

    // Without the left button held the pointer only passes over the page.
    const QPoint rest = form.pos();
    send(QEvent::MouseButtonPress, rest + grab, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, rest + grab + QPoint(60, 60), Qt::NoButton, Qt::RightButton);
    QApplication::processEvents();
    EXPECT_EQ(form.pos(), rest);
    EXPECT_EQ(form.page(), 1);
}

TEST_F(ManualFormTest, PagesShowAtNaturalSizeInALargerConfiguredViewer) {
    m_dir.write("Config.ini", "[Manual]\nManualDir=Pages\nManualWidth=800\nManualHeight=600\n");
    fs::remove(m_dir.path() / "Pages" / "2.bmp");
    write_page(3, QSize(900, 700));
    ManualForm form(config(), errors);
    form.show_manual();

    EXPECT_EQ(form.size(), QSize(800, 600));
    // The same margins in the larger viewer: 800 - 16 - 4 = 780 and 600 - 14 - 4 = 582.
    EXPECT_EQ(part(form, "btn_close_up")->geometry(), QRect(780, 4, 16, 14));
    EXPECT_EQ(part(form, "btn_left_up")->geometry(), QRect(4, 582, 16, 14));
    EXPECT_EQ(part(form, "btn_right_down")->geometry(), QRect(780, 582, 16, 14));
    // Every page gets the viewer's rectangle, the missing page 2 and the oversized page 3
    // included.
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(form.pages().page(n).rect, QRect(0, 0, 800, 600));

    // A 415 x 270 page in its corner, white beyond.
    QImage view = form.grab().toImage();
    EXPECT_EQ(view.pixel(200, 100), page_colour(1));
    EXPECT_EQ(view.pixel(500, 400), qRgb(255, 255, 255));

    // The missing page: the placeholder square in the corner.
    tap(form, Qt::Key_Right);
    view = form.grab().toImage();
    // Black at the edge and red inside; the square has ended before (12, 12), where the white
    // ground shows.
    EXPECT_EQ(view.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(view.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(view.pixel(12, 12), qRgb(255, 255, 255));

    // A page larger than the viewer is cut, not scaled.
    tap(form, Qt::Key_Right);
    EXPECT_EQ(form.grab().toImage().pixel(799, 300), page_colour(3));
    // A missing page is no error, unlike one that is there but cannot be decoded.
    EXPECT_TRUE(errors.shown.empty());
}

// Checked while it is created, decoded when it first shows, and the check
// may run while the windows before it are made.
TEST_F(ManualFormTest, PagesAreDecodedOnlyWhenTheViewerFirstShows) {
    ManualForm form(ManualForm::check_pages_ahead(config()), errors);
    EXPECT_TRUE(errors.shown.empty());
    for (int n = 1; n <= 8; ++n) EXPECT_FALSE(form.pages().page(n).picture) << n;

    form.show_manual();
    // The first show decodes all eight pages, not just the one on view, so later turns find their
    // pictures ready.
    for (int n = 1; n <= 8; ++n) EXPECT_TRUE(form.pages().page(n).picture) << n;
    EXPECT_EQ(showing(form), page_colour(1));
    tap(form, Qt::Key_Right);
    EXPECT_EQ(showing(form), page_colour(2));
}

TEST_F(ManualFormTest, AnUndecodablePageIsReportedAndTheViewerStillOpens) {
    m_dir.write("Pages/4.bmp", "garbage");
    ManualForm form(config(), errors);
    // The message comes from the constructor, before anything is shown.
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_NE(errors.shown[0].find("4.bmp"), std::string::npos);

    form.show_manual();
    EXPECT_EQ(form.size(), QSize(415, 270));
    // The way to page 8 leads over the bad page 4, which keeps its place in the count.
    for (int i = 0; i < 7; ++i) tap(form, Qt::Key_Right);
    EXPECT_EQ(form.page(), 8);
}

// --watch: pages edited while the viewer is open show at once; a page that
// no longer decodes leaves them all as they were.
TEST_F(ManualFormTest, ReloadedPagesShowOnThePageOnView) {
    ManualForm form(config(), errors);
    form.show_manual();
    tap(form, Qt::Key_Right);
    // Reads Config.ini anew on each call, so a changed viewer size is taken up with the pages. The
    // result is empty on success, else the error text.
    const auto reload = [&] {
        return form.reload_pages(config(), skin::read_skin_config(config())->manual);
    };

    QImage page(QSize(415, 270), QImage::Format_RGB32);
    page.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(page.save(QString::fromStdString((m_dir.path() / "Pages/2.bmp").string())));
    // Only the width is set, so the height stays 270.
    m_dir.write("Config.ini", "[Manual]\nManualDir=Pages\nManualWidth=500\n");
    EXPECT_FALSE(reload());
    EXPECT_EQ(form.page(), 2);
    EXPECT_EQ(showing(form), qRgb(1, 2, 3));
    EXPECT_EQ(form.size(), QSize(500, 270));

    m_dir.write("Pages/5.bmp", "garbage");
    // The new width comes with a bad page that is not on view. The reload must apply all or
    // nothing, so the viewer stays 500 wide instead of growing to 600.
    m_dir.write("Config.ini", "[Manual]\nManualDir=Pages\nManualWidth=600\n");
    const auto error = reload();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("5.bmp"), std::string::npos);
    EXPECT_EQ(form.size(), QSize(500, 270));
    EXPECT_EQ(showing(form), qRgb(1, 2, 3));
    // Page 5 keeps the picture decoded earlier, although its file is now garbage.
    EXPECT_TRUE(form.pages().page(5).picture);
}

}  // namespace
}  // namespace tamarind::shell
