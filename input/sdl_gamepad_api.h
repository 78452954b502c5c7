#pragma once

// The SDL2 functions the game controller input calls, from libSDL2 loaded
// at run time: only SDL's headers are used at build time.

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

// Loads libSDL2; null when it is not installed. Safe on any thread.
const SdlGamepadApi* load_sdl_gamepad();

// Starts SDL's game controller subsystem; the error when it does not start.
// Call it once, before anything else in the process has started an SDL
// subsystem or can start one: SDL's start and its hints are not safe
// against a second thread doing the same.
std::string start_sdl_gamepad(const SdlGamepadApi& api);

}  // namespace tamarind::input
