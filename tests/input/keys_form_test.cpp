// The key settings dialog under the offscreen platform: its lists, the
// collision marking, acceptance, Enter and Esc, and what an opening shows.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "input/keys_form.h"
#include "tests/input/fake_settings.h"

namespace tamarind::input {
namespace {

const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);

// A dialog on the default bindings, opened over a stand-in main window.
class KeysFormTest : public ::testing::Test {
protected:
    // The form member is built before this body runs, while every Index is still 0, so its lists
    // start on the default keys by its own fallback; set_up then gives the bindings the same keys.
    // Clearing the log leaves only what the dialog writes itself.
    KeysFormTest() {
        bindings.set_up(settings);
        settings.log.clear();
        main_window.resize(200, 100);
        main_window.show();
        open();
    }

    // Activations arrive through the event loop: the main window's from the
    // last leaving first, then the dialog's.
    void open() {
        QCoreApplication::processEvents();
        form.open_centred();
        // A fatal assertion returns from this function only; a test that calls open() itself
        // carries on after a failure here.
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &form; }));
    }

    // Picks an entry by its text, also while the dialog is hidden. The change is made by the
    // program and not by a user, so the collision check has to react to that as well.
    void choose(int n, const char* list_text) {
        const int item = form.combo(n)->findText(QString::fromLatin1(list_text));
        ASSERT_GE(item, 0) << list_text;
        form.combo(n)->setCurrentIndex(item);
    }
    // The numbers of the bindings marked as colliding. A label in a third colour fails the test
    // instead of counting as unmarked.
    std::set<int> red_labels() const {
        std::set<int> red;
        for (int n = 1; n <= kBindingCount; ++n) {
            const QColor colour = form.label(n)->palette().color(QPalette::WindowText);
            EXPECT_TRUE(colour == kRed || colour == kWhite) << n;
            if (colour == kRed) red.insert(n);
        }
        return red;
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> texts;
        for (int n = 1; n <= kBindingCount; ++n) {
            texts.push_back(form.combo(n)->currentText().toStdString());
        }
        return texts;
    }
    // Goes to the widget with the focus, usually a list, so Enter and Esc reach the dialog only if
    // that widget lets them through.
    void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    testing::FakeSettings settings;
    KeyBindings bindings;
    QWidget main_window;
    int accepted = 0;
    // Starts as true, so it can turn false only if the callback runs while the main window is
    // still disabled.
    bool main_enabled_at_accept = true;
    // Declared last because it is given the bindings, the settings and the main window: it is
    // built after them and destroyed before them.
    KeysForm form{bindings, settings, &main_window, [this] {
                      ++accepted;
                      main_enabled_at_accept = main_window.isEnabled();
                  }};
};

const std::vector<std::string> kDefaultTexts{"1", "2", "3", "<LEFT ARROW>", "<RIGHT ARROW>"};

TEST_F(KeysFormTest, OpensCentredOnTheBindingsWithTheMainWindowDisabled) {
    EXPECT_EQ(form.windowTitle(), "Key settings");
    EXPECT_EQ(form.size(), QSize(448, 163));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(main_window.isEnabled());
    EXPECT_EQ(form.frameGeometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    EXPECT_EQ(QApplication::focusWidget(), form.combo(1));

    EXPECT_EQ(shown(), kDefaultTexts);
    EXPECT_TRUE(red_labels().empty());
    EXPECT_TRUE(form.accept_button()->isEnabled());
    for (int n = 1; n <= kBindingCount; ++n) {
        ASSERT_EQ(form.combo(n)->count(), kKeyCount);
        for (const KeyRow& row : kKeyTable) {
            // Items count from 0 and rows from 1, so row 44 is item 43.
            EXPECT_EQ(form.combo(n)->itemText(row.index - 1).toStdString(), row.list_text);
        }
    }
    EXPECT_EQ(form.label(1)->text(), "Game A");
    EXPECT_EQ(form.label(5)->text(), "Right");
    EXPECT_EQ(form.accept_button()->text(), "- ACCEPT -");
}

TEST_F(KeysFormTest, CollidingKeysTurnTheirLabelsRedAndRefuseAcceptance) {
    struct Step {
        int list;
        const char* key;
        std::set<int> red;
    };
    // The steps of a case build on each other. In the second, list 3 joins 1 and 2 on "1", then
    // leaves for "Z", and the last pair ends when list 1 moves to "0".
    const std::vector<std::vector<Step>> cases{
        // One collision, then resolved.
        {{1, "2", {1, 2}}, {2, "5", {}}},
        // Three lists on one key; resolving one leaves the other two red.
        {{2, "1", {1, 2}}, {3, "1", {1, 2, 3}}, {3, "Z", {1, 2}}, {1, "0", {}}},
        // Across the two columns, and two pairs at once.
        {{5, "1", {1, 5}}, {4, "2", {1, 2, 4, 5}}, {5, "<SPACEBAR>", {2, 4}}},
    };
    for (const auto& steps : cases) {
        // Puts every list back on its default, as the cases share one dialog. Collisions on the
        // way do no harm, since nothing is checked until the first step.
        for (int n = 1; n <= kBindingCount; ++n) choose(n, kDefaultTexts[n - 1].c_str());
        for (const Step& step : steps) {
            choose(step.list, step.key);
            EXPECT_EQ(red_labels(), step.red) << step.list << " on " << step.key;
            EXPECT_EQ(form.accept_button()->isEnabled(), step.red.empty());
        }
    }
}

TEST_F(KeysFormTest, TypingAKeysCharacterChoosesItAndIsChecked) {
    // Typed into the list itself, so this goes through the combo box's own keyboard search. "2" is
    // the default of list 2, hence the collision.
    QTest::keyClicks(form.combo(1), "2");
    EXPECT_EQ(form.combo(1)->currentText(), "2");
    EXPECT_EQ(red_labels(), (std::set<int>{1, 2}));
    // The button is disabled during a collision, so the click must have no effect.
    QTest::mouseClick(form.accept_button(), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(accepted, 0);
}

TEST_F(KeysFormTest, AcceptStoresAllFiveBindingsThenRebuildsHintsAndEnablesTheMainWindow) {
    choose(3, "<SPACEBAR>");
    QTest::mouseClick(form.accept_button(), Qt::LeftButton);

    // One write for each binding, in order and including the four unchanged ones, unlike set_up,
    // which writes all five in a single call.
    EXPECT_EQ(settings.log,
              (std::vector<std::string>{"write Key1=2", "write Key2=3", "write Key3=44",
                                        "write Key4=39", "write Key5=40"}));
    EXPECT_EQ(bindings.Key_Bindings()[3].Index, 44);
    EXPECT_EQ(bindings.Key_Bindings()[3].Code, 32);
    EXPECT_EQ(bindings.button_hints()[2].text, "click or press 'spacebar' to switch mode");
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(main_enabled_at_accept);  // hints first, then the main window
    EXPECT_TRUE(main_window.isEnabled());
    EXPECT_FALSE(form.isVisible());

    // Unchanged, an acceptance writes all five again.
    open();
    // Removes the five writes of the first acceptance, so that the count below is that of the
    // second alone.
    settings.log.clear();
    press(Qt::Key_Return);
    EXPECT_EQ(settings.log.size(), 5u);
    EXPECT_EQ(settings.values["Key3"], "44");
    EXPECT_EQ(accepted, 2);
}

TEST_F(KeysFormTest, EnterAcceptsOnlyWithoutCollisions) {
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        // "3" is still chosen in list 3, so 1 and 3 collide and Enter must change nothing; moving
        // list 3 to "A" clears the way.
        choose(1, "3");
        press(enter);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(settings.log.empty());
        EXPECT_FALSE(main_window.isEnabled());

        choose(3, "A");
        press(enter);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(bindings.Key_Bindings()[1].Index, 4);
        EXPECT_EQ(bindings.Key_Bindings()[3].Index, 11);
        EXPECT_TRUE(main_window.isEnabled());

        // The lists keep their last choice over a closing, so without this the second round would
        // not start with list 3 on "3".
        for (int n = 1; n <= kBindingCount; ++n) choose(n, kDefaultTexts[n - 1].c_str());
        open();
        // The acceptance above logged five writes, and the next round expects an empty log after
        // its refused Enter.
        settings.log.clear();
    }
    EXPECT_EQ(accepted, 2);
}

TEST_F(KeysFormTest, EscKeepsTheBindingsAndTheNextOpeningShowsTheListsAsLeft) {
    choose(1, "Z");
    choose(2, "Z");
    // Two steps from list 1 to list 3, so that Esc is pressed away from the first list and the
    // next opening has to move the focus back.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.combo(3));
    press(Qt::Key_Escape);

    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(main_window.isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &main_window; }));
    EXPECT_TRUE(settings.log.empty());
    EXPECT_EQ(accepted, 0);
    EXPECT_EQ(bindings.Key_Bindings()[1].Index, 2);
    EXPECT_EQ(bindings.Key_Bindings()[2].Index, 3);

    open();
    EXPECT_EQ(QApplication::focusWidget(), form.combo(1));
    EXPECT_FALSE(main_window.isEnabled());
    // The bindings still hold rows 2 and 3; opening does not reload the lists from them, and the
    // collision comes back with its red labels and disabled button.
    EXPECT_EQ(shown()[0], "Z");
    EXPECT_EQ(shown()[1], "Z");
    EXPECT_EQ(red_labels(), (std::set<int>{1, 2}));
    EXPECT_FALSE(form.accept_button()->isEnabled());
}

TEST_F(KeysFormTest, ACloseRequestLeavesLikeEsc) {
    choose(4, "Q");
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(main_window.isEnabled());
    EXPECT_TRUE(settings.log.empty());
}

TEST(KeysFormBindings, ABindingWithoutATableRowShowsTheDefaultKey) {
    testing::FakeSettings settings;
    KeyBindings bindings;  // not set up: every Index is 0
    // The dialog is neither opened nor accepted here, so it can do without a main window and a
    // callback.
    KeysForm form(bindings, settings, nullptr, {});
    for (int n = 1; n <= kBindingCount; ++n) {
        // Row 0 does not exist, so each list falls back to its button's own default. Five
        // different keys result, which is why acceptance stays possible.
        EXPECT_EQ(form.combo(n)->currentText().toStdString(), kDefaultTexts[n - 1]);
    }
    EXPECT_TRUE(form.accept_button()->isEnabled());
}

}  // namespace
}  // namespace tamarind::input

