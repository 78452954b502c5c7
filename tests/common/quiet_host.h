#pragma once

// A device host that plays nothing, stores nothing, stands at midnight on
// 1 January and always draws 0: for tests where the host does not matter.

#include "core/host.h"

namespace tamarind::testing {

class QuietHost final : public core::DeviceHost {
public:
    void Snd_Play(core::Sample) override {}
    void write_integer_setting(std::string_view, std::int32_t) override {}
    core::LocalTime local_time() override { return {}; }
    int random_0_to_3() override { return 0; }
};

}  // namespace tamarind::testing
