/*
 * Fills a table of libpulse functions at run time and hands out one shared pointer to it. The
 * first call to pulse_api() loads the library and binds the symbols one after another. The
 * outcome, table or null, is kept for the rest of the process, so a failed load is not tried
 * again.
 */
#include "sound/pulse_api.h"

#include "sound/dynamic_library.h"

namespace tamarind::sound {

namespace {

// The field name serves twice: context_new looks up "pa_context_new" and stores it in
// api.context_new. A field added to the table needs its entry below, or it stays null.
#define TAMARIND_BIND(field) bind_symbol(lib, "pa_" #field, api.field)

// Stops at the first symbol that fails to bind. The table may then be half filled, but the caller
// returns null instead of it.
bool bind_all(void* lib, PulseApi& api) {
    return TAMARIND_BIND(threaded_mainloop_new) && TAMARIND_BIND(threaded_mainloop_free) &&
           TAMARIND_BIND(threaded_mainloop_start) && TAMARIND_BIND(threaded_mainloop_stop) &&
           TAMARIND_BIND(threaded_mainloop_lock) && TAMARIND_BIND(threaded_mainloop_unlock) &&
           TAMARIND_BIND(threaded_mainloop_get_api) && TAMARIND_BIND(threaded_mainloop_set_name) &&
           TAMARIND_BIND(context_new) && TAMARIND_BIND(context_set_state_callback) &&
           TAMARIND_BIND(context_connect) && TAMARIND_BIND(context_disconnect) &&
           TAMARIND_BIND(context_unref) && TAMARIND_BIND(context_get_state) &&
           TAMARIND_BIND(context_get_server) && TAMARIND_BIND(context_rttime_new) &&
           TAMARIND_BIND(context_rttime_restart) && TAMARIND_BIND(proplist_new) &&
           TAMARIND_BIND(proplist_sets) && TAMARIND_BIND(proplist_free) &&
           TAMARIND_BIND(stream_new_with_proplist) && TAMARIND_BIND(stream_set_state_callback) &&
           TAMARIND_BIND(stream_connect_playback) && TAMARIND_BIND(stream_disconnect) &&
           TAMARIND_BIND(stream_unref) && TAMARIND_BIND(stream_get_state) &&
           TAMARIND_BIND(stream_get_buffer_attr) && TAMARIND_BIND(stream_write) &&
           TAMARIND_BIND(stream_flush) && TAMARIND_BIND(stream_set_buffer_attr) &&
           TAMARIND_BIND(operation_get_state) && TAMARIND_BIND(operation_unref) &&
           TAMARIND_BIND(operation_cancel) && TAMARIND_BIND(usec_to_bytes) &&
           TAMARIND_BIND(rtclock_now);
}

#undef TAMARIND_BIND

}  // namespace

const PulseApi* pulse_api() {
    // Initialising a static local is thread-safe, so simultaneous first callers wait for a single
    // load.
    static const PulseApi* const api = []() -> const PulseApi* {
        static PulseApi table{};
        return bind_all(load_library("libpulse.so.0"), table) ? &table : nullptr;
    }();
    return api;
}

}  // namespace tamarind::sound
