/*
 * Catches the messages libasound would print and keeps the latest one until it is collected.
 * Routing installs a handler through a symbol looked up at run time; the handler formats and
 * stores, and taking the report empties the store. Both sides meet in one mutex-guarded string, so
 * a newer report replaces an older one.
 */
#include "sound/alsa_errors.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "sound/dynamic_library.h"

namespace tamarind::sound {

namespace {

// The form of ALSA's error handler (snd_lib_error_handler_t) and of the
// function that sets it.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                              const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

struct LastReport {
    std::mutex mutex;
    std::string text;
};

LastReport& last_report() {
    static LastReport report;
    return report;
}

void keep_report(const char* /*file*/, int /*line*/, const char* /*function*/, int error,
                 const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string report = text;
    // ALSA passes negative errno values while strerror wants positive ones: -2 adds ": No such
    // file or directory", 0 adds nothing.
    if (error != 0) report += std::string(": ") + std::strerror(error < 0 ? -error : error);
    LastReport& last = last_report();
    const std::lock_guard lock(last.mutex);
    last.text = std::move(report);
}

}  // namespace

void route_alsa_errors() {
#ifndef _WIN32
    // The static's initializer runs once even when several threads call, and a failed attempt is
    // not repeated.
    static const bool routed = [] {
        SetErrorHandler set = nullptr;
        if (!bind_symbol(load_library("libasound.so.2"), "snd_lib_error_set_handler", set))
            return false;
        return set(&keep_report) == 0;
    }();
    (void)routed;
#endif
}

std::string take_alsa_error() {
    LastReport& last = last_report();
    const std::lock_guard lock(last.mutex);
    return std::exchange(last.text, {});
}

}  // namespace tamarind::sound
