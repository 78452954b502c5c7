#pragma once

// Drives the device's virtual clock from real time with one precise timer
// set to the next due expiry. Virtual millisecond t is real time origin + t
// on the steady clock, so a periodic device timer's k-th expiry is aimed at
// exactly s + k*i and late wake-ups never accumulate. Nothing polls: with no
// device timer running, no platform timer runs either.
//
// After a stall (the process stopped, a debugger, a machine swapping) that
// leaves the next expiry more than kStallThreshold behind, the missed time
// is not played through at once: each running timer expires once and goes
// on from now, as the platform timers of the original device do.

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/device.h"

namespace tamarind::window {

class DeviceListener;

// Far beyond a late wake-up (under 2 ms here) and the longest the program
// itself keeps the loop busy (a fullscreen layout pass, some 50 ms), and
// short enough that a catch-up runs at most four game steps at once
// (the fastest level steps every 320 ms).
inline constexpr std::int64_t kStallThreshold = 1000;

class DeviceClock final : public QObject {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;

    // `after_expiries` runs after every batch of expiries (the window
    // repaints what they changed).
    DeviceClock(core::Device& device, std::function<void()> after_expiries,
                QObject* parent = nullptr);

    // Binds the device's present virtual time to now and starts following it.
    void start();
    bool running() const { return m_running; }

    // Brings the device up to now (running what fell due) before a button
    // event, so that timers the event starts count from the real moment.
    void catch_up();
    // Aims the platform timer at the device's next due expiry; call after
    // anything that may have started or stopped a device timer.
    void reschedule();

    // The virtual time that corresponds to now.
    std::int64_t virtual_now() const;

    // Keeps the device from passing virtual time `at`: once it gets there,
    // `reached` runs (and may hold again). While held, a stall is played
    // through rather than skipped, so that what a replay does at `at`
    // meets the device exactly as it was recorded.
    void hold_at(std::int64_t at, std::function<void()> reached);

    // Told of every move of the device's time; null for none.
    void set_listener(DeviceListener* listener) { m_listener = listener; }

    // For measurements: called at each wake-up with the due time it was set
    // for and how late it came, in milliseconds (negative: early).
    using Probe = std::function<void(std::int64_t due, double late_ms)>;
    void set_probe(Probe probe) { m_probe = std::move(probe); }

private:
    void on_timeout();
    // Runs what fell due by `until`; after a stall, each timer once.
    void advance_to(std::int64_t until);

    core::Device& m_device;
    std::function<void()> m_after_expiries;
    QTimer m_timer;
    Clock::time_point m_origin;
    std::int64_t m_aimed_at = 0;
    bool m_running = false;
    Probe m_probe;
    struct Hold {
        std::int64_t at;
        std::function<void()> reached;
    };
    std::optional<Hold> m_hold;
    DeviceListener* m_listener = nullptr;
};

}  // namespace tamarind::window
