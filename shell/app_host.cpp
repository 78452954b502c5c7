/*
 * Passes the device's requests on to the sound layer, the settings store, the clock and the random
 * source. A replay can swap the clock, seed and store writes, so the same calls then give the
 * recorded game's answers.
 */
#include "shell/app_host.h"

#include <QDateTime>

#include <chrono>
#include <cstddef>
#include <utility>

#include "shell/settings_store.h"
#include "sound/effects.h"

namespace tamarind::shell {

namespace {

// The device numbers its samples in the sound layer's slot order.
constexpr bool same_slot_order() {
    // For "Sound/ab.wav", 13 characters, substr(6, 3) would leave "ab.", so the count is size
    // minus 10: 6 for the folder, 4 for the extension.
    for (std::size_t i = 0; i < sound::kSlotCount; ++i) {
        const std::string_view file = sound::kSampleFiles[i];  // "Sound/<name>.wav"
        if (file.substr(6, file.size() - 10) != core::kSampleNames[i]) return false;
    }
    return core::kSampleNames.size() == sound::kSlotCount;
}
static_assert(same_slot_order());

}  // namespace

// m_random is seeded from m_seed, which therefore has to stay declared before it.
AppHost::AppHost(sound::SoundEffects& sound, SettingsStore& store, ErrorMessageBox& step_messages)
    : m_sound(sound),
      m_store(store),
      m_step_messages(step_messages),
      m_seed(clock_seed()),
      m_random(m_seed) {}

void AppHost::reseed(std::uint64_t seed) {
    m_seed = seed;
    m_random.reseed(seed);
}

void AppHost::Snd_Play(core::Sample sample) {
    // The exchange empties the member before the action runs, so an effect played from within the
    // action cannot start it again.
    if (m_before_first_effect) std::exchange(m_before_first_effect, nullptr)();
    m_sound.Snd_Play(static_cast<std::size_t>(sample));
}

void AppHost::write_integer_setting(std::string_view name, std::int32_t value) {
    if (!m_store_writes) return;
    m_store.write_high_score(name, value, m_step_messages);
}

core::LocalTime AppHost::local_time() {
    if (m_clock) return m_clock();
    // One reading serves all four fields, so midnight cannot fall between date and time.
    const QDateTime now = QDateTime::currentDateTime();
    return {now.date().month(), now.date().day(), now.time().hour(), now.time().minute()};
}

int AppHost::random_0_to_3() {
    return m_random.draw_0_to_3();
}

std::uint64_t AppHost::clock_seed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch() /
                                      std::chrono::nanoseconds(1));
}

}  // namespace tamarind::shell
