#pragma once

// The local clock of a script: it reads the date and time a `clock` line
// set, and runs on with the device's virtual time from there. Before any
// `clock` it reads 2026-01-01 00:00 at virtual time 0.

#include <chrono>
#include <cstdint>

#include "core/host.h"

namespace tamarind::script {

class ScriptClock {
public:
    ScriptClock();

    // Makes the clock read `date` at `time_of_day` at virtual time `now`.
    // The date must be valid (date.ok()) and the time within the day.
    void set(std::chrono::year_month_day date, std::chrono::milliseconds time_of_day,
             std::int64_t now);

    // What the clock reads at virtual time `now`.
    core::LocalTime read(std::int64_t now) const;

private:
    // The clock as it read at virtual time m_set_at. The day count is kept
    // modulo the 400-year Gregorian cycle, which repeats months and days
    // exactly, so no amount of virtual time overflows it.
    std::int64_t m_day = 0;  // days since 1970-01-01, modulo the cycle
    std::int64_t m_ms = 0;   // milliseconds into that day
    std::int64_t m_set_at = 0;
};

}  // namespace tamarind::script
