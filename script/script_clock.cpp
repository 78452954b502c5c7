/*
 * Keeps a starting day and time plus the virtual time they were set at, and works out each reading
 * from those three values, so reading changes no state.
 */
#include "script/script_clock.h"

#include <algorithm>

namespace tamarind::script {

namespace {

using namespace std::chrono;

constexpr std::int64_t kMsPerDay = 86'400'000;
constexpr std::int64_t kDaysPer400Years = 146'097;

// C++'s % keeps the sign of its left side, so a day before 1970 needs the correction: -1 becomes
// 146096.
std::int64_t cycle_day(std::int64_t day) {
    const std::int64_t d = day % kDaysPer400Years;
    return d < 0 ? d + kDaysPer400Years : d;
}

}  // namespace

ScriptClock::ScriptClock() {
    set(2026y / January / 1, milliseconds{0}, 0);
}

void ScriptClock::set(year_month_day date, milliseconds time_of_day, std::int64_t now) {
    m_day = cycle_day(sys_days(date).time_since_epoch().count());
    m_ms = time_of_day.count();
    m_set_at = now;
}

core::LocalTime ScriptClock::read(std::int64_t now) const {
    // Virtual time never runs backwards, but a device swapped under us must
    // not make the clock read garbage.
    const std::int64_t elapsed = std::max<std::int64_t>(0, now - m_set_at);
    // With m_ms inside its day the sum stays under two days, so at most one day carries: 23:59
    // plus two minutes is 86460000 ms, one day and 00:01.
    const std::int64_t ms = m_ms + elapsed % kMsPerDay;
    const std::int64_t day = cycle_day(m_day + cycle_day(elapsed / kMsPerDay) + ms / kMsPerDay);
    const year_month_day date{sys_days{days{day}}};
    const std::int64_t ms_of_day = ms % kMsPerDay;
    return core::LocalTime{
        .month = static_cast<int>(static_cast<unsigned>(date.month())),
        .day = static_cast<int>(static_cast<unsigned>(date.day())),
        .hour = static_cast<int>(ms_of_day / 3'600'000),
        .minute = static_cast<int>(ms_of_day / 60'000 % 60),
    };
}

}  // namespace tamarind::script
