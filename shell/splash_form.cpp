/*
 * Builds the start-up dialog and turns the driver choice into a running program. The constructor
 * makes, places and connects the controls; create() then fills them from the store and either
 * leaves the dialog ready to show or, when it is switched off with a driver stored, calls play()
 * at once. A click, Enter or the digit 1 also leads to play(), which stores the driver, starts the
 * sound if wanted and brings up the main window and device. A sound failure goes to
 * sound_failed(), which asks the application to end. m_played lets play() work only once.
 */
#include "shell/splash_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

#include <array>
#include <iostream>
#include <optional>
#include <utility>

#include "core/device.h"
#include "input/key_table.h"
#include "input/qt_key_event.h"
#include "resources/splash_pictures.h"
#include "shell/app_info.h"
#include "shell/dialog_placement.h"
#include "shell/documents.h"
#include "shell/message_box.h"
#include "shell/project_links.h"
#include "shell/settings_store.h"
#include "skin/skin_findings.h"
#include "sound/effects.h"
#include "window/device_clock.h"
#include "window/main_window.h"

namespace tamarind::shell {
namespace {

constexpr char kWindowCaption[] = "About this game...";
constexpr char kVersionText[] = "Version 5.00 * Final *";
// The links' captions; their targets are in project_links.h.
constexpr char kWebCaption[] = "Readme.txt";
constexpr char kContactCaption[] = "Readme.txt - Feedback";
constexpr char kPlayHint[] = "please select sound driver first";

// cb_sound's items; an item's position is what "SoundMode" stores.
constexpr int kDirectSoundItem = 0;
// Item 1 needs no constant: play() takes whatever is neither 0 nor 2 as Windows MultiMedia.
constexpr int kNoSoundItem = 2;
constexpr std::array<const char*, 3> kDriverItems{"Microsoft DirectSound", "Windows MultiMedia",
                                                  "(no sound)"};

// Keeps a stored number from being used as a list position it does not have: 0 to 2 pass, while 3
// or the default -1 counts as no choice.
bool known_driver(int mode) {
    return mode >= 0 && mode < static_cast<int>(kDriverItems.size());
}

constexpr int kKeyCodeOne = 49;  // the digit key 1 of the main keyboard
const QColor kLinkColour(24, 82, 148);
const QColor kCheckBoxColour(8, 41, 82);

QFont arial(bool bold, bool underline = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

QLabel* text_label(QWidget* parent, const char* name, QColor colour, const QFont& font,
                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The picture itself comes when the dialog first shows.
template <typename Label>
Label* picture(QWidget* parent, const char* name) {
    auto* label = new Label(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

SplashClickable* link_label(QWidget* parent, const char* name, const char* caption) {
    auto* label = new SplashClickable(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(arial(true, true));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kLinkColour);
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

// The controls' own font, as the platform's dialogs had it.
QFont control_font() {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    return f;
}

}  // namespace

void SplashClickable::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the label that took the press, even when the pointer has left it, so
    // the position is tested: dragging off before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

SplashForm::SplashForm(PlayContext context, const Documents& documents,
                       std::future<resources::SplashPictures> pictures, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_context(std::move(context)),
      m_documents(documents),
      m_pictures(std::move(pictures)) {
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(QString::fromUtf8(kWindowCaption));
    setFixedSize(460, 420);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    // The order is fixed: the other two use the pointers that the first one sets. Connecting last
    // also keeps the list's changes while it is being filled from reaching cb_soundChange().
    build_components();
    place_components();
    connect_components();
}

void SplashForm::build_components() {
    im_background = picture<QLabel>(this, "im_background");
    im_box_picture = picture<QLabel>(this, "im_box_picture");

    la_game_title = text_label(this, "la_game_title", Qt::white, arial(true), Qt::AlignCenter);
    la_version = text_label(this, "la_version", Qt::white, arial(true), Qt::AlignCenter);
    la_release_date = text_label(this, "la_release_date", Qt::black, arial(false), Qt::AlignCenter);
    la_website_1 = text_label(this, "la_website_1", Qt::black, arial(false));
    la_website_1->setText(QStringLiteral("website:"));
    la_website_2 = link_label(this, "la_website_2", kWebCaption);
    la_email_1 = text_label(this, "la_email_1", Qt::black, arial(false));
    la_email_1->setText(QStringLiteral("email:"));
    la_email_2 = link_label(this, "la_email_2", kContactCaption);
    la_sound_select = text_label(this, "la_sound_select", Qt::black, arial(false));
    la_sound_select->setText(QStringLiteral("Select sound driver:"));

    cb_sound = new QComboBox(this);
    cb_sound->setObjectName(QStringLiteral("cb_sound"));
    cb_sound->setFont(arial(false));  // narrow enough for the longest item
    for (const char* item : kDriverItems) cb_sound->addItem(QString::fromUtf8(item));
    cb_sound->setMaxVisibleItems(3);
    // Qt selects the first item added to an empty list by itself; -1 takes that back, so that no
    // driver looks chosen before create() has read the store.
    cb_sound->setCurrentIndex(-1);

    btn_donation = picture<SplashClickable>(this, "btn_donation");
    btn_donation->setCursor(Qt::PointingHandCursor);
    btn_play = picture<SplashClickable>(this, "btn_play");
    btn_play->setCursor(Qt::PointingHandCursor);
    btn_play_disabled = picture<QLabel>(this, "btn_play_disabled");
    btn_play_disabled->setCursor(Qt::WhatsThisCursor);
    btn_play_disabled->setToolTip(QString::fromUtf8(kPlayHint));
    btn_play_disabled->hide();

    chb_splashscreen = new QCheckBox(QStringLiteral("Display this splash screen at startup"), this);
    chb_splashscreen->setObjectName(QStringLiteral("chb_splashscreen"));
    chb_splashscreen->setFont(control_font());
    // The background picture's bottom band is the check box's colour.
    QPalette palette = chb_splashscreen->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Window, kCheckBoxColour);
    chb_splashscreen->setPalette(palette);
    chb_splashscreen->setChecked(true);
}

void SplashForm::place_components() {
    im_background->setGeometry(0, 0, 460, 420);
    im_box_picture->setGeometry(0, 56, 460, 160);
    la_game_title->setGeometry(0, 12, 460, 15);
    la_version->setGeometry(0, 28, 460, 15);
    la_release_date->setGeometry(0, 236, 460, 15);
    la_website_1->setGeometry(118, 259, 56, 15);
    la_website_2->setGeometry(174, 259, 168, 15);
    la_email_1->setGeometry(118, 282, 56, 15);
    la_email_2->setGeometry(174, 282, 168, 15);
    la_sound_select->setGeometry(98, 308, 116, 15);
    // Its height follows the font, known when the dialog first shows.
    cb_sound->setGeometry(217, 308, 144, 0);
    btn_donation->setGeometry(237, 340, 107, 30);
    btn_play->setGeometry(116, 340, 107, 30);
    // The same rectangle as btn_play: update_play_button() shows one of the two at a time.
    btn_play_disabled->setGeometry(116, 340, 107, 30);
    chb_splashscreen->setGeometry(12, 391, 444, 17);

    // Only the list and the check box take the focus, in this order.
    setTabOrder(cb_sound, chb_splashscreen);
}

void SplashForm::connect_components() {
    connect(cb_sound, &QComboBox::currentIndexChanged, this, &SplashForm::cb_soundChange);
    connect(btn_play, &SplashClickable::clicked, this, &SplashForm::play);
    connect(la_website_2, &SplashClickable::clicked, this, &SplashForm::la_website_2Click);
    connect(la_email_2, &SplashClickable::clicked, this, &SplashForm::la_email_2Click);
    connect(btn_donation, &SplashClickable::clicked, this, &SplashForm::btn_donationClick);
    // The dialog sees every key before the focused control does.
    cb_sound->installEventFilter(this);
    chb_splashscreen->installEventFilter(this);
}

// The pictures go in before the base class shows the window, so the first paint has them. Hiding
// does not draw them, so a dialog that skips itself spends no time on them here.
void SplashForm::setVisible(bool visible) {
    if (visible) show_pictures();
    QWidget::setVisible(visible);
}

// Runs once, since get() empties the future. If the pictures are still being drawn ahead, get()
// waits for them; without a future they are drawn here.
void SplashForm::show_pictures() {
    if (m_pictures_shown) return;
    m_pictures_shown = true;
    const resources::SplashPictures pictures =
        m_pictures.valid() ? m_pictures.get() : resources::draw_splash_pictures();
    // These pointers reach into the local `pictures`; the labels keep pixmaps made from the
    // images, so nothing points there after the return.
    const std::pair<QLabel*, const QImage*> placed[] = {{im_background, &pictures.background},
                                                        {im_box_picture, &pictures.box},
                                                        {btn_donation, &pictures.donation},
                                                        {btn_play, &pictures.play},
                                                        {btn_play_disabled, &pictures.play_greyed}};
    for (const auto& [label, image] : placed) label->setPixmap(QPixmap::fromImage(*image));
    // Replaces the height of 0 from place_components() and keeps the width of 144.
    cb_sound->resize(cb_sound->width(), cb_sound->sizeHint().height());
}

// Must give the same answer as the test in create(). A stored driver 2 with the splash switched
// off skips; driver -1 or 3 shows the dialog whatever the check box setting says. With nothing
// stored the defaults show it too.
bool SplashForm::skips_at_start(SettingsStore& store) {
    return known_driver(store.read_integer(kSoundMode, -1)) &&
           !store.read_boolean(kSplashScreen, true);
}

void SplashForm::create() {
    la_game_title->setText(QString::fromUtf8(kApplicationTitle));
    la_version->setText(QString::fromUtf8(kVersionText));
    la_release_date->setText(QString::fromUtf8(kReleaseLine));

    const int mode = m_context.store.read_integer(kSoundMode, -1);
    cb_sound->setCurrentIndex(known_driver(mode) ? mode : -1);
    chb_splashscreen->setChecked(m_context.store.read_boolean(kSplashScreen, true));

    if (cb_sound->currentIndex() >= 0 && !chb_splashscreen->isChecked()) {
        // The dialog is simply never shown; the play action brings up the
        // main window.
        m_skipped = true;
        // Cleared ahead of play(), so that whatever play() sets going already finds it false.
        m_context.splash_pending = false;
        play();
        return;
    }
    centre_whole_window(*this);
    // Needed although the list has a change signal: with no known driver the position stays at -1,
    // no signal comes, and the greyed button would remain hidden.
    update_play_button();
}

bool SplashForm::show_at_start() const {
    return chb_splashscreen->isChecked();
}

void SplashForm::play() {
    const int item = cb_sound->currentIndex();
    if (m_played || item < 0) return;
    // Set before the sound starts, so a failed start counts as played too: the dialog offers no
    // second try, and closeEvent() leaves the request to quit to sound_failed().
    m_played = true;

    const bool sound_on = item != kNoSoundItem;
    m_context.sound.set_enabled(sound_on);
    // Stored before the output is tried; sound_failed() may put -1 in its place.
    m_context.store.write_integer(kSoundMode, item);
    if (sound_on) {
        const auto type = item == kDirectSoundItem ? sound::OutputType::DirectSound
                                                   : sound::OutputType::WindowsMultiMedia;
        const sound::StartUpResult started = m_context.sound.start_up(type);
        if (!started.ok) {
            sound_failed(started.message);
            // Leaves before the main window is shown or the device started, and before the check
            // box is stored.
            return;
        }
        // Sounds taken from the fallback folder are not a failure: the count is noted on standard
        // error and the start goes on.
        if (started.from_fallback > 0) {
            std::cerr << "tamarind: " << started.from_fallback << " of the " << sound::kSlotCount
                      << " sounds are not in "
                      << skin::shown_path(m_context.sound.base_folder() / "Sound")
                      << ": playing the program's own from "
                      << skin::shown_path(m_context.sound.fallback_folder() / "Sound") << '\n';
        }
    }

    const bool show_next_time = chb_splashscreen->isChecked();
    m_context.store.write_boolean(kSplashScreen, show_next_time);
    if (m_context.set_splash_check) m_context.set_splash_check(show_next_time);
    bring_up_device();
    // Hidden last, when the main window is already up. For a dialog that skipped itself this
    // changes nothing on screen.
    hide();
}

void SplashForm::sound_failed(const std::string& why) {
    const sound::SoundEffects& sound = m_context.sound;
    std::string searched = skin::shown_path(sound.base_folder() / "Sound");
    // Without a fallback folder only one place was searched, so only one is named.
    if (!sound.fallback_folder().empty()) {
        searched += " and " + skin::shown_path(sound.fallback_folder() / "Sound");
    }
    std::cerr << "tamarind: " << kSoundFolderMessage << "\ntamarind: " << why
              << " (the sounds were looked for in " << searched << ")\n";
    m_context.messages.show_error(kSoundFolderMessage);
    // The next run asks again, with no driver chosen; but a skin of the
    // user's that lacks sounds says nothing about the program's own, so
    // the choices made for those stay.
    if (sound.fallback_folder().empty()) {
        // Overwrites the item play() has just stored. With -1 there, skips_at_start() is false at
        // the next start, so the dialog comes up again.
        m_context.store.write_integer(kSoundMode, -1);
        m_context.store.write_boolean(kSplashScreen, true);
    }
    if (m_context.request_quit) m_context.request_quit();
}

// The order counts: the window is centred before it is shown, the hook runs before the device's
// first step so that a recording or replay misses nothing, and the clock starts only once the
// device is on. device_changed() then tells the window of the started device.
void SplashForm::bring_up_device() {
    window::MainWindow& main_window = m_context.main_window;
    main_window.centre_on_screen();
    main_window.show();
    if (m_before_device_start) m_before_device_start();
    m_context.device.start();
    main_window.clock().start();
    main_window.device_changed();
    main_window.activateWindow();
}

bool SplashForm::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested first because the cast holds only for key events. Returning true keeps
    // the key from the list or the check box; a key that is passed on and ignored there can come
    // back through keyPressEvent(), where FormKeyDown() declines it again.
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent&>(*event))) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SplashForm::keyPressEvent(QKeyEvent* event) {
    if (!FormKeyDown(*event)) QWidget::keyPressEvent(event);
}

bool SplashForm::FormKeyDown(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Escape) {
        if (m_context.request_quit) m_context.request_quit();
        return true;
    }
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    const std::optional<int> row =
        input::key_index_for_event(event, input::native_key_codes_of_platform());
    // Key indexes count from 1 and the table from 0, so index 1 reads entry 0. A key without an
    // index stops at `row` and never reaches the table.
    const bool one =
        row && input::kKeyTable[static_cast<std::size_t>(*row - 1)].code == kKeyCodeOne;
    // Without a chosen driver, Enter and 1 are not consumed and go on to the focused control.
    if ((enter || one) && btn_play->isEnabled() && cb_sound->currentIndex() >= 0) {
        play();
        return true;
    }
    return false;  // the focused control handles it
}

void SplashForm::closeEvent(QCloseEvent* event) {
    event->accept();
    // After play() a close no longer ends the program, as the main window has taken over or
    // sound_failed() has already asked for the end.
    if (!m_played && m_context.request_quit) m_context.request_quit();
}

void SplashForm::changeEvent(QEvent* event) {
    // Qt sends this event both when the window gains and when it loses activation; only the gain
    // should move the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
    QWidget::changeEvent(event);
}

void SplashForm::FormActivate() {
    cb_sound->setFocus(Qt::ActiveWindowFocusReason);
}

void SplashForm::cb_soundChange() {
    update_play_button();
}

void SplashForm::update_play_button() {
    // An empty text means position -1, as all three items have a caption. The real button is then
    // disabled as well as hidden, which FormKeyDown() checks.
    const bool chosen = !cb_sound->currentText().isEmpty();
    btn_play->setEnabled(chosen);
    btn_play->setVisible(chosen);
    btn_play_disabled->setVisible(!chosen);
}

// Like the other two link handlers, this leaves the driver choice and m_played alone, so the
// dialog can still be played afterwards.
void SplashForm::la_website_2Click() {
    m_documents.open(kWebDocument);
}

void SplashForm::la_email_2Click() {
    m_documents.open(kContactDocument);
}

void SplashForm::btn_donationClick() {
    m_documents.open(kSupportDocument);
}

}  // namespace tamarind::shell
