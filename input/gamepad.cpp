#include "input/gamepad.h"

#include <QtGlobal>

#include <algorithm>

#include "input/folder_watch.h"

namespace tamarind::input {

namespace {

using core::Button;

struct PadButton {
    SDL_GameControllerButton button;
    Button device;
};

// By place on the pad: A is the lowest face button, B the right one.
constexpr std::array<PadButton, 6> kPadButtons{{
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Button::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Button::Right},
    {SDL_CONTROLLER_BUTTON_A, Button::GameA},
    {SDL_CONTROLLER_BUTTON_B, Button::GameB},
    {SDL_CONTROLLER_BUTTON_X, Button::Time},
    {SDL_CONTROLLER_BUTTON_Y, Button::Time},
}};

// The stick presses past half its travel and lets go under a quarter, so
// that a stick held near the threshold does not chatter.
constexpr int kStickPress = 16384;
constexpr int kStickRelease = 8192;

constexpr std::array<Button, 5> kAllButtons{Button::GameA, Button::GameB, Button::Time,
                                            Button::Left, Button::Right};

std::size_t slot(Button b) {
    return static_cast<std::size_t>(b);
}

}  // namespace

Gamepad::Gamepad(Press press, std::function<bool()> accepting, std::filesystem::path devices,
                 GamepadTiming timing)
    : m_press(std::move(press)),
      m_accepting(std::move(accepting)),
      m_devices(std::move(devices)),
      m_timing(timing) {
    m_timer.setInterval(m_timing.poll);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
}

Gamepad::~Gamepad() {
    if (m_loading.valid()) m_loading.wait();
    // SDL itself stays up to the end: the sound layer's thread may be in it.
    for (const Pad& pad : m_pads) m_api->GameControllerClose(pad.controller);
}

void Gamepad::load_in_background() {
    if (m_started || m_loading.valid()) return;
    m_loading = std::async(std::launch::async, [this] {
        const SdlGamepadApi* api = load_sdl_gamepad();
        // Dropped unseen when the gamepad is gone by then.
        QMetaObject::invokeMethod(
            &m_timer, [this] { start(); }, Qt::QueuedConnection);
        return api;
    });
}

void Gamepad::start() {
    if (m_started) return;
    m_started = true;
    const SdlGamepadApi* api = m_loading.valid() ? m_loading.get() : load_sdl_gamepad();
    if (!api) return;
    if (const std::string error = start_sdl_gamepad(*api); !error.empty()) {
        qWarning("tamarind: no game controllers: %s", error.c_str());
        return;
    }
    m_api = api;
    m_watch = std::make_unique<FolderWatch>(m_devices, [this] { devices_changed(); });
    poll();
}

void Gamepad::devices_changed() {
    m_settle_until = std::chrono::steady_clock::now() + m_timing.settle;
    poll();
}

void Gamepad::poll() {
    if (!m_api) return;
    m_api->GameControllerUpdate();
    // The controllers are read by their state; nothing in the program reads
    // SDL's event queue, which would otherwise only grow.
    m_api->FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    std::erase_if(m_pads, [this](const Pad& pad) {
        if (m_api->GameControllerGetAttached(pad.controller)) return false;
        m_api->GameControllerClose(pad.controller);
        return true;
    });
    open_new_pads();

    Held wanted{};
    for (Pad& pad : m_pads) {
        const Held held = read(pad);
        for (std::size_t i = 0; i < wanted.size(); ++i) wanted[i] = wanted[i] || held[i];
    }
    send(wanted);

    const bool settling = std::chrono::steady_clock::now() < m_settle_until;
    if (m_pads.empty() && !settling) {
        m_timer.stop();
    } else if (!m_timer.isActive()) {
        m_timer.start();
    }
}

void Gamepad::open_new_pads() {
    const int count = m_api->NumJoysticks();
    for (int i = 0; i < count; ++i) {
        // Asking SDL whether a joystick is a controller takes far longer
        // than the rest of a reading: each joystick is asked once.
        const SDL_JoystickID id = m_api->JoystickGetDeviceInstanceID(i);
        const bool known = std::any_of(m_pads.begin(), m_pads.end(),
                                       [id](const Pad& pad) { return pad.id == id; });
        if (known || std::find(m_other_joysticks.begin(), m_other_joysticks.end(), id) !=
                         m_other_joysticks.end()) {
            continue;
        }
        if (!m_api->IsGameController(i)) {
            m_other_joysticks.push_back(id);
        } else if (SDL_GameController* controller = m_api->GameControllerOpen(i)) {
            m_pads.push_back(Pad{controller, id});
        }
    }
}

Gamepad::Held Gamepad::read(Pad& pad) const {
    Held held{};
    for (const PadButton& b : kPadButtons) {
        if (m_api->GameControllerGetButton(pad.controller, b.button)) held[slot(b.device)] = true;
    }
    const int x = m_api->GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX);
    pad.stick_left = x <= -(pad.stick_left ? kStickRelease : kStickPress);
    pad.stick_right = x >= (pad.stick_right ? kStickRelease : kStickPress);
    held[slot(Button::Left)] = held[slot(Button::Left)] || pad.stick_left;
    held[slot(Button::Right)] = held[slot(Button::Right)] || pad.stick_right;
    return held;
}

void Gamepad::send(const Held& wanted) {
    // Let go first, so that a rocked D-pad releases one side before the
    // other goes down.
    for (Button b : kAllButtons) {
        if (!wanted[slot(b)] && m_sent[slot(b)]) {
            m_sent[slot(b)] = false;
            m_press(b, false);
        }
    }
    for (Button b : kAllButtons) {
        if (wanted[slot(b)] && !m_sent[slot(b)] && m_accepting()) {
            m_sent[slot(b)] = true;
            m_press(b, true);
        }
    }
}

}  // namespace tamarind::input
