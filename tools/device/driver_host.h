#pragma once

// The host that tamarind-device runs the device with: sound is a record of
// sample names, the settings store a record of writes, the local clock a
// civil date and time that advances with the device's virtual time, and the
// random source a seeded generator, so that a script replays exactly.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/host.h"
#include "core/random.h"
#include "script/script_clock.h"

namespace tamarind::core {
class Device;
}

namespace tamarind::driver {

struct SettingWrite {
    std::string name;
    std::int32_t value = 0;

    friend bool operator==(const SettingWrite&, const SettingWrite&) = default;
};

class DriverHost final : public core::DeviceHost {
public:
    // More samples than this between two looks at the record is an error of
    // the script (see sounds_overflowed), so that memory stays bounded.
    static constexpr std::size_t kMaxRecordedSounds = std::size_t{1} << 24;

    explicit DriverHost(std::uint64_t seed = 1);

    void Snd_Play(core::Sample sample) override;
    void write_integer_setting(std::string_view name, std::int32_t value) override;
    core::LocalTime local_time() override;
    int random_0_to_3() override;

    // The device whose virtual clock the local clock follows; until then
    // the virtual time counts as 0.
    void follow(const core::Device& device) { m_device = &device; }

    // Off until the play action; Snd_Play records only while it is on.
    void set_sound_enabled(bool on) { m_sound_enabled = on; }
    bool sound_enabled() const { return m_sound_enabled; }

    void reseed(std::uint64_t seed) { m_random.reseed(seed); }

    // Where settings go besides the record: with --store, the per-user
    // settings store. Without one, no file is touched.
    using SettingsWriter = std::function<void(std::string_view name, std::int32_t value)>;
    void write_settings_to(SettingsWriter writer) { m_writer = std::move(writer); }

    // Makes the local clock read `date` at `time_of_day` now; from here it
    // runs on with the virtual time. The date must be valid (date.ok()) and
    // the time within the day.
    void set_clock(std::chrono::year_month_day date, std::chrono::milliseconds time_of_day) {
        m_clock.set(date, time_of_day, virtual_now());
    }

    // The records since the last take, oldest first; each take clears its record.
    std::vector<core::Sample> take_sounds();
    std::vector<SettingWrite> take_settings();
    bool sounds_overflowed() const { return m_sounds_overflowed; }

private:
    std::int64_t virtual_now() const;

    const core::Device* m_device = nullptr;
    bool m_sound_enabled = false;
    core::SeededRandom m_random;
    std::vector<core::Sample> m_sounds;
    bool m_sounds_overflowed = false;
    std::vector<SettingWrite> m_settings;
    SettingsWriter m_writer;
    script::ScriptClock m_clock;
};

}  // namespace tamarind::driver
