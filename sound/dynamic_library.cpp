#include "sound/dynamic_library.h"

#include <dlfcn.h>

namespace tamarind::sound {

void* load_library(const char* soname) {
    // Never closed: a library's threads and handlers may outlive any one user.
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

void* find_symbol(void* library, const char* name) {
    return library ? dlsym(library, name) : nullptr;
}

}  // namespace tamarind::sound
