#pragma once

// The start-up dialog: title, version and release line, the sound driver
// choice, the links, and the play button that starts the sound output,
// brings the main window into view and switches the device on. A check box
// turns the dialog off for later runs; then, once a driver has been chosen,
// the dialog plays by itself while it is created and never shows.

#include <QLabel>
#include <QWidget>

#include <functional>
#include <future>
#include <string>

#include "resources/splash_pictures.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;

namespace tamarind::core {
class Device;
}
namespace tamarind::sound {
class SoundEffects;
}
namespace tamarind::window {
class MainWindow;
}

namespace tamarind::shell {

class Documents;
class ErrorMessageBox;
class SettingsStore;

// What the play action reaches outside the dialog.
struct PlayContext {
    SettingsStore& store;
    sound::SoundEffects& sound;
    core::Device& device;
    window::MainWindow& main_window;
    // Shows the sound failure; the application gives it the title "Error".
    ErrorMessageBox& messages;
    // Asks the application to end; takes effect when control returns to
    // the event loop.
    std::function<void()> request_quit;
    // Vid_Splash_Pending: cleared when the dialog skips itself.
    bool& splash_pending;
    // Sets the check mark of the context menu's "Display splash screen at
    // startup" entry; may be empty.
    std::function<void(bool)> set_splash_check = {};
};

// A text or picture that reports a left click released inside it.
class SplashClickable final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class SplashForm final : public QWidget {
    Q_OBJECT

public:
    // Builds the window and its components; nothing is read yet. The links
    // open `documents`, which must outlive the dialog. The pictures come
    // from `pictures` when it is given (drawn ahead, while the windows
    // before this one were created), otherwise they are drawn when the
    // dialog first shows.
    SplashForm(PlayContext context, const Documents& documents,
               std::future<resources::SplashPictures> pictures = {}, QWidget* parent = nullptr);

    // Whether create() will skip the dialog, by what the store holds now: a
    // known driver chosen and the dialog switched off.
    static bool skips_at_start(SettingsStore& store);

    // FormCreate: fills the texts, reads "SoundMode" and "SplashScreen" and
    // either ends centred and ready to be shown, or (switched off with a
    // driver stored) clears splash_pending and runs the play action at once.
    void create();

    // btn_playClick: the play action, also run by Enter and '1'. Does
    // nothing without a chosen driver, and nothing the second time.
    void play();

    bool skipped() const { return m_skipped; }
    bool played() const { return m_played; }
    // The check box: whether the dialog is to show at the next start.
    bool show_at_start() const;

    // Runs at the play action just before the device starts: a recording
    // or a replay begins there.
    void set_before_device_start(std::function<void()> hook) {
        m_before_device_start = std::move(hook);
    }

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A close from the window manager (its close box, Alt+F4) before the
    // play ends the program as Esc does; nothing is written.
    void closeEvent(QCloseEvent* event) override;

private:
    void build_components();
    void place_components();
    void connect_components();
    void show_pictures();

    bool FormKeyDown(const QKeyEvent& event);
    void FormActivate();
    void cb_soundChange();
    void update_play_button();
    void la_website_2Click();
    void la_email_2Click();
    void btn_donationClick();
    // `why`: the Gameover sample's load error, for standard error.
    void sound_failed(const std::string& why);
    void bring_up_device();

    PlayContext m_context;
    std::function<void()> m_before_device_start;
    const Documents& m_documents;
    std::future<resources::SplashPictures> m_pictures;
    bool m_pictures_shown = false;
    bool m_skipped = false;
    bool m_played = false;

    // Back to front, as they are stacked.
    QLabel* im_background = nullptr;
    QLabel* im_box_picture = nullptr;
    QLabel* la_game_title = nullptr;
    QLabel* la_version = nullptr;
    QLabel* la_release_date = nullptr;
    QLabel* la_website_1 = nullptr;
    SplashClickable* la_website_2 = nullptr;
    QLabel* la_email_1 = nullptr;
    SplashClickable* la_email_2 = nullptr;
    QLabel* la_sound_select = nullptr;
    QComboBox* cb_sound = nullptr;
    SplashClickable* btn_donation = nullptr;
    SplashClickable* btn_play = nullptr;
    QLabel* btn_play_disabled = nullptr;
    QCheckBox* chb_splashscreen = nullptr;
};

}  // namespace tamarind::shell
