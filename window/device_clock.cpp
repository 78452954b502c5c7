#include "window/device_clock.h"

#include <algorithm>
#include <utility>

#include "window/device_listener.h"

namespace tamarind::window {

DeviceClock::DeviceClock(core::Device& device, std::function<void()> after_expiries,
                         QObject* parent)
    : QObject(parent), m_device(device), m_after_expiries(std::move(after_expiries)) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &DeviceClock::on_timeout);
}

void DeviceClock::start() {
    m_origin = Clock::now() - std::chrono::milliseconds(m_device.now());
    m_running = true;
    reschedule();
}

std::int64_t DeviceClock::virtual_now() const {
    if (!m_running) return m_device.now();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_origin);
    return std::max<std::int64_t>(elapsed.count(), m_device.now());
}

void DeviceClock::catch_up() {
    if (!m_running) return;
    advance_to(virtual_now());
}

void DeviceClock::hold_at(std::int64_t at, std::function<void()> reached) {
    m_hold = Hold{at, std::move(reached)};
    reschedule();
}

void DeviceClock::advance_to(std::int64_t until) {
    if (m_hold) until = std::min(until, m_hold->at);
    const auto due = m_device.next_due();
    const bool stalled = !m_hold && due && until - *due > kStallThreshold;
    if (m_listener) m_listener->before_time(until, stalled);
    const std::uint64_t expiries = stalled ? m_device.resume_at(until) : m_device.advance_to(until);
    if (m_listener) m_listener->after_step();
    if (expiries > 0 && m_after_expiries) m_after_expiries();
}

void DeviceClock::reschedule() {
    if (!m_running) return;
    std::optional<std::int64_t> due = m_device.next_due();
    if (m_hold) due = std::min(due.value_or(m_hold->at), m_hold->at);
    if (!due) {
        m_timer.stop();
        return;
    }
    m_aimed_at = *due;
    const auto wake = m_origin + std::chrono::milliseconds(*due);
    // To the nearest millisecond: the platform timer counts whole ones, and
    // rounding keeps the error within half of one either way.
    const auto wait = std::chrono::round<std::chrono::milliseconds>(wake - Clock::now());
    m_timer.start(static_cast<int>(std::clamp<std::int64_t>(wait.count(), 0, 1'000'000'000)));
}

void DeviceClock::on_timeout() {
    if (m_probe) {
        const std::chrono::duration<double, std::milli> late =
            Clock::now() - (m_origin + std::chrono::milliseconds(m_aimed_at));
        m_probe(m_aimed_at, late.count());
    }
    // Woken for m_aimed_at: that expiry is due now, even when rounding woke
    // us a fraction of a millisecond before it.
    advance_to(std::max(virtual_now(), m_aimed_at));
    if (m_hold && m_device.now() >= m_hold->at && m_hold->reached) {
        // The hold stays while `reached` runs, so that what it does happens
        // at the held time; it ends there unless `reached` held again.
        const std::int64_t at = m_hold->at;
        const std::function<void()> reached = std::exchange(m_hold->reached, nullptr);
        reached();
        if (m_hold && m_hold->at == at && !m_hold->reached) m_hold.reset();
    }
    reschedule();
}

}  // namespace tamarind::window
