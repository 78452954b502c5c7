#pragma once

// Game controllers driving the device: the D-pad or the left stick LEFT and
// RIGHT, the face buttons GAME A, GAME B and TIME, on SDL2's game controller
// support. With no controller connected the program is not woken for them:
// a watch on the device folder notices one being plugged in, and only then,
// and while one is connected, are the controllers looked at on a short
// timer. A controller unplugged lets go of what it held. SDL is loaded when
// asked, not with the object.

#include <QTimer>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "core/device.h"
#include "input/sdl_gamepad_api.h"

namespace tamarind::input {

class FolderWatch;

struct GamepadTiming {
    // How often the controllers are read while one is connected.
    std::chrono::milliseconds poll{16};
    // How long they are looked for after a change in the device folder: a
    // new device is announced to SDL a little after its node appears.
    std::chrono::milliseconds settle{3000};
};

class Gamepad final {
public:
    // A device button pressed (down) or let go.
    using Press = std::function<void(core::Button, bool down)>;

    // Loads nothing yet. While `accepting` says no, a button pressed on a
    // controller presses nothing (one already down is still let go).
    // `devices` is the folder where controllers appear.
    Gamepad(Press press, std::function<bool()> accepting,
            std::filesystem::path devices = "/dev/input", GamepadTiming timing = {});
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Loads SDL on a thread of its own and then runs start() on this one:
    // libSDL2 and the libraries it brings cost the start nothing.
    void load_in_background();

    // Starts SDL's controllers (loading SDL first, or waiting for the
    // background load), takes the controllers already connected and starts
    // watching for more; once. SDL's start is not safe against a second
    // thread's: run it before anything else in the program can start SDL.
    void start();

    std::size_t connected() const { return m_pads.size(); }
    bool polling() const { return m_timer.isActive(); }

private:
    struct Pad {
        SDL_GameController* controller;
        SDL_JoystickID id;
        bool stick_left = false;  // the left stick's last direction
        bool stick_right = false;
    };
    using Held = std::array<bool, 5>;  // by core::Button

    void devices_changed();
    // Reads the controllers once: opens new ones, drops those unplugged,
    // and presses or lets go of what changed.
    void poll();
    void open_new_pads();
    Held read(Pad& pad) const;
    void send(const Held& wanted);

    Press m_press;
    std::function<bool()> m_accepting;
    const std::filesystem::path m_devices;
    const GamepadTiming m_timing;
    std::future<const SdlGamepadApi*> m_loading;
    bool m_started = false;
    const SdlGamepadApi* m_api = nullptr;
    std::unique_ptr<FolderWatch> m_watch;
    QTimer m_timer;
    std::chrono::steady_clock::time_point m_settle_until;
    std::vector<Pad> m_pads;
    std::vector<SDL_JoystickID> m_other_joysticks;  // seen, and no controllers
    Held m_sent{};                                  // what the device was told is down
};

}  // namespace tamarind::input
