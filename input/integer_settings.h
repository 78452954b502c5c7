#pragma once

// The settings-store operations the key bindings need. The program's
// store is adapted to it; tests supply their own.

#include <span>
#include <string_view>

namespace tamarind::input {

struct NamedInteger {
    std::string_view name;
    int value;
};

class IntegerSettings {
public:
    virtual ~IntegerSettings() = default;

    // The stored integer, or `def` when the value is missing or is not a
    // decimal integer.
    virtual int read_integer(std::string_view name, int def) = 0;
    // Stores the value at once; the store reports its own failures.
    virtual void write_integer(std::string_view name, int value) = 0;
    // Stores several values at once, in one write where the store can.
    virtual void write_integers(std::span<const NamedInteger> values) {
        for (const NamedInteger& v : values) write_integer(v.name, v.value);
    }
};

}  // namespace tamarind::input
