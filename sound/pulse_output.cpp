/*
 * Plays effects on a sound server through a connection that stays up and a stream that comes and
 * goes. play() puts the effect in a one-place queue and then moves on whichever step is missing:
 * connecting, opening the stream or delivering. The state callbacks take up the same chain when
 * the server answers, ending in deliver(), which flushes, writes the effect and sets the timer
 * that later drops the stream. The caller's thread and the loop's thread share this state under
 * the main loop's lock. If the first connection fails, effects go to the fallback output instead.
 */
#include "sound/pulse_output.h"

#include "sound/pulse_api.h"

namespace tamarind::sound {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kLateEffect{1};

Clock::duration length_of(const Pcm& pcm) {
    // Divides in floating point to keep fractions of a second: 22050 frames at 44100 Hz give 0.5
    // s.
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(pcm.frames()) / pcm.format.frequency));
}

pa_sample_spec sample_spec(PcmFormat format) {
    // Signed 16-bit in native byte order matches the int16_t samples as they lie in memory, so
    // they can be written unconverted.
    return {PA_SAMPLE_S16NE, static_cast<std::uint32_t>(format.frequency),
            static_cast<std::uint8_t>(format.channels)};
}

pa_usec_t usec(Clock::duration d) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(d).count();
    // pa_usec_t is unsigned, so a negative duration would wrap to a huge one; it becomes 0
    // instead.
    return us > 0 ? static_cast<pa_usec_t>(us) : 0;
}

}  // namespace

// The main loop's lock, which also serialises this object's state with the
// loop's callbacks.
class PulseOutput::Lock {
public:
    // For threads other than the loop's own. Callbacks already run with this lock held, and
    // libpulse forbids taking it there, so the callbacks and the private helpers they share with
    // play() must not create a Lock.
    explicit Lock(const PulseOutput& output) : m_output(output) {
        m_output.m_pa.threaded_mainloop_lock(m_output.m_loop);
    }
    ~Lock() { m_output.m_pa.threaded_mainloop_unlock(m_output.m_loop); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    const PulseOutput& m_output;
};

std::unique_ptr<PulseOutput> PulseOutput::connect(PcmFormat format, std::chrono::milliseconds quiet,
                                                  PlaybackLog& log, Output& fallback) {
    const PulseApi* pa = pulse_api();
    if (!pa) return nullptr;
    std::unique_ptr<PulseOutput> output(new PulseOutput(*pa, format, quiet, log, fallback));
    output->m_loop = pa->threaded_mainloop_new();
    if (!output->m_loop) return nullptr;
    pa->threaded_mainloop_set_name(output->m_loop, "tamarind-sound");
    // Returning early destroys the half-built object, whose destructor frees the loop.
    if (pa->threaded_mainloop_start(output->m_loop) < 0) return nullptr;
    {
        // The loop's thread is running by now, so the context may be touched only under the lock.
        Lock lock(*output);
        output->connect_context();
    }
    return output;
}

PulseOutput::PulseOutput(const PulseApi& pa, PcmFormat format, std::chrono::milliseconds quiet,
                         PlaybackLog& log, Output& fallback)
    : m_pa(pa), m_format(format), m_quiet(quiet), m_log(log), m_fallback(fallback) {}

PulseOutput::~PulseOutput() {
    if (!m_loop) return;
    {
        // The lock covers the context's release but must be given up before the stop below, which
        // waits for the loop's thread and would deadlock if that thread could not get the lock.
        Lock lock(*this);
        drop_context();
    }
    m_pa.threaded_mainloop_stop(m_loop);
    m_pa.threaded_mainloop_free(m_loop);
}

void PulseOutput::play(Effect effect) {
    Lock lock(*this);
    if (m_failed) {
        m_fallback.play(std::move(effect));
        return;
    }
    const bool silence = !effect || effect->samples.empty();
    if (silence && !m_stream) {  // nothing sounds, nothing to cut off
        m_pending.reset();
        m_has_pending = false;
        return;
    }
    // The newest request replaces one still waiting, so several plays during a slow connection
    // leave just the last. A silence is queued the same way, as a null or empty effect with
    // m_has_pending set.
    m_pending = std::move(effect);
    m_has_pending = true;
    m_pending_since = Clock::now();
    if (!m_context || !PA_CONTEXT_IS_GOOD(m_pa.context_get_state(m_context))) {
        connect_context();  // the server went away: try again
        return;
    }
    if (m_pa.context_get_state(m_context) != PA_CONTEXT_READY) return;  // when ready
    // on_stream_state ignores failures, so a broken stream is noticed here and replaced.
    if (m_stream && !PA_STREAM_IS_GOOD(m_pa.stream_get_state(m_stream))) drop_stream();
    if (!m_stream) {
        open_stream();  // delivers when ready
        return;
    }
    deliver();
}

void PulseOutput::connect_context() {
    drop_context();
    m_context = m_pa.context_new(m_pa.threaded_mainloop_get_api(m_loop), "Tamarind");
    if (!m_context) {
        m_error = "cannot make a sound server connection";
        m_failed = !m_ever_ready;
        return;
    }
    // Set before connecting, so that no state change is missed.
    m_pa.context_set_state_callback(m_context, &PulseOutput::on_context_state, this);
    // Never start a server of our own: where none runs, SDL plays.
    if (m_pa.context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        on_context_state(m_context, this);
}

void PulseOutput::on_context_state(pa_context* context, void* user) {
    auto& self = *static_cast<PulseOutput*>(user);
    const pa_context_state_t state = self.m_pa.context_get_state(context);
    if (state == PA_CONTEXT_READY) {
        self.m_ever_ready = true;
        self.m_error.clear();
        if (self.m_has_pending && !self.m_stream) self.open_stream();
        return;
    }
    if (PA_CONTEXT_IS_GOOD(state)) return;
    // Lost or never made. The context is released by the next play or
    // the destructor, not inside its own callback.
    self.drop_stream();
    // A connection that worked once is never given up for the fallback: m_failed stays false and
    // the next play connects again.
    if (self.m_ever_ready) {
        self.m_error = "the connection to the sound server was lost";
        return;
    }
    self.m_error = "no sound server answers";
    self.m_failed = true;
    if (self.m_has_pending) {
        self.m_has_pending = false;
        self.m_fallback.play(std::move(self.m_pending));
    }
}

void PulseOutput::drop_context() {
    drop_stream();
    // The timer and the stream belong to the context, so both go before it does.
    if (m_quiet_timer) {
        m_pa.threaded_mainloop_get_api(m_loop)->time_free(m_quiet_timer);
        m_quiet_timer = nullptr;
    }
    if (!m_context) return;
    // Detached first, so that disconnecting does not call on_context_state and have it report a
    // lost connection.
    m_pa.context_set_state_callback(m_context, nullptr, nullptr);
    m_pa.context_disconnect(m_context);
    m_pa.context_unref(m_context);
    m_context = nullptr;
}

void PulseOutput::open_stream() {
    const pa_sample_spec spec = sample_spec(m_format);
    pa_proplist* properties = m_pa.proplist_new();
    m_pa.proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    m_stream = m_pa.stream_new_with_proplist(m_context, "Effects", &spec, nullptr, properties);
    m_pa.proplist_free(properties);
    if (!m_stream) {
        m_error = "cannot make a playback stream";
        return;
    }
    m_pa.stream_set_state_callback(m_stream, &PulseOutput::on_stream_state, this);
    const pa_buffer_attr attr = buffer_attr(kStreamStartLength);
    if (m_pa.stream_connect_playback(m_stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr,
                                     nullptr) < 0) {
        m_error = "cannot connect a playback stream";
        drop_stream();
    }
}

pa_buffer_attr PulseOutput::buffer_attr(std::chrono::milliseconds target) const {
    const pa_sample_spec spec = sample_spec(m_format);
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    // For 44100 Hz mono, 30 ms is 1323 frames or 2646 bytes, and 60 ms is 5292 bytes. The fields
    // set to -1 leave the choice to the server.
    attr.tlength = static_cast<std::uint32_t>(m_pa.usec_to_bytes(usec(target), &spec));
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    return attr;
}

void PulseOutput::on_stream_state(pa_stream* stream, void* user) {
    auto& self = *static_cast<PulseOutput*>(user);
    if (self.m_pa.stream_get_state(stream) != PA_STREAM_READY) return;
    const pa_buffer_attr* attr = self.m_pa.stream_get_buffer_attr(stream);
    const int frame_bytes = static_cast<int>(sizeof(std::int16_t)) * self.m_format.channels;
    const char* server = self.m_pa.context_get_server(self.m_context);
    self.m_device_info = DeviceInfo{std::string("pulse ") + (server ? server : ""), self.m_format,
                                    attr ? static_cast<int>(attr->tlength) / frame_bytes : 0};
    self.m_prebuf = attr ? attr->prebuf : 0;
    self.m_tlength = attr ? attr->tlength : 0;
    // Sized for the longest tail deliver() can ask for, so it must be filled before the call
    // below.
    self.m_silence.assign(self.m_prebuf + self.m_tlength, 0);
    self.deliver();
}

void PulseOutput::on_flushed(pa_stream*, int, void* user) {
    auto& self = *static_cast<PulseOutput*>(user);
    // Clearing m_flush lets deliver() go ahead again, and calling it at once sends whatever was
    // queued while the flush was under way.
    if (self.m_flush) self.m_pa.operation_unref(self.m_flush);
    self.m_flush = nullptr;
    self.deliver();
}

void PulseOutput::deliver() {
    // Callers need not check the state first: without a request or a ready stream this does
    // nothing, and the request stays queued.
    if (!m_has_pending || !m_stream || m_pa.stream_get_state(m_stream) != PA_STREAM_READY) return;
    // One cut-off at a time: a server that stops answering then holds one
    // effect of ours, not one for every play.
    if (m_flush) return;
    const Effect effect = std::move(m_pending);
    m_has_pending = false;
    // An effect that could not start for so long (a server that hung, or
    // came back) is better lost than heard late.
    if (Clock::now() - m_pending_since > kLateEffect) return;

    // Runs for a silence too, which then writes nothing and just restarts the quiet time.
    m_flush = m_pa.stream_flush(m_stream, &PulseOutput::on_flushed, this);
    const auto now = Clock::now();
    m_sounding_until = now;
    if (effect && !effect->samples.empty()) {
        const std::size_t bytes = effect->samples.size() * sizeof(std::int16_t);
        // With no free callback libpulse copies the data, so the effect may be released when this
        // method returns.
        m_pa.stream_write(m_stream, effect->samples.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE);
        // Then silence: up to the pre-buffer, which the stream needs before
        // it starts, and one target length more, which carries the effect's
        // last samples through the server's resampler before the stream
        // runs dry (PipeWire otherwise loses the last milliseconds).
        const std::size_t tail = (bytes < m_prebuf ? m_prebuf - bytes : 0) + m_tlength;
        // With a 2000-byte pre-buffer and a 2646-byte target, a 1500-byte effect is followed by
        // 500 + 2646 = 3146 bytes, and a 3000-byte one by 2646.
        if (tail) m_pa.stream_write(m_stream, m_silence.data(), tail, nullptr, 0, PA_SEEK_RELATIVE);
        m_log.note_start();
        m_sounding_until = now + length_of(*effect);
        // Done once per stream; drop_stream() clears the flag so that the next stream starts short
        // again.
        if (!m_settled) {
            m_settled = true;
            const pa_buffer_attr settled = buffer_attr(kStreamTargetLength);
            if (pa_operation* op =
                    m_pa.stream_set_buffer_attr(m_stream, &settled, nullptr, nullptr))
                m_pa.operation_unref(op);
        }
    }
    // The server clock and the steady clock are not comparable, so only a difference is carried
    // over. A 0.5 s effect with 2 s of quiet sets the timer 2.5 s ahead, and a later delivery
    // moves the same timer.
    const pa_usec_t quiet_at = m_pa.rtclock_now() + usec(m_sounding_until - now) + usec(m_quiet);
    if (m_quiet_timer)
        m_pa.context_rttime_restart(m_context, m_quiet_timer, quiet_at);
    else
        m_quiet_timer = m_pa.context_rttime_new(m_context, quiet_at, &PulseOutput::on_quiet, this);
}

void PulseOutput::on_quiet(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* user) {
    auto& self = *static_cast<PulseOutput*>(user);
    // A request may be waiting for a flush to finish. The stream then stays, and the delivery that
    // follows sets the timer again.
    if (!self.m_has_pending) self.drop_stream();
}

void PulseOutput::drop_stream() {
    // A cancelled flush no longer calls on_flushed, which would otherwise run for a stream already
    // gone.
    if (m_flush) {
        m_pa.operation_cancel(m_flush);
        m_pa.operation_unref(m_flush);
        m_flush = nullptr;
    }
    m_device_info.reset();
    m_settled = false;
    if (!m_stream) return;
    m_pa.stream_set_state_callback(m_stream, nullptr, nullptr);
    m_pa.stream_disconnect(m_stream);
    m_pa.stream_unref(m_stream);
    m_stream = nullptr;
}

std::optional<DeviceInfo> PulseOutput::device() const {
    Lock lock(*this);
    return m_device_info;
}

std::string PulseOutput::error() const {
    Lock lock(*this);
    return m_error;
}

bool PulseOutput::playing() const {
    Lock lock(*this);
    // A queued effect already counts as playing, while a queued silence counts as not playing even
    // before it is delivered.
    if (m_has_pending) return m_pending && !m_pending->samples.empty();
    // Worked out from the effect's length and the time it was written, not asked of the server.
    return Clock::now() < m_sounding_until;
}

bool PulseOutput::available() const {
    Lock lock(*this);
    return !m_failed;
}

}  // namespace tamarind::sound
