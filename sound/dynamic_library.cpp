#include "sound/dynamic_library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace tamarind::sound {

// Never closed: a library's threads and handlers may outlive any one user.
#ifdef _WIN32
void* load_library(const char* soname) {
    // Only the program's own folder and the system's: never the current
    // folder or PATH, where any file of that name could stand in.
    return ::LoadLibraryExA(soname, nullptr,
                            LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void* find_symbol(void* library, const char* name) {
    return library ? reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name))
                   : nullptr;
}
#else
void* load_library(const char* soname) {
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

void* find_symbol(void* library, const char* name) {
    return library ? dlsym(library, name) : nullptr;
}
#endif

}  // namespace tamarind::sound
