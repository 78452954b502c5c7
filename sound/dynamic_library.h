#pragma once

// Shared libraries the sound layer loads only when sound is switched on,
// so that a run without sound, and every start before the play action,
// pays nothing for them.

namespace tamarind::sound {

// The library of that name, loaded once and kept for the rest of the run;
// null when it is not installed.
void* load_library(const char* soname);

void* find_symbol(void* library, const char* name);

// Points `function` at the symbol `name` of `library`; false when missing.
template <typename Function>
bool bind_symbol(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(find_symbol(library, name));
    return function != nullptr;
}

}  // namespace tamarind::sound
