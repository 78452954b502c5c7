#pragma once

// A settings store in memory that keeps values as text, reads them by the
// store's rule (a decimal integer, else the default) and logs every call.

#include <charconv>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "input/integer_settings.h"

namespace tamarind::input::testing {

class FakeSettings final : public IntegerSettings {
public:
    std::map<std::string, std::string, std::less<>> values;
    std::vector<std::string> log;

    int read_integer(std::string_view name, int def) override {
        log.push_back("read " + std::string(name));
        const auto it = values.find(name);
        if (it == values.end()) return def;
        const std::string& text = it->second;
        int value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return def;
        return value;
    }

    void write_integer(std::string_view name, int value) override {
        log.push_back("write " + std::string(name) + "=" + std::to_string(value));
        values[std::string(name)] = std::to_string(value);
    }

    void write_integers(std::span<const NamedInteger> all) override {
        std::string entry = "write";
        for (const NamedInteger& v : all) {
            entry += " " + std::string(v.name) + "=" + std::to_string(v.value);
            values[std::string(v.name)] = std::to_string(v.value);
        }
        log.push_back(entry);
    }
};

}  // namespace tamarind::input::testing
