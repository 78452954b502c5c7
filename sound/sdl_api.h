#pragma once

// The SDL2 functions the sound layer calls, taken from libSDL2 when first
// needed: for decoding a WAV file that is not already in the effect
// channel's format, and for playing through SDL's audio drivers.

#include <SDL.h>

namespace tamarind::sound {

struct SdlApi {
    decltype(&::SDL_GetError) GetError;
    decltype(&::SDL_SetHint) SetHint;
    decltype(&::SDL_ResetHint) ResetHint;
    decltype(&::SDL_SetMainReady) SetMainReady;
    decltype(&::SDL_InitSubSystem) InitSubSystem;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem;
    decltype(&::SDL_WasInit) WasInit;
    decltype(&::SDL_GetCurrentAudioDriver) GetCurrentAudioDriver;
    decltype(&::SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&::SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&::SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&::SDL_LockAudioDevice) LockAudioDevice;
    decltype(&::SDL_UnlockAudioDevice) UnlockAudioDevice;
    decltype(&::SDL_RWFromConstMem) RWFromConstMem;
    decltype(&::SDL_LoadWAV_RW) LoadWAV_RW;
    decltype(&::SDL_FreeWAV) FreeWAV;
    decltype(&::SDL_BuildAudioCVT) BuildAudioCVT;
    decltype(&::SDL_ConvertAudio) ConvertAudio;
    decltype(&::SDL_TLSCleanup) TLSCleanup;
};

// Loaded on the first call (from any thread); null without libSDL2.
const SdlApi* sdl_api();

}  // namespace tamarind::sound
