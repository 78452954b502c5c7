#include "tools/device/driver_host.h"

#include <algorithm>
#include <utility>

#include "core/device.h"

namespace tamarind::driver {

namespace {

using namespace std::chrono;

constexpr std::int64_t kMsPerDay = 86'400'000;
constexpr std::int64_t kDaysPer400Years = 146'097;

std::int64_t cycle_day(std::int64_t day) {
    const std::int64_t d = day % kDaysPer400Years;
    return d < 0 ? d + kDaysPer400Years : d;
}

}  // namespace

DriverHost::DriverHost(std::uint64_t seed) : m_random(seed) {
    set_clock(2026y / January / 1, minutes{0});
}

void DriverHost::Snd_Play(core::Sample sample) {
    if (!m_sound_enabled) return;
    if (m_sounds.size() >= kMaxRecordedSounds) {
        m_sounds_overflowed = true;
        return;
    }
    m_sounds.push_back(sample);
}

void DriverHost::write_integer_setting(std::string_view name, std::int32_t value) {
    m_settings.push_back({std::string(name), value});
    if (m_writer) m_writer(name, value);
}

int DriverHost::random_0_to_3() {
    return m_random.draw_0_to_3();
}

std::int64_t DriverHost::virtual_now() const {
    return m_device ? m_device->now() : 0;
}

void DriverHost::set_clock(year_month_day date, minutes time_of_day) {
    m_clock_day = cycle_day(sys_days(date).time_since_epoch().count());
    m_clock_ms = duration_cast<milliseconds>(time_of_day).count();
    m_clock_set_at = virtual_now();
}

core::LocalTime DriverHost::local_time() {
    // Virtual time never runs backwards, but a device swapped under us must
    // not make the clock read garbage.
    const std::int64_t elapsed = std::max<std::int64_t>(0, virtual_now() - m_clock_set_at);
    const std::int64_t ms = m_clock_ms + elapsed % kMsPerDay;
    const std::int64_t day =
        cycle_day(m_clock_day + cycle_day(elapsed / kMsPerDay) + ms / kMsPerDay);
    const year_month_day date{sys_days{days{day}}};
    const std::int64_t ms_of_day = ms % kMsPerDay;
    return core::LocalTime{
        .month = static_cast<int>(static_cast<unsigned>(date.month())),
        .day = static_cast<int>(static_cast<unsigned>(date.day())),
        .hour = static_cast<int>(ms_of_day / 3'600'000),
        .minute = static_cast<int>(ms_of_day / 60'000 % 60),
    };
}

std::vector<core::Sample> DriverHost::take_sounds() {
    m_sounds_overflowed = false;
    return std::exchange(m_sounds, {});
}

std::vector<SettingWrite> DriverHost::take_settings() {
    return std::exchange(m_settings, {});
}

}  // namespace tamarind::driver
