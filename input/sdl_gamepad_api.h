#pragma once

// The SDL2 functions the game controller input calls. libSDL2 is loaded and
// its controller support started on a thread of its own while the program
// starts, so that neither costs the start anything; only SDL's headers are
// used at build time.

#include <SDL.h>

#include <string>

namespace tamarind::input {

struct SdlGamepadApi {
    decltype(&::SDL_GetError) GetError;
    decltype(&::SDL_SetHint) SetHint;
    decltype(&::SDL_SetMainReady) SetMainReady;
    decltype(&::SDL_InitSubSystem) InitSubSystem;
    decltype(&::SDL_FlushEvents) FlushEvents;
    decltype(&::SDL_NumJoysticks) NumJoysticks;
    decltype(&::SDL_IsGameController) IsGameController;
    decltype(&::SDL_JoystickGetDeviceInstanceID) JoystickGetDeviceInstanceID;
    decltype(&::SDL_JoystickInstanceID) JoystickInstanceID;
    decltype(&::SDL_GameControllerUpdate) GameControllerUpdate;
    decltype(&::SDL_GameControllerOpen) GameControllerOpen;
    decltype(&::SDL_GameControllerClose) GameControllerClose;
    decltype(&::SDL_GameControllerGetAttached) GameControllerGetAttached;
    decltype(&::SDL_GameControllerGetJoystick) GameControllerGetJoystick;
    decltype(&::SDL_GameControllerGetButton) GameControllerGetButton;
    decltype(&::SDL_GameControllerGetAxis) GameControllerGetAxis;
};

struct SdlGamepadStart {
    const SdlGamepadApi* api = nullptr;  // null: no controllers in this run
    std::string error;                   // then why, when SDL2 is installed
};

// Loads libSDL2 and starts its game controller subsystem. Call once, before
// anything else in the process starts an SDL subsystem: SDL's start and
// its hints are not safe against a second thread doing the same.
SdlGamepadStart start_sdl_gamepad();

}  // namespace tamarind::input
