/*
 * Adapts a SettingsStore to the integer interface of the input code: single reads and writes are
 * forwarded unchanged, and a list is converted and handed over in one call.
 */
#pragma once

// The settings store as the key bindings see it.

#include <vector>

#include "input/integer_settings.h"
#include "shell/settings_store.h"

namespace tamarind::shell {

class StoreIntegerSettings final : public input::IntegerSettings {
public:
    explicit StoreIntegerSettings(SettingsStore& store) : m_store(store) {}

    int read_integer(std::string_view name, int def) override {
        return m_store.read_integer(name, def);
    }
    void write_integer(std::string_view name, int value) override {
        m_store.write_integer(name, value);
    }
    // Order and duplicates are kept, and an empty span still reaches the store.
    void write_integers(std::span<const input::NamedInteger> values) override {
        std::vector<SettingValue> all;
        for (const input::NamedInteger& v : values) all.push_back({v.name, v.value});
        m_store.write_integers(all);
    }

private:
    // Held by reference, so the store must outlive this adapter.
    SettingsStore& m_store;
};

}  // namespace tamarind::shell
