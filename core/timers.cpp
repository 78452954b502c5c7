#include "core/timers.h"

namespace tamarind::core {

void DeviceTimer::set_interval(int ms) {
    if (ms == m_interval) return;
    m_interval = ms;
    if (m_enabled) restart();
}

void DeviceTimer::set_enabled(bool on) {
    if (on == m_enabled) return;
    m_enabled = on;
    if (m_enabled) restart();
}

void DeviceTimer::restart() {
    m_due = m_set->now() + m_interval;
    ++m_restarts;
}

std::optional<std::int64_t> DeviceTimer::due() const {
    if (!m_enabled || m_interval <= 0) return std::nullopt;
    return m_due;
}

TimerSet::TimerSet() {
    for (DeviceTimer& t : m_timers) t.m_set = this;
}

std::optional<std::int64_t> TimerSet::next_due() const {
    std::optional<std::int64_t> best;
    for (const DeviceTimer& t : m_timers) {
        if (const auto d = t.due(); d && (!best || *d < *best)) best = d;
    }
    return best;
}

std::optional<TimerId> TimerSet::earliest_due_by(std::int64_t until,
                                                 const std::array<bool, kTimerCount>& skip) const {
    std::optional<TimerId> best;
    std::int64_t best_due = until;
    for (std::size_t i = 0; i < kTimerCount; ++i) {
        if (skip[i]) continue;
        const auto d = m_timers[i].due();
        // Strictly earlier wins, so among equal due times the lowest id runs first.
        if (d && *d <= best_due && (!best || *d < best_due)) {
            best = static_cast<TimerId>(i);
            best_due = *d;
        }
    }
    return best;
}

void TimerSet::finish_expiry(TimerId id, std::uint32_t restarts_before) {
    DeviceTimer& t = (*this)[id];
    // A handler that restarted or stopped its own timer has already set
    // what comes next; otherwise the period simply continues.
    if (t.m_enabled && t.m_restarts == restarts_before) t.m_due += t.m_interval;
}

}  // namespace tamarind::core
