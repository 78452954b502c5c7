// The device clock on the real event loop, stalled for real: the loop's
// thread sleeps while a game runs.

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "core/device.h"
#include "window/device_clock.h"

namespace tamarind::window {
namespace {

using namespace std::chrono_literals;

// Counts game steps by the sample each one plays.
class StepCountingHost final : public core::DeviceHost {
public:
    void Snd_Play(core::Sample s) override {
        steps += s == core::Sample::Moveup || s == core::Sample::Movedown;
    }
    void write_integer_setting(std::string_view, std::int32_t) override {}
    core::LocalTime local_time() override { return {}; }
    int random_0_to_3() override { return 0; }

    int steps = 0;
};

TEST(DeviceClock, AfterAStallEachTimerExpiresOnceAndGoesOnFromNow) {
    StepCountingHost host;
    core::Device device(host);
    DeviceClock clock(device, {});
    device.state().Gam_Mode = core::Mode_Game_A;  // steps every 520 ms
    device.Gam_Set_Mode();
    clock.start();
    QTest::qWait(600);
    ASSERT_GE(host.steps, 1);

    const int before = host.steps;
    const core::DeviceState state = device.state();
    std::this_thread::sleep_for(3s);  // about six steps' worth
    QTest::qWait(200);
    EXPECT_EQ(host.steps - before, 1) << "the stalled time was played through";
    EXPECT_EQ(device.state().Gam_Misses, state.Gam_Misses);
    EXPECT_EQ(device.state().Gam_Score, state.Gam_Score);
    QTest::qWait(520);
    EXPECT_EQ(host.steps - before, 2) << "the next step one interval after the stall";

    // A shorter delay is caught up in full: the steps keep their times.
    const auto game_due = [&] { return *device.timer(core::TimerId::Timer_Game).due(); };
    const std::int64_t grid = game_due();
    const int steps_before_delay = host.steps;
    std::this_thread::sleep_for(900ms);
    QTest::qWait(10);
    ASSERT_GE(device.now(), grid + 520);
    EXPECT_EQ(host.steps - steps_before_delay, (device.now() - grid) / 520 + 1);
    EXPECT_EQ((game_due() - grid) % 520, 0);
}

// A replay holds the device where its next step is due: the step meets the
// device exactly there, and a stall on the way is played through in full.
TEST(DeviceClock, HeldDeviceStopsWhereAReplayActsAndPlaysAStallThrough) {
    StepCountingHost host;
    core::Device device(host);
    DeviceClock clock(device, {});
    device.state().Gam_Mode = core::Mode_Game_A;
    device.Gam_Set_Mode();
    std::vector<std::int64_t> reached;
    clock.hold_at(1300, [&] {
        reached.push_back(device.now());
        clock.catch_up();  // as a button event does: still held here
        reached.push_back(device.now());
        clock.hold_at(4000, [&] { reached.push_back(device.now()); });
    });
    clock.start();
    QTest::qWait(100);
    std::this_thread::sleep_for(2500ms);
    for (int i = 0; i < 100 && reached.size() < 3; ++i) QTest::qWait(50);
    EXPECT_EQ(reached, (std::vector<std::int64_t>{1300, 1300, 4000}));

    StepCountingHost reference_host;
    core::Device reference(reference_host);
    reference.state().Gam_Mode = core::Mode_Game_A;
    reference.Gam_Set_Mode();
    reference.advance_to(4000);
    EXPECT_EQ(host.steps, reference_host.steps);
    EXPECT_GT(host.steps, 4);
}

}  // namespace
}  // namespace tamarind::window
