/*
 * Answers the device's calls by recording them, so that a script can ask later what was played or
 * written. Time comes from the followed device, and the take methods hand a record over and leave
 * it empty.
 */
#include "tools/device/driver_host.h"

#include <utility>

#include "core/device.h"

namespace tamarind::driver {

DriverHost::DriverHost(std::uint64_t seed) : m_random(seed) {}

void DriverHost::Snd_Play(core::Sample sample) {
    if (!m_sound_enabled) return;
    if (m_sounds.size() >= kMaxRecordedSounds) {
        // The sample is dropped and the flag stays up until take_sounds.
        m_sounds_overflowed = true;
        return;
    }
    m_sounds.push_back(sample);
}

void DriverHost::write_integer_setting(std::string_view name, std::int32_t value) {
    m_settings.push_back({std::string(name), value});
    // Calling an empty std::function would throw, hence the test.
    if (m_writer) m_writer(name, value);
}

int DriverHost::random_0_to_3() {
    return m_random.draw_0_to_3();
}

std::int64_t DriverHost::virtual_now() const {
    return m_device ? m_device->now() : 0;
}

core::LocalTime DriverHost::local_time() {
    return m_clock.read(virtual_now());
}

std::vector<core::Sample> DriverHost::take_sounds() {
    m_sounds_overflowed = false;
    return std::exchange(m_sounds, {});
}

std::vector<SettingWrite> DriverHost::take_settings() {
    return std::exchange(m_settings, {});
}

}  // namespace tamarind::driver
