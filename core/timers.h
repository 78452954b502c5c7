#pragma once

// The device's eight timers on a virtual millisecond clock.
//
// A timer has an interval and an enabled flag. Setting either to the value
// it already has does nothing; setting either to a new value while the
// timer is (or becomes) enabled restarts the countdown from that moment;
// disabling stops it. After an expiry the timer keeps running with the same
// interval, so the k-th expiry of a timer started at s with interval i is
// due at exactly s + k*i, unless its handler restarted it.
//
// The owner advances the clock. Expiries run one at a time in order of due
// time; expiries due in the same millisecond run in the order of TimerId
// (Timer_Clock first, Timer_Game_Over last). An interval of zero or less
// never expires, as a platform timer with such an interval never fires.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tamarind::core {

enum class TimerId : std::uint8_t {
    Timer_Clock,
    Timer_Alarm,
    Timer_Date,
    Timer_Game_Start,
    Timer_Game,
    Timer_Point,
    Timer_Miss,
    Timer_Game_Over,
};

inline constexpr std::size_t kTimerCount = 8;

inline constexpr std::array<std::string_view, kTimerCount> kTimerNames{
    "Timer_Clock", "Timer_Alarm", "Timer_Date", "Timer_Game_Start",
    "Timer_Game",  "Timer_Point", "Timer_Miss", "Timer_Game_Over"};

class TimerSet;

class DeviceTimer {
public:
    int interval() const { return m_interval; }
    bool enabled() const { return m_enabled; }
    void set_interval(int ms);
    void set_enabled(bool on);

    // When the next expiry is due, if the timer is running.
    std::optional<std::int64_t> due() const;

private:
    friend class TimerSet;
    void restart();

    const TimerSet* m_set = nullptr;
    int m_interval = 1;
    bool m_enabled = false;
    std::int64_t m_due = 0;
    std::uint32_t m_restarts = 0;  // lets an expiry see whether its handler restarted it
};

class TimerSet {
public:
    TimerSet();
    TimerSet(const TimerSet&) = delete;
    TimerSet& operator=(const TimerSet&) = delete;

    DeviceTimer& operator[](TimerId id) { return m_timers[static_cast<std::size_t>(id)]; }
    const DeviceTimer& operator[](TimerId id) const {
        return m_timers[static_cast<std::size_t>(id)];
    }

    std::int64_t now() const { return m_now; }

    // The earliest due time over all running timers.
    std::optional<std::int64_t> next_due() const;

    // Runs every expiry due at or before `until`, one at a time, calling
    // on_expiry(id) with the clock standing at that expiry's due time; then
    // leaves the clock at `until` (never moves it back). Returns the number
    // of expiries run.
    template <class OnExpiry>
    std::uint64_t advance_to(std::int64_t until, OnExpiry&& on_expiry);

    // Moves the clock to `until` as a platform timer that could not be
    // served for a while does: every running timer due by then expires
    // once, in order of due time, with the clock standing at `until`, and
    // counts its next period from there. Returns the number of expiries.
    template <class OnExpiry>
    std::uint64_t resume_at(std::int64_t until, OnExpiry&& on_expiry);

private:
    // The running timer due first at or before `until`, leaving out those
    // marked in `skip`.
    std::optional<TimerId> earliest_due_by(std::int64_t until,
                                           const std::array<bool, kTimerCount>& skip = {}) const;
    void finish_expiry(TimerId id, std::uint32_t restarts_before);

    std::array<DeviceTimer, kTimerCount> m_timers;
    std::int64_t m_now = 0;
};

template <class OnExpiry>
std::uint64_t TimerSet::advance_to(std::int64_t until, OnExpiry&& on_expiry) {
    std::uint64_t count = 0;
    while (const auto id = earliest_due_by(until)) {
        DeviceTimer& t = (*this)[*id];
        m_now = t.m_due;
        const std::uint32_t restarts = t.m_restarts;
        on_expiry(*id);
        finish_expiry(*id, restarts);
        ++count;
    }
    if (until > m_now) m_now = until;
    return count;
}

template <class OnExpiry>
std::uint64_t TimerSet::resume_at(std::int64_t until, OnExpiry&& on_expiry) {
    if (until > m_now) m_now = until;
    std::array<bool, kTimerCount> expired{};
    std::uint64_t count = 0;
    while (const auto id = earliest_due_by(m_now, expired)) {
        DeviceTimer& t = (*this)[*id];
        expired[static_cast<std::size_t>(*id)] = true;
        const std::uint32_t restarts = t.m_restarts;
        on_expiry(*id);
        if (t.m_enabled && t.m_restarts == restarts) t.m_due = m_now + t.m_interval;
        ++count;
    }
    return count;
}

}  // namespace tamarind::core
