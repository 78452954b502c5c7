#include "shell/application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QTimer>

#include <chrono>
#include <future>

#include "input/keys_form.h"
#include "shell/about_form.h"
#include "shell/app_info.h"
#include "shell/commands.h"
#include "shell/live_skin.h"
#include "shell/manual_form.h"
#include "shell/screenshot_file.h"
#include "shell/splash_form.h"
#include "skin/skin_paths.h"
#include "window/command_table.h"
#include "window/device_clock.h"
#include "window/zoom.h"

namespace tamarind::shell {

namespace {

// Game controllers are taken up this long after the event loop starts, once
// the first frame is on the screen.
constexpr std::chrono::milliseconds kGamepadLoadDelay{1000};

}  // namespace

std::filesystem::path config_folder_of(const std::filesystem::path& executable) {
    return executable.parent_path();
}

Application::Application(const std::filesystem::path& config_folder, SessionRecording recording,
                         bool watch_skin, const std::filesystem::path& program_folder)
    : m_config_folder(config_folder),
      m_config_file(skin::config_path_in(m_config_folder)),
      m_error_messages(QString::fromUtf8(kErrorTitle)),
      m_skin_report(m_config_folder, program_folder.empty() ? m_config_folder : program_folder) {
    if (!program_folder.empty() &&
        program_folder.lexically_normal() != m_config_folder.lexically_normal()) {
        m_sound.set_fallback_folder(program_folder);
    }
    // Work for the later windows starts on threads of its own while the
    // main window is made; each window takes its share when it is created.
    // The start-up dialog's pictures are drawn only when it is going to show;
    // then the main window waits behind it and needs its backdrop only once
    // the play action brings it up.
    // Config.ini is read once for the main window and the manual both.
    const skin::Result<skin::SkinConfig> config = skin::read_skin_config(m_config_file);
    std::future<ManualCheck> manual_check =
        ManualForm::check_pages_ahead(m_config_file, config ? config->manual : skin::Manual{});
    std::future<resources::SplashPictures> splash_pictures;
    const bool dialog_shows = !SplashForm::skips_at_start(m_store);
    if (dialog_shows) {
        splash_pictures = std::async(std::launch::async, resources::draw_splash_pictures);
    }

    // The five windows, each created to its end before the next.
    create_main_window(dialog_shows, config);
    m_recorder = std::move(recording.recorder);
    m_main->set_device_listener(m_recorder.get());
    if (recording.replay) {
        m_replay = std::make_unique<GameReplay>(std::move(*recording.replay), m_device, *m_main,
                                                m_host, m_store);
    }
    m_about = std::make_unique<AboutForm>(m_documents);
    m_keys_form = std::make_unique<input::KeysForm>(m_keys, m_integer_settings, m_main.get(),
                                                    [this] { m_main->update_hints(); });
    m_manual = std::make_unique<ManualForm>(std::move(manual_check), m_messages);
    m_splash = std::make_unique<SplashForm>(
        PlayContext{m_store, m_sound, m_device, *m_main, m_error_messages,
                    [this] {
                        // The dialog ends the program by Esc, before any play, or when
                        // the play action's sound start failed: then sound is on.
                        if (m_sound.Snd_Enabled()) {
                            request_failure_exit();
                        } else {
                            request_quit();
                        }
                    },
                    m_splash_pending,
                    [this](bool on) {
                        m_commands->table().set_checked(window::Command::SplashScreen, on);
                    }},
        m_documents, std::move(splash_pictures));
    m_splash->set_before_device_start([this] { before_device_start(); });

    m_commands = std::make_unique<Commands>(
        *m_main, m_device, m_store, m_messages, m_documents, m_config_file,
        CommandLinks{[this] { m_about->show_about(); }, [this] { m_manual->show_manual(); },
                     [this] { m_keys_form->open_centred(); }, &Application::request_quit,
                     [this] { return m_splash->show_at_start(); },
                     [this] { m_skin_report.report(); }});
    if (watch_skin) {
        m_live_skin = std::make_unique<LiveSkin>(*m_main, *m_manual, m_config_file, m_skin_report);
    }
    // The controllers start SDL a second after the event loop (run()), or at
    // the first effect if that is sooner: from then on the sound layer may
    // start SDL's audio on a thread of its own, and SDL's start is not safe
    // against another thread's.
    m_host.set_before_first_effect([this] { m_gamepad.start(); });
    m_splash->create();
}

Application::~Application() {
    // Dialogs first: they hold references to the main window.
    m_replay.reset();
    m_live_skin.reset();
    m_main->set_device_listener(nullptr);
    m_splash.reset();
    m_manual.reset();
    m_keys_form.reset();
    m_about.reset();
    m_commands.reset();
    m_main.reset();
}

void Application::create_main_window(bool behind_dialog,
                                     const skin::Result<skin::SkinConfig>& config) {
    m_main = std::make_unique<window::MainWindow>(m_device, m_keys);
    m_main->hold_backdrop_until_shown(behind_dialog);
    m_main->setWindowTitle(QString::fromUtf8(kApplicationTitle));
    m_main->installEventFilter(this);

    m_main->set_fullscreen(m_store.read_boolean(kFullscreenMode, true));
    m_main->set_zoom(window::zoom_choice_from_stored(m_store.read_integer(kZoom, 1)));
    const skin::LayoutOutcome layout = m_main->lay_out(m_config_file, config);
    m_skin_report.report();
    m_main->hold_backdrop_until_shown(false);
    switch (layout.status) {
        case skin::LayoutOutcome::Status::ConfigMissing:
            m_messages.show_error(layout.message);
            request_failure_exit();
            break;
        case skin::LayoutOutcome::Status::Failed:
            // What the pass loaded before the error stays; the start goes on.
            m_messages.show_error(layout.message);
            break;
        case skin::LayoutOutcome::Status::Done:
            break;
    }
    m_keys.set_up(m_integer_settings);
    m_main->update_hints();
    m_device.set_high_scores(m_store.read_integer(kHiScore1, 0),
                             m_store.read_integer(kHiScore2, 0));
    m_device.clear_held_flags();
    // The random source seeds itself from the clock as the host is made.
    m_sound.set_muted(m_store.read_boolean(kMuted, false));
    m_main->set_own_keys({[this](int direction) { step_zoom(direction); },
                          [this] { toggle_mute(); }, [this] { take_screenshot(); },
                          [this] { toggle_element_map(); }});
}

void Application::step_zoom(int direction) {
    const int before = m_main->zoom();
    const int choice = m_main->zoom_step(direction);
    if (choice != before) {
        m_main->set_zoom(choice);
        // Fullscreen places the face on the screen anew; with the skin gone
        // since the start the old zoom stays.
        if (m_main->fullscreen() && !m_commands->lay_out_again()) {
            m_main->set_zoom(before);
            return;
        }
        m_store.write_integer(kZoom, choice);
    }
    m_main->show_notice(window::zoom_notice(choice, m_main->scale()));
}

void Application::before_device_start() {
    if (m_recorder) m_recorder->play_action(m_device, m_host.seed(), QDateTime::currentDateTime());
    if (m_replay) m_replay->play_action();
}

void Application::toggle_mute() {
    const bool muted = !m_sound.muted();
    m_sound.set_muted(muted);
    m_store.write_boolean(kMuted, muted);
    m_main->show_notice(muted ? QStringLiteral("Sound off (F7)") : QStringLiteral("Sound on (F7)"));
}

void Application::toggle_element_map() {
    const bool on = !m_main->element_map_shown();
    m_main->show_element_map(on);
    m_main->show_notice(on ? QStringLiteral("Element map on (F9)")
                           : QStringLiteral("Element map off (F9)"));
}

void Application::take_screenshot() {
    const ScreenshotResult result =
        save_screenshot(m_main->face_picture(), screenshot_folder(), QDateTime::currentDateTime());
    if (!result.error.isEmpty()) {
        const QString where = result.path.isEmpty()
                                  ? QString()
                                  : QDir::toNativeSeparators(result.path) + QStringLiteral(": ");
        qWarning("tamarind: screenshot not saved: %s%s", qPrintable(where),
                 qPrintable(result.error));
    }
    m_main->show_notice(screenshot_notice(result));
}

int Application::run() {
    QTimer::singleShot(kGamepadLoadDelay, this, [this] { m_gamepad.load_in_background(); });
    // The main window is out of view until the play action shows it, so its
    // first activation cannot show the dialog: showing it here is the same.
    if (m_splash_pending) {
        m_splash_pending = false;
        m_splash->show();
        m_splash->activateWindow();
    }
    return QApplication::exec();
}

void Application::request_quit() {
    // Ends the loop at its next turn, like the original's terminate request.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void Application::request_failure_exit() {
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
}

void Application::close_main_window() {
    if (m_closed) return;
    m_closed = true;
    m_sound.shut_down();
    request_quit();
}

bool Application::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_main.get() && event->type() == QEvent::Close) close_main_window();
    return QObject::eventFilter(watched, event);
}

}  // namespace tamarind::shell
