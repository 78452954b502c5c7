/*
 * Builds, on first use, a table of SDL2 functions looked up by name in the shared library. The
 * table is handed out only when every name was bound, so callers test one pointer and no single
 * field.
 */
#include "sound/sdl_api.h"

#include "sound/dynamic_library.h"

namespace tamarind::sound {

namespace {

#define TAMARIND_BIND(field) bind_symbol(lib, "SDL_" #field, api.field)

// The chain stops at the first name that fails. A field added to SdlApi needs its line here, or it
// stays null in a table reported as complete.
bool bind_all(void* lib, SdlApi& api) {
    return TAMARIND_BIND(GetError) && TAMARIND_BIND(SetHint) && TAMARIND_BIND(ResetHint) &&
           TAMARIND_BIND(SetMainReady) && TAMARIND_BIND(InitSubSystem) &&
           TAMARIND_BIND(QuitSubSystem) && TAMARIND_BIND(WasInit) &&
           TAMARIND_BIND(GetCurrentAudioDriver) && TAMARIND_BIND(OpenAudioDevice) &&
           TAMARIND_BIND(CloseAudioDevice) && TAMARIND_BIND(PauseAudioDevice) &&
           TAMARIND_BIND(LockAudioDevice) && TAMARIND_BIND(UnlockAudioDevice) &&
           TAMARIND_BIND(RWFromConstMem) && TAMARIND_BIND(LoadWAV_RW) && TAMARIND_BIND(FreeWAV) &&
           TAMARIND_BIND(BuildAudioCVT) && TAMARIND_BIND(ConvertAudio) && TAMARIND_BIND(TLSCleanup);
}

#undef TAMARIND_BIND

}  // namespace

const SdlApi* sdl_api() {
    // Initialised once, with other first callers waiting. A failure is kept too: later calls
    // return null without trying again.
    static const SdlApi* const api = []() -> const SdlApi* {
        static SdlApi table{};
#ifdef _WIN32
        constexpr const char* kLibrary = "SDL2.dll";
#else
        constexpr const char* kLibrary = "libSDL2-2.0.so.0";
#endif
        return bind_all(load_library(kLibrary), table) ? &table : nullptr;
    }();
    return api;
}

}  // namespace tamarind::sound
