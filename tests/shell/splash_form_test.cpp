// The start-up dialog under the offscreen platform: first start, the skip
// test, the keys, the play action with and without sound, the sound
// failure and the links. Settings live in a fresh temporary folder; sound
// goes to SDL's dummy driver.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "core/device.h"
#include "input/key_bindings.h"
#include "resources/splash_pictures.h"
#include "shell/app_info.h"
#include "shell/documents.h"
#include "shell/message_box.h"
#include "shell/project_links.h"
#include "shell/settings_store.h"
#include "shell/settings_text.h"
#include "shell/splash_form.h"
#include "sound/effects.h"
#include "tests/common/quiet_host.h"
#include "tests/common/temp_dir.h"
#include "window/device_clock.h"
#include "window/main_window.h"

namespace tamarind::shell {
namespace {

namespace fs = std::filesystem;

// Nothing creates this folder; the link test only compares the addresses built from it.
const fs::path kDocumentFolder = "/srv/tamarind-documents";

// Used twice in the fixture, once for the store and documents and once for the sound, so a test
// can tell which of them complained.
class RecordingMessages final : public ErrorMessageBox {
public:
    void show_error(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// Captures what the desktop's open action would have been given.
class UrlRecorder final : public QObject {
    Q_OBJECT

public:
    std::vector<QUrl> opened;

public slots:
    // Qt calls this by its name as a string, so it has to be a slot of a Q_OBJECT class; renaming
    // it means changing the setUrlHandler call too.
    void open(const QUrl& url) { opened.push_back(url); }
};

// Removes every stored value before the store of a test is opened.
struct FreshSettings {
    // Relies on XDG_CONFIG_HOME being set, which main does before the tests run. A folder that is
    // not there is no error for remove_all.
    FreshSettings() { fs::remove_all(fs::path(std::getenv("XDG_CONFIG_HOME")) / kOrganisation); }
};

class SplashFormTest : public ::testing::Test {
protected:
    // The shipped sound files, in the folder the sound layer reads.
    void install_sounds() {
        fs::copy(fs::path(TAMARIND_APP_DIR) / "Sound", sound_dir.path() / "Sound",
                 fs::copy_options::recursive);
    }

    // The stored text of a value, or none, from the file as it is on disk
    // now. (A new QSettings can give what it read of the file before: it
    // keeps files it has read by their size and time stamp, and a rewrite
    // of the same size within one tick of the clock looks unchanged.)
    std::optional<std::string> stored(std::string_view name) const {
        QFile file(QString::fromStdString(store.location()));
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        const QByteArray text = file.readAll();
        return stored_text({text.constData(), static_cast<std::size_t>(text.size())}, name);
    }

    // sendEvent delivers the event before it returns, so the effect can be checked on the next
    // line without running an event loop.
    void key(QWidget* target, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, k, modifiers, text);
        QApplication::sendEvent(target, &press);
    }

    void click(QWidget* target) {
        // The middle of the widget, so the click falls inside it whatever its size.
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // The button is named as the one released but no longer listed as held, which is how a
        // real release looks.
        QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }

    template <typename T = QWidget>
    T* part(const char* name) {
        T* found = form.findChild<T*>(QString::fromLatin1(name));
        // Reports a missing part by name but goes on, as a function that returns a value cannot
        // use ASSERT. The caller then gets a null pointer.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The device is on: shown, all segments lit, its clock following time.
    void expect_device_started() {
        EXPECT_TRUE(form.played());
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(main_window.isVisible());
        // Playing leaves the device with all its segments lit, so one segment is enough to tell it
        // from a device that was never started.
        EXPECT_EQ(device.state().Gam_Mode, core::Mode_All_Segments);
        EXPECT_TRUE(device.display().visible(core::Segment::im_panel_game_a));
        EXPECT_TRUE(main_window.clock().running());
    }

    // The counterpart of expect_device_started, for the ways out of the dialog that must not
    // switch the device on.
    void expect_device_untouched() {
        EXPECT_FALSE(main_window.isVisible());
        EXPECT_FALSE(main_window.clock().running());
        EXPECT_FALSE(device.display().visible(core::Segment::im_panel_game_a));
    }

    // Members are built in this order, and it matters: the old values must be gone before the
    // store opens, and the form comes last because it uses nearly everything above it. Destruction
    // runs the other way, so the form goes first.
    FreshSettings fresh;
    RecordingMessages messages;
    SettingsStore store{messages};
    tamarind::testing::TempDir sound_dir;
    // Its folder is empty unless a test puts sound files there, so starting a real driver from it
    // fails.
    sound::SoundEffects sound{sound_dir.path()};
    tamarind::testing::QuietHost host;
    core::Device device{host};
    input::KeyBindings keys;
    window::MainWindow main_window{device, keys};
    // The quit action only counts, so the dialog lives on and can be examined after it has asked
    // to end.
    int quit_requests = 0;
    // Handed to the form, which sets it to false when it skips itself and leaves it true when it
    // is shown.
    bool splash_pending = true;
    // Empty until the form reports the check box, so "never called" and "called with false" can be
    // told apart.
    std::optional<bool> menu_check;
    RecordingMessages sound_messages;
    // The documents beside Config.ini, not in the working directory.
    Documents documents{kDocumentFolder, messages};
    SplashForm form{
        PlayContext{store, sound, device, main_window, sound_messages, [this] { ++quit_requests; },
                    splash_pending, [this](bool on) { menu_check = on; }},
        documents};
};

TEST_F(SplashFormTest, FirstStartWaitsForADriverAndWritesNothing) {
    // Builds the dialog without showing it. The checks below therefore work on a window that is
    // not on view.
    form.create();

    EXPECT_FALSE(form.skipped());
    EXPECT_TRUE(splash_pending);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("About this game..."));
    EXPECT_EQ(form.size(), QSize(460, 420));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(part<QLabel>("la_game_title")->text(), QStringLiteral("Tamarind"));
    EXPECT_EQ(part<QLabel>("la_version")->text(), QStringLiteral("Version 5.00 * Final *"));
    EXPECT_EQ(part<QLabel>("la_release_date")->text(), QString::fromUtf8(kReleaseLine));

    auto* list = part<QComboBox>("cb_sound");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Microsoft DirectSound"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("Windows MultiMedia"));
    EXPECT_EQ(list->itemText(2), QStringLiteral("(no sound)"));
    // No entry is selected, which is different from the third entry, "(no sound)".
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_TRUE(part<QCheckBox>("chb_splashscreen")->isChecked());
    EXPECT_TRUE(form.show_at_start());

    QWidget* play = part("btn_play");
    QWidget* greyed = part("btn_play_disabled");
    // isHidden tells what the widget itself was set to. isVisible would be false for both buttons,
    // as their window is not shown yet.
    EXPECT_TRUE(play->isHidden());
    EXPECT_FALSE(play->isEnabled());
    EXPECT_FALSE(greyed->isHidden());
    EXPECT_EQ(greyed->toolTip(), QStringLiteral("please select sound driver first"));
    EXPECT_EQ(greyed->cursor().shape(), Qt::WhatsThisCursor);

    // Without a driver neither key plays, nor does a click on the greyed button.
    key(list, Qt::Key_Return);
    key(list, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    click(greyed);
    // Called directly as well, because the refusal must sit in play itself and not just in the
    // keys and buttons that lead to it.
    form.play();
    EXPECT_FALSE(form.played());
    expect_device_untouched();
    EXPECT_EQ(stored(kSoundMode), std::nullopt);
    EXPECT_EQ(stored(kSplashScreen), std::nullopt);

    // Selecting swaps the two buttons but stores nothing; the choice is written when the device is
    // started.
    list->setCurrentIndex(1);
    EXPECT_FALSE(play->isHidden());
    EXPECT_TRUE(play->isEnabled());
    EXPECT_TRUE(greyed->isHidden());
    EXPECT_EQ(stored(kSoundMode), std::nullopt);
}

// A stored driver preselects it; the dialog only skips itself when it is
// switched off and the stored value is one of the three items.
TEST_F(SplashFormTest, SkipTestNeedsAKnownDriverAndTheDialogSwitchedOff) {
    struct Case {
        int sound_mode;
        bool splash_screen;
        int selected;
        bool skips;
    };
    // The first three have the dialog switched off but a value outside 0 to 2, so it must appear
    // with nothing selected. The last two have a known driver but the dialog switched on. The
    // combination that does skip starts the device and has its own test.
    const Case cases[] = {
        {-1, false, -1, false}, {3, false, -1, false}, {-7, false, -1, false},
        {2, true, 2, false},    {0, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound_mode);
        store.write_integer(kSoundMode, c.sound_mode);
        store.write_boolean(kSplashScreen, c.splash_screen);
        // A form of its own for each case, since the stored values are taken up in create. The
        // device can be shared because none of these cases plays.
        SplashForm other{PlayContext{store, sound, device, main_window, sound_messages,
                                     [this] { ++quit_requests; }, splash_pending},
                         documents};
        // What the start decides ahead, by the same values.
        EXPECT_EQ(SplashForm::skips_at_start(store), c.skips);
        other.create();
        EXPECT_EQ(other.skipped(), c.skips);
        EXPECT_EQ(other.findChild<QComboBox*>(QStringLiteral("cb_sound"))->currentIndex(),
                  c.selected);
        EXPECT_EQ(other.findChild<QWidget*>(QStringLiteral("btn_play"))->isHidden(),
                  c.selected < 0);
        EXPECT_TRUE(splash_pending);
        EXPECT_FALSE(other.played());
    }
    expect_device_untouched();
}

TEST_F(SplashFormTest, SwitchedOffWithAStoredDriverPlaysAtOnce) {
    struct Case {
        int sound_mode;
        bool sound_on;
    };
    // Entries 0 and 1 are real drivers and need the sound files; entry 2 is the silent one.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.sound_mode);
        // Deletes the settings while the fixture's store is open. The store has to cope with that,
        // and the writes below make the file anew.
        FreshSettings fresh_again;
        tamarind::testing::TempDir folder;
        fs::copy(fs::path(TAMARIND_APP_DIR) / "Sound", folder.path() / "Sound",
                 fs::copy_options::recursive);
        sound::SoundEffects effects{folder.path()};
        // Device, window and effects are new in each round, because playing changes them and they
        // would carry that into the next case.
        core::Device own_device{host};
        window::MainWindow own_window{own_device, keys};
        bool pending = true;
        std::optional<bool> check;
        store.write_integer(kSoundMode, c.sound_mode);
        store.write_boolean(kSplashScreen, false);

        SplashForm skipping{
            PlayContext{store, effects, own_device, own_window, sound_messages,
                        [this] { ++quit_requests; }, pending, [&check](bool on) { check = on; }},
            documents};
        EXPECT_TRUE(SplashForm::skips_at_start(store));
        // With these values create plays by itself; there is no click and no key.
        skipping.create();

        EXPECT_TRUE(skipping.skipped());
        // Never on view, so nothing was drawn for it.
        EXPECT_TRUE(
            skipping.findChild<QLabel*>(QStringLiteral("im_background"))->pixmap().isNull());
        EXPECT_TRUE(skipping.played());
        EXPECT_FALSE(pending);
        EXPECT_FALSE(skipping.isVisible());
        EXPECT_TRUE(own_window.isVisible());
        EXPECT_TRUE(own_device.display().visible(core::Segment::im_panel_game_a));
        EXPECT_TRUE(own_window.clock().running());
        EXPECT_EQ(effects.Snd_Enabled(), c.sound_on);
        // In the silent case the sound library must not even be started.
        EXPECT_EQ(effects.library().started(), c.sound_on);
        // Playing keeps the stored choice, so the next start skips the dialog again.
        EXPECT_EQ(stored(kSoundMode), std::to_string(c.sound_mode));
        EXPECT_EQ(stored(kSplashScreen), "0");
        // False, and not empty: the callback has to be called on this way too, or the menu would
        // not learn the setting.
        EXPECT_EQ(check, false);
    }
    EXPECT_TRUE(sound_messages.shown.empty());
    EXPECT_EQ(quit_requests, 0);
}

TEST_F(SplashFormTest, NoSoundAndEnterStartsTheDeviceSilently) {
    form.create();
    // The silent entry lets this test play without any sound files.
    part<QComboBox>("cb_sound")->setCurrentIndex(2);
    part<QCheckBox>("chb_splashscreen")->setChecked(false);
    // Sent to the list, not the dialog: the list must not keep the key for itself.
    key(part("cb_sound"), Qt::Key_Return);

    expect_device_started();
    EXPECT_FALSE(sound.Snd_Enabled());
    EXPECT_FALSE(sound.library().started());
    EXPECT_EQ(stored(kSoundMode), "2");
    EXPECT_EQ(stored(kSplashScreen), "0");
    EXPECT_EQ(menu_check, false);
    EXPECT_FALSE(form.show_at_start());
    EXPECT_TRUE(splash_pending);  // the main window's activation clears it, not the dialog

    // At most once a run: a second play changes nothing.
    store.write_integer(kSoundMode, 5);
    form.play();
    // The 5 serves as a mark. A second play would have written the selected 2 over it.
    EXPECT_EQ(stored(kSoundMode), "5");
}

// Enter (either key) and the main keyboard's 1 play, wherever the focus is;
// the 1 is the physical key, with or without Shift, and the keypad's 1 is
// another key.
TEST_F(SplashFormTest, PlayKeys) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        bool plays;
    };
    // The key code alone does not decide. Shift+1 arrives as Key_Exclam and must play, while the
    // keypad's 1 arrives as Key_1 and must not; only its KeypadModifier tells it from the main
    // one.
    const Case cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, "\r", true},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", true},
        {"1", Qt::Key_1, Qt::NoModifier, "1", true},
        {"Shift+1", Qt::Key_Exclam, Qt::ShiftModifier, "!", true},
        {"keypad 1", Qt::Key_1, Qt::KeypadModifier, "1", false},
        {"2", Qt::Key_2, Qt::NoModifier, "2", false},
    };
    for (const Case& c : cases) {
        for (const char* target : {"cb_sound", "chb_splashscreen", "SplashForm"}) {
            SCOPED_TRACE(std::string(c.name) + " on " + target);
            // Each pair of key and target needs its own device, window and dialog, since a dialog
            // plays once at most and the window stays visible afterwards.
            core::Device own_device{host};
            window::MainWindow own_window{own_device, keys};
            SplashForm dialog{PlayContext{store, sound, own_device, own_window, sound_messages,
                                          [this] { ++quit_requests; }, splash_pending},
                              documents};
            dialog.create();
            dialog.findChild<QComboBox*>(QStringLiteral("cb_sound"))->setCurrentIndex(2);
            // findChild searches only below the dialog, so the dialog itself has to be addressed
            // directly.
            QWidget* to = std::string_view(target) == "SplashForm"
                              ? &dialog
                              : dialog.findChild<QWidget*>(QString::fromLatin1(target));
            key(to, c.key, c.modifiers, QString::fromLatin1(c.text));
            EXPECT_EQ(dialog.played(), c.plays);
            // Played and visible must go together: a key that does not play must not bring up the
            // window either.
            EXPECT_EQ(own_window.isVisible(), c.plays);
        }
    }
    EXPECT_EQ(quit_requests, 0);
}

// Missing sound files with a real driver, chosen now or stored: the message,
// the settings reset for the next run, the end; the device stays off.
TEST_F(SplashFormTest, SoundFailureResetsTheSettingsAndEnds) {
    for (const bool skipping : {false, true}) {
        SCOPED_TRACE(skipping);
        FreshSettings fresh_again;
        // Messages and counter belong to the fixture and would otherwise add up over the two
        // rounds.
        sound_messages.shown.clear();
        quit_requests = 0;
        sound::SoundEffects effects{sound_dir.path()};  // no Sound folder in it
        // Stored before the dialog is made, so that create finds the values and fails without any
        // input.
        if (skipping) {
            store.write_integer(kSoundMode, 1);
            store.write_boolean(kSplashScreen, false);
        }
        SplashForm dialog{PlayContext{store, effects, device, main_window, sound_messages,
                                      [this] { ++quit_requests; }, splash_pending},
                          documents};
        dialog.create();
        if (!skipping) {
            // Entry 0 is a real driver, and switching the dialog off makes the reset below
            // visible: the stored value has to end up as 1 all the same.
            dialog.findChild<QComboBox*>(QStringLiteral("cb_sound"))->setCurrentIndex(0);
            dialog.findChild<QCheckBox*>(QStringLiteral("chb_splashscreen"))->setChecked(false);
            dialog.play();
        }

        ASSERT_EQ(sound_messages.shown.size(), 1u);
        EXPECT_EQ(sound_messages.shown[0],
                  "Sound folder unproperly installed. Please reinstall the game.");
        // With -1 and 1 stored, the next start shows the dialog with no driver selected, so the
        // user is not caught in a loop of failing skips.
        EXPECT_EQ(stored(kSoundMode), "-1");
        EXPECT_EQ(stored(kSplashScreen), "1");
        EXPECT_EQ(quit_requests, 1);
        EXPECT_TRUE(effects.Snd_Enabled());
        // Holds in both rounds although they share the device, because the sound is tried before
        // anything is switched on.
        expect_device_untouched();
        EXPECT_TRUE(messages.shown.empty());  // no store failure on the way
    }
}

// A skin of the user's (--skin) without sounds, and none of the program's
// either: the message and the end, but the choices stored for the
// program's own skin stay.
TEST_F(SplashFormTest, SoundFailureOfAnOwnSkinKeepsTheSettings) {
    FreshSettings fresh_again;
    tamarind::testing::TempDir own_skin;
    sound::SoundEffects effects{own_skin.path()};
    effects.set_fallback_folder(sound_dir.path());  // no Sound folder in it either
    store.write_integer(kSoundMode, 1);
    store.write_boolean(kSplashScreen, false);
    SplashForm dialog{PlayContext{store, effects, device, main_window, sound_messages,
                                  [this] { ++quit_requests; }, splash_pending},
                      documents};
    dialog.create();
    ASSERT_EQ(sound_messages.shown.size(), 1u);
    EXPECT_EQ(stored(kSoundMode), "1");
    EXPECT_EQ(stored(kSplashScreen), "0");
    EXPECT_EQ(quit_requests, 1);
}

TEST_F(SplashFormTest, EscapeEndsWithoutWriting) {
    form.create();
    // A driver is selected so that playing would be possible; Escape still has to leave the choice
    // unwritten.
    part<QComboBox>("cb_sound")->setCurrentIndex(0);
    key(part("chb_splashscreen"), Qt::Key_Escape);
    EXPECT_EQ(quit_requests, 1);
    // The quit action here only counts, so a second Escape reaches the same dialog, this time
    // without going through a child.
    key(&form, Qt::Key_Escape);
    EXPECT_EQ(quit_requests, 2);
    EXPECT_FALSE(form.played());
    expect_device_untouched();
    EXPECT_EQ(stored(kSoundMode), std::nullopt);
    EXPECT_EQ(stored(kSplashScreen), std::nullopt);
}

TEST_F(SplashFormTest, LinksOpenTheShippedDocumentsAndTheDialogStays) {
    UrlRecorder recorder;
    // From here on, opening a file address calls the recorder and starts no program on the
    // desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    form.create();
    click(part("la_website_2"));
    click(part("la_email_2"));
    click(part("btn_donation"));

    // Builds the expected address from the fixed folder, so a link that looked in the working
    // directory would not match.
    const auto document = [](const char* name) {
        return QUrl::fromLocalFile(QString::fromStdString((kDocumentFolder / name).string()));
    };
    ASSERT_EQ(recorder.opened.size(), 3u);
    EXPECT_EQ(recorder.opened[0], document(kWebDocument));
    EXPECT_EQ(recorder.opened[1], document(kContactDocument));
    EXPECT_EQ(recorder.opened[2], document(kSupportDocument));
    EXPECT_FALSE(form.played());
    EXPECT_EQ(part("la_website_2")->cursor().shape(), Qt::PointingHandCursor);
    // The handler refers to the recorder, which is a local object, so it is removed while that
    // still exists.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// The pictures come with the first showing, drawn then or ahead on another
// thread; either way each is the one it should be.
TEST_F(SplashFormTest, PicturesAreThereFromTheFirstShowing) {
    // Drawn separately from the dialog's own set, so the comparison also depends on the drawing
    // giving the same pixels each time.
    const resources::SplashPictures expected = resources::draw_splash_pictures();
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "drawn ahead" : "drawn at the showing");
        // A default-made future holds no result, which tells the form to draw for itself. The
        // other one is filled on a second thread, and the form may have to wait for it at the
        // showing.
        SplashForm dialog{PlayContext{store, sound, device, main_window, sound_messages,
                                      [this] { ++quit_requests; }, splash_pending},
                          documents,
                          ahead ? std::async(std::launch::async, resources::draw_splash_pictures)
                                : std::future<resources::SplashPictures>{}};
        dialog.create();
        const auto picture = [&](const char* name) {
            return dialog.findChild<QLabel*>(QString::fromLatin1(name))->pixmap().toImage();
        };
        // After create alone there is no picture, even when they were drawn ahead.
        EXPECT_TRUE(picture("im_background").isNull());
        dialog.show();
        const std::pair<const char*, const QImage*> cases[] = {
            {"im_background", &expected.background},
            {"im_box_picture", &expected.box},
            {"btn_play", &expected.play},
            {"btn_play_disabled", &expected.play_greyed},
            {"btn_donation", &expected.donation}};
        for (const auto& [name, image] : cases) {
            SCOPED_TRACE(name);
            // Both sides are brought to one pixel format first, since images in different formats
            // compare as unequal and a pixmap may hold its pixels in another one.
            EXPECT_EQ(picture(name).convertToFormat(QImage::Format_ARGB32),
                      image->convertToFormat(QImage::Format_ARGB32));
        }
        EXPECT_EQ(expected.background.size(), QSize(460, 420));
        EXPECT_EQ(expected.box.size(), QSize(200, 115));
        EXPECT_GT(dialog.findChild<QComboBox*>(QStringLiteral("cb_sound"))->height(), 10);
        dialog.hide();
    }
}

TEST(SplashPictures, BoxPictureIsAJpegOfItsSize) {
    const QByteArray jpeg = resources::splash_box_picture_jpeg();
    // Asserted because the bytes are indexed next.
    ASSERT_GE(jpeg.size(), 3);
    // QByteArray holds plain char, which may be signed; without the cast 0xFF would come out as
    // -1.
    EXPECT_EQ(static_cast<unsigned char>(jpeg[0]), 0xFF);  // the JPEG start-of-image mark
    EXPECT_EQ(static_cast<unsigned char>(jpeg[1]), 0xD8);
    // Decoding shows that the data is complete enough to be read, which the first bytes alone do
    // not.
    const QImage decoded = QImage::fromData(jpeg, "JPG");
    EXPECT_EQ(decoded.size(), QSize(200, 115));
}

}  // namespace
}  // namespace tamarind::shell

int main(int argc, char** argv) {
    // Before anything opens the settings: a store of this run's own.
    const tamarind::testing::TempDir config;
    // The folder is a local of main, so it outlives every test and is removed at the end of the
    // run.
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    // SDL reads this when its audio starts, so it has to be set before a test plays with a real
    // driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Widgets cannot be made without an application object, so it exists before the tests run and
    // until they are done.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "splash_form_test.moc"
