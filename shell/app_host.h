#pragma once

// The host the program runs the device with: the sound effects, the
// settings store, the computer's local clock and a generator seeded from
// the wall clock when the program starts.

#include <cstdint>
#include <string_view>

#include "core/host.h"
#include "core/random.h"

namespace tamarind::sound {
class SoundEffects;
}

namespace tamarind::shell {

class SettingsStore;

class AppHost final : public core::DeviceHost {
public:
    AppHost(sound::SoundEffects& sound, SettingsStore& store);

    // The effect in the sound layer's slot of the same number.
    void Snd_Play(core::Sample sample) override;
    // The device writes only high scores; another instance may have stored
    // a better one meanwhile, which is kept.
    void write_integer_setting(std::string_view name, std::int32_t value) override;
    // Read afresh from the system on every call.
    core::LocalTime local_time() override;
    int random_0_to_3() override;

    // A seed from the wall clock in nanoseconds, so that two runs started
    // in the same second still play different games.
    static std::uint64_t clock_seed();

private:
    sound::SoundEffects& m_sound;
    SettingsStore& m_store;
    core::SeededRandom m_random;
};

}  // namespace tamarind::shell
