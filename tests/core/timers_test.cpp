/*
 * Checks how a timer set fires its timers as a simulated clock moves, with no real waiting. Each
 * test sets intervals, enables timers and moves the clock to an absolute millisecond; the fixture
 * records every expiry as a timer and time pair, then lets an optional handler change timers from
 * inside the callback. The handler must therefore be set before the clock moves. Most tests
 * compare the whole record, so order, times and unexpected extra expiries all count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/timers.h"

namespace tamarind::core {
namespace {

struct Fired {
    TimerId id;
    std::int64_t at;
    friend bool operator==(const Fired&, const Fired&) = default;
};

class TimerSetTest : public ::testing::Test {
protected:
    DeviceTimer& t(TimerId id) { return timers[id]; }
    // `until` is a point in time, not a duration. The time recorded is `now()` as read inside the
    // callback, so the tests expect the clock to stand at each expiry rather than already at
    // `until`.
    void run_until(std::int64_t until) {
        timers.advance_to(until, [this](TimerId id) {
            fired.push_back({id, timers.now()});
            if (on_fire) on_fire(id);
        });
    }

    TimerSet timers;
    std::vector<Fired> fired;
    std::function<void(TimerId)> on_fire;
};

TEST_F(TimerSetTest, StartsDisabledWithIntervalOne) {
    for (std::size_t i = 0; i < kTimerCount; ++i) {
        EXPECT_FALSE(timers[static_cast<TimerId>(i)].enabled());
        EXPECT_EQ(timers[static_cast<TimerId>(i)].interval(), 1);
    }
    EXPECT_EQ(timers.next_due(), std::nullopt);
}

TEST_F(TimerSetTest, PeriodicExpiriesNeverDrift) {
    // Starting at 7 keeps the due times off multiples of 520: the first is 527 and the hundredth
    // 52007.
    run_until(7);
    t(TimerId::Timer_Game).set_interval(520);
    t(TimerId::Timer_Game).set_enabled(true);
    run_until(7 + 100 * 520);
    ASSERT_EQ(fired.size(), 100u);
    for (std::size_t k = 0; k < fired.size(); ++k) {
        EXPECT_EQ(fired[k].at, 7 + static_cast<std::int64_t>(k + 1) * 520);
    }
    EXPECT_EQ(timers.now(), 7 + 100 * 520);
}

TEST_F(TimerSetTest, SettingTheSameValueDoesNotRestart) {
    t(TimerId::Timer_Clock).set_interval(500);
    t(TimerId::Timer_Clock).set_enabled(true);
    run_until(300);
    // Had these repeated values restarted the countdown at 300, the timer would be due at 800 and
    // nothing would fire by 500.
    t(TimerId::Timer_Clock).set_interval(500);
    t(TimerId::Timer_Clock).set_enabled(true);
    run_until(500);
    EXPECT_EQ(fired, (std::vector<Fired>{{TimerId::Timer_Clock, 500}}));
}

TEST_F(TimerSetTest, ANewValueRestartsTheCountdown) {
    t(TimerId::Timer_Clock).set_interval(500);
    t(TimerId::Timer_Clock).set_enabled(true);
    run_until(300);
    t(TimerId::Timer_Clock).set_interval(400);  // due at 700, not 400 or 500
    run_until(699);
    EXPECT_TRUE(fired.empty());
    run_until(700);
    EXPECT_EQ(fired.size(), 1u);

    // A change while disabled is only stored; enabling starts from then.
    t(TimerId::Timer_Clock).set_enabled(false);
    run_until(1000);
    t(TimerId::Timer_Clock).set_interval(50);
    EXPECT_EQ(t(TimerId::Timer_Clock).due(), std::nullopt);
    run_until(1200);
    // The countdown runs from enabling at 1200, so 1200 + 50 = 1250, not 1050 from when the
    // interval was stored.
    t(TimerId::Timer_Clock).set_enabled(true);
    EXPECT_EQ(t(TimerId::Timer_Clock).due(), 1250);
}

TEST_F(TimerSetTest, AHandlerMayChangeOrStopItsOwnTimer) {
    // Interval 1 first, then 500: the clock display's pattern.
    on_fire = [this](TimerId id) {
        if (id == TimerId::Timer_Clock) t(id).set_interval(500);
        if (id == TimerId::Timer_Point) t(id).set_enabled(false);
    };
    // The clock timer still has its default interval of 1, so it fires at 1 and the handler's 500
    // makes the next 501. After 1501 it would be due at 2001, just past the end of the run.
    t(TimerId::Timer_Clock).set_enabled(true);
    t(TimerId::Timer_Point).set_interval(200);
    t(TimerId::Timer_Point).set_enabled(true);
    run_until(2000);
    const std::vector<Fired> expected{{TimerId::Timer_Clock, 1},
                                      {TimerId::Timer_Point, 200},
                                      {TimerId::Timer_Clock, 501},
                                      {TimerId::Timer_Clock, 1001},
                                      {TimerId::Timer_Clock, 1501}};
    EXPECT_EQ(fired, expected);
}

TEST_F(TimerSetTest, SimultaneousExpiriesRunInTimerOrder) {
    // Started in the reverse order, due at the same millisecond.
    for (TimerId id : {TimerId::Timer_Game_Over, TimerId::Timer_Point, TimerId::Timer_Game,
                       TimerId::Timer_Clock}) {
        t(id).set_interval(100);
        t(id).set_enabled(true);
    }
    run_until(100);
    const std::vector<Fired> expected{{TimerId::Timer_Clock, 100},
                                      {TimerId::Timer_Game, 100},
                                      {TimerId::Timer_Point, 100},
                                      {TimerId::Timer_Game_Over, 100}};
    EXPECT_EQ(fired, expected);
}

// Both timers are due at 100 and the game timer goes first, so its handler must still be able to
// cancel the other. Collecting all due timers before calling any handler would break this.
TEST_F(TimerSetTest, AnExpiryCanStopAnotherDueAtTheSameMoment) {
    on_fire = [this](TimerId id) {
        if (id == TimerId::Timer_Game) t(TimerId::Timer_Point).set_enabled(false);
    };
    for (TimerId id : {TimerId::Timer_Game, TimerId::Timer_Point}) {
        t(id).set_interval(100);
        t(id).set_enabled(true);
    }
    run_until(100);
    EXPECT_EQ(fired, (std::vector<Fired>{{TimerId::Timer_Game, 100}}));
}

TEST_F(TimerSetTest, NonPositiveIntervalsNeverExpire) {
    t(TimerId::Timer_Miss).set_interval(0);
    t(TimerId::Timer_Miss).set_enabled(true);
    run_until(10'000);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(timers.next_due(), std::nullopt);
}

// After a stall each running timer expires once, at the moment of resuming,
// and counts its period from there; one not yet due stays as it was.
TEST_F(TimerSetTest, ResumingAfterAStallExpiresEachTimerOnce) {
    t(TimerId::Timer_Game).set_interval(320);
    t(TimerId::Timer_Game).set_enabled(true);
    t(TimerId::Timer_Clock).set_interval(500);
    t(TimerId::Timer_Clock).set_enabled(true);
    t(TimerId::Timer_Game_Over).set_interval(30000);
    t(TimerId::Timer_Game_Over).set_enabled(true);
    // The miss timer's handler restarts it with another interval.
    t(TimerId::Timer_Miss).set_interval(250);
    t(TimerId::Timer_Miss).set_enabled(true);
    on_fire = [this](TimerId id) {
        if (id == TimerId::Timer_Miss) t(id).set_interval(100);
        if (id == TimerId::Timer_Game) t(TimerId::Timer_Point).set_enabled(true);  // interval 1
    };
    // By 5000 the 320 ms timer alone has missed 15 periods, yet it counts once. The point timer,
    // started by a handler during the call, is not in the count.
    const auto count = timers.resume_at(5000, [this](TimerId id) {
        fired.push_back({id, timers.now()});
        on_fire(id);
    });
    EXPECT_EQ(count, 3u);
    // The order follows the due times before the stall, 250, 320 and 500, not the timer order,
    // which puts the clock before the game.
    EXPECT_EQ(fired, (std::vector<Fired>{{TimerId::Timer_Miss, 5000},
                                         {TimerId::Timer_Game, 5000},
                                         {TimerId::Timer_Clock, 5000}}));
    EXPECT_EQ(timers.now(), 5000);
    EXPECT_EQ(t(TimerId::Timer_Game).due(), 5320);
    EXPECT_EQ(t(TimerId::Timer_Clock).due(), 5500);
    EXPECT_EQ(t(TimerId::Timer_Miss).due(), 5100);
    EXPECT_EQ(t(TimerId::Timer_Point).due(), 5001) << "started by a handler: not due yet";
    EXPECT_EQ(t(TimerId::Timer_Game_Over).due(), 30000);
}

TEST_F(TimerSetTest, TimeNeverRunsBackwards) {
    run_until(100);
    // An earlier target leaves the clock at 100.
    run_until(50);
    EXPECT_EQ(timers.now(), 100);
}

}  // namespace
}  // namespace tamarind::core
