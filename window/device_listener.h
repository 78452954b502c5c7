#pragma once

// Told of every step the window's device takes, in the order it takes
// them, so that a session can be written down and played again: the
// device clock reports its moves, the window its button events.

#include <cstdint>

#include "core/device.h"

namespace tamarind::window {

class DeviceListener {
public:
    virtual ~DeviceListener() = default;

    // The device's time is about to move to `until`; `stalled`: after a
    // stall, each running timer expires once (Device::resume_at).
    virtual void before_time(std::int64_t until, bool stalled) = 0;
    // A button event is about to reach the device.
    virtual void before_button(core::Button button, bool down) = 0;
    // The device has run that event or move.
    virtual void after_step() = 0;
};

}  // namespace tamarind::window
