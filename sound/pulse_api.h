/*
 * Describes libpulse as a table of function pointers, so that the sound layer calls through the
 * table and needs no link-time dependency on the library. The libpulse header is still needed to
 * compile, for its types, constants and declarations.
 */
#pragma once

// The libpulse functions the sound layer calls, taken from libpulse when
// sound is first switched on.

#include <pulse/pulseaudio.h>

namespace tamarind::sound {

// Member types come from the library's own declarations through decltype, which does not evaluate
// its operand and so leaves no reference for the linker. The member names must stay the libpulse
// names without "pa_", because the binding builds the symbol names from them.
struct PulseApi {
    decltype(&::pa_threaded_mainloop_new) threaded_mainloop_new;
    decltype(&::pa_threaded_mainloop_free) threaded_mainloop_free;
    decltype(&::pa_threaded_mainloop_start) threaded_mainloop_start;
    decltype(&::pa_threaded_mainloop_stop) threaded_mainloop_stop;
    decltype(&::pa_threaded_mainloop_lock) threaded_mainloop_lock;
    decltype(&::pa_threaded_mainloop_unlock) threaded_mainloop_unlock;
    decltype(&::pa_threaded_mainloop_get_api) threaded_mainloop_get_api;
    decltype(&::pa_threaded_mainloop_set_name) threaded_mainloop_set_name;
    decltype(&::pa_context_new) context_new;
    decltype(&::pa_context_set_state_callback) context_set_state_callback;
    decltype(&::pa_context_connect) context_connect;
    decltype(&::pa_context_disconnect) context_disconnect;
    decltype(&::pa_context_unref) context_unref;
    decltype(&::pa_context_get_state) context_get_state;
    decltype(&::pa_context_get_server) context_get_server;
    // The rttime functions take absolute times on the clock that rtclock_now reads, not on the
    // wall clock.
    decltype(&::pa_context_rttime_new) context_rttime_new;
    decltype(&::pa_context_rttime_restart) context_rttime_restart;
    decltype(&::pa_proplist_new) proplist_new;
    decltype(&::pa_proplist_sets) proplist_sets;
    decltype(&::pa_proplist_free) proplist_free;
    decltype(&::pa_stream_new_with_proplist) stream_new_with_proplist;
    decltype(&::pa_stream_set_state_callback) stream_set_state_callback;
    decltype(&::pa_stream_connect_playback) stream_connect_playback;
    decltype(&::pa_stream_disconnect) stream_disconnect;
    decltype(&::pa_stream_unref) stream_unref;
    decltype(&::pa_stream_get_state) stream_get_state;
    decltype(&::pa_stream_get_buffer_attr) stream_get_buffer_attr;
    decltype(&::pa_stream_write) stream_write;
    decltype(&::pa_stream_flush) stream_flush;
    decltype(&::pa_stream_set_buffer_attr) stream_set_buffer_attr;
    // Flushing and changing buffer attributes return an operation that the caller must unref.
    // Cancelling one keeps its callback from running later.
    decltype(&::pa_operation_get_state) operation_get_state;
    decltype(&::pa_operation_unref) operation_unref;
    decltype(&::pa_operation_cancel) operation_cancel;
    decltype(&::pa_usec_to_bytes) usec_to_bytes;
    decltype(&::pa_rtclock_now) rtclock_now;
};

// Loaded on the first call (from any thread); null without libpulse.
const PulseApi* pulse_api();

}  // namespace tamarind::sound
