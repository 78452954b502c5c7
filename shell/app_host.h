#pragma once

// The host the program runs the device with: the sound effects, the
// settings store, the computer's local clock and a generator seeded from
// the wall clock when the program starts.

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "core/host.h"
#include "core/random.h"

namespace tamarind::sound {
class SoundEffects;
}

namespace tamarind::shell {

class ErrorMessageBox;
class SettingsStore;

class AppHost final : public core::DeviceHost {
public:
    // What the store cannot write goes to `step_messages`, which must not
    // hold up the device's step (see LaterMessageBox).
    AppHost(sound::SoundEffects& sound, SettingsStore& store, ErrorMessageBox& step_messages);

    // The effect in the sound layer's slot of the same number.
    void Snd_Play(core::Sample sample) override;
    // Runs once, before the first effect reaches the sound layer.
    void set_before_first_effect(std::function<void()> action) {
        m_before_first_effect = std::move(action);
    }
    // The device writes only high scores; another instance may have stored
    // a better one meanwhile, which is kept.
    void write_integer_setting(std::string_view name, std::int32_t value) override;
    // Read afresh from the system on every call, or from the clock given
    // to use_clock.
    core::LocalTime local_time() override;
    int random_0_to_3() override;

    // The seed the random source started from, and a fresh start from
    // another: a recording writes the one, a replay sets the other.
    std::uint64_t seed() const { return m_seed; }
    void reseed(std::uint64_t seed);

    // A replay's clock in place of the system's, and its high scores kept
    // out of the store.
    void use_clock(std::function<core::LocalTime()> clock) { m_clock = std::move(clock); }
    void set_store_writes(bool on) { m_store_writes = on; }

    // A seed from the wall clock in nanoseconds, so that two runs started
    // in the same second still play different games.
    static std::uint64_t clock_seed();

private:
    sound::SoundEffects& m_sound;
    SettingsStore& m_store;
    ErrorMessageBox& m_step_messages;
    std::uint64_t m_seed;
    core::SeededRandom m_random;
    std::function<core::LocalTime()> m_clock;
    bool m_store_writes = true;
    std::function<void()> m_before_first_effect;
};

}  // namespace tamarind::shell
