/*
 * Sends key codes through KeyBindings into a real core::Device and reads the outcome from the
 * button segments its display shows. Bindings must be set up from the store before a code is
 * dispatched, and a test that wants other keys fills the store before that. Key down and key up
 * each look up the button by code and report whether one was found.
 */
#include <gtest/gtest.h>

#include "core/device.h"
#include "fake_settings.h"
#include "input/key_bindings.h"
#include "tests/common/quiet_host.h"

namespace tamarind::input {
namespace {

using core::Segment;

using tamarind::testing::QuietHost;

// In the order of bindings 1 to 5, which the list of codes in the first test follows index by
// index.
constexpr Segment kPressed[] = {Segment::btn_game_a_down, Segment::btn_game_b_down,
                                Segment::btn_time_down, Segment::btn_left_down,
                                Segment::btn_right_down};

// Members are built in the order declared, and the device is built from the host, so the host has
// to come first.
struct DeviceFixture : ::testing::Test {
    QuietHost host;
    core::Device device{host};
    testing::FakeSettings store;
    KeyBindings keys;

    std::vector<Segment> pressed() const {
        std::vector<Segment> shown;
        for (Segment s : kPressed) {
            if (device.display().visible(s)) shown.push_back(s);
        }
        return shown;
    }
};

TEST_F(DeviceFixture, DefaultKeysPressAndReleaseTheirButtons) {
    keys.set_up(store);
    const std::uint16_t codes[] = {49, 50, 51, 37, 39};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(codes[i]);
        EXPECT_TRUE(keys.dispatch_key_down(device, codes[i]));
        EXPECT_EQ(pressed(), std::vector<Segment>{kPressed[i]});
        EXPECT_TRUE(keys.dispatch_key_up(device, codes[i]));
        EXPECT_EQ(pressed(), std::vector<Segment>{});
    }
    // No binding holds this code, so both calls return false and the display stays as it was.
    EXPECT_FALSE(keys.dispatch_key_down(device, 81));  // 'Q'
    EXPECT_FALSE(keys.dispatch_key_up(device, 81));
    EXPECT_EQ(pressed(), std::vector<Segment>{});
}

TEST_F(DeviceFixture, SharedKeyPressesAndReleasesGameAOnly) {
    store.values = {{"Key1", "11"}, {"Key2", "11"}};
    keys.set_up(store);

    keys.dispatch_key_down(device, 65);
    EXPECT_EQ(pressed(), std::vector<Segment>{Segment::btn_game_a_down});
    EXPECT_TRUE(device.state().Inp_Game_A_Held);
    EXPECT_FALSE(device.state().Inp_Game_B_Held);

    // GAME B is held by other means (the pointer); the shared key's release
    // must not let it go.
    device.inp_game_b_down();
    keys.dispatch_key_up(device, 65);
    EXPECT_FALSE(device.state().Inp_Game_A_Held);
    EXPECT_TRUE(device.state().Inp_Game_B_Held);
    EXPECT_EQ(pressed(), std::vector<Segment>{Segment::btn_game_b_down});
}

}  // namespace
}  // namespace tamarind::input
