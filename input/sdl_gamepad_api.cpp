#include "input/sdl_gamepad_api.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace tamarind::input {

namespace {

#ifdef _WIN32
// From the program's folder or the system's, never the working folder.
void* open_sdl() {
    return ::LoadLibraryExA("SDL2.dll", nullptr,
                            LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void* symbol(void* library, const char* name) {
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name));
}
#else
void* open_sdl() {
    return dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
}

void* symbol(void* library, const char* name) {
    return dlsym(library, name);
}
#endif

template <typename Function>
bool bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(symbol(library, name));
    return function != nullptr;
}

#define TAMARIND_BIND(field) bind(lib, "SDL_" #field, api.field)

bool bind_all(void* lib, SdlGamepadApi& api) {
    return TAMARIND_BIND(GetError) && TAMARIND_BIND(SetHint) && TAMARIND_BIND(SetMainReady) &&
           TAMARIND_BIND(InitSubSystem) && TAMARIND_BIND(FlushEvents) &&
           TAMARIND_BIND(NumJoysticks) && TAMARIND_BIND(IsGameController) &&
           TAMARIND_BIND(JoystickGetDeviceInstanceID) && TAMARIND_BIND(JoystickInstanceID) &&
           TAMARIND_BIND(GameControllerUpdate) && TAMARIND_BIND(GameControllerOpen) &&
           TAMARIND_BIND(GameControllerClose) && TAMARIND_BIND(GameControllerGetAttached) &&
           TAMARIND_BIND(GameControllerGetJoystick) && TAMARIND_BIND(GameControllerGetButton) &&
           TAMARIND_BIND(GameControllerGetAxis);
}

#undef TAMARIND_BIND

}  // namespace

const SdlGamepadApi* load_sdl_gamepad() {
    static const SdlGamepadApi* const api = []() -> const SdlGamepadApi* {
        static SdlGamepadApi table{};
        // Never closed: the sound layer may share the library.
        void* lib = open_sdl();
        return lib && bind_all(lib, table) ? &table : nullptr;
    }();
    return api;
}

std::string start_sdl_gamepad(const SdlGamepadApi& api) {
    api.SetMainReady();
    // SDL would otherwise turn SIGINT and SIGTERM into events nobody reads.
    api.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Buttons by their place on the pad, whatever letters they carry.
    api.SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (api.InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return api.GetError();
    return {};
}

}  // namespace tamarind::input
