// Thousands of games with random presses, checking after every event what
// must always hold on the face and in the state.

#include <gtest/gtest.h>

#include "core/device.h"
#include "core/random.h"
#include "device_fixture.h"

namespace tamarind::core::testing {
namespace {

using T = SegmentTables;

// Answers draws from a seeded generator and always gives the same time, so a failing seed can be
// run again with the same result. Sounds and settings are dropped.
class RandomHost final : public DeviceHost {
public:
    explicit RandomHost(std::uint64_t seed) : random(seed) {}
    void Snd_Play(Sample) override {}
    void write_integer_setting(std::string_view, std::int32_t) override {}
    LocalTime local_time() override { return {5, 17, 14, 30}; }
    int random_0_to_3() override { return random.draw_0_to_3(); }
    SeededRandom random;
};

// Remembers score and mode from one check to the next, so one object has to follow one device
// through its whole run.
struct Invariants {
    int last_score = 0;
    int last_mode = -1;

    void check(const Device& d) {
        const DeviceState& s = d.state();
        const Display& face = d.display();
        const bool playing = s.Gam_Mode == Mode_Game_A || s.Gam_Mode == Mode_Game_B;
        // A new game starts again from 0, so the score of the game before must not count as the
        // lower bound.
        if (playing && last_mode != s.Gam_Mode) last_score = 0;
        last_mode = s.Gam_Mode;
        if (!playing) return;

        ASSERT_LE(s.Gam_Misses, 5);
        ASSERT_GE(s.Gam_Score, last_score);
        last_score = s.Gam_Score;
        // The limit drops back to 1 only when the score passes a hundred.
        if (s.Gam_Item_Limit == 1 && s.Gam_Score < 100) {
            ASSERT_LE(s.items_on_field(), 1);
        }
        for (int lane = 1; lane <= 2; ++lane) {
            // Stops at 9 so that cell + 1 ends at 10. Items in a lane move together, so the gap
            // kept at entry lasts all the way.
            for (int cell = 1; cell < 10; ++cell) {
                ASSERT_FALSE(s.Gam_Lanes[lane][cell] && s.Gam_Lanes[lane][cell + 1])
                    << "lane " << lane << " cells " << cell << "," << cell + 1;
            }
        }
        // Being unequal means that exactly one of the two gate pictures is lit.
        ASSERT_NE(face.visible(Segment::im_gate_1_up), face.visible(Segment::im_gate_2_down));
        for (int p = 1; p <= 11; ++p) {
            if (T::has_hero(p)) {
                // At position 0 this demands that every hero picture is dark.
                ASSERT_EQ(face.visible(T::Vid_Hero(p)), p == s.Gam_Hero_Pos) << p;
            }
        }
    }
};

TEST(Soak, RandomPlayKeepsTheInvariants) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        RandomHost host(seed);
        // Presses come from their own generator, so the number of draws the device makes does not
        // shift the sequence of presses.
        SeededRandom input(seed * 7919);
        Device device(host);
        device.start();
        Invariants inv;
        int games = 0;
        int previous_mode = 0;

        while (games < 1000) {
            device.advance_by(input.next() % 400);
            inv.check(device);
            // Mostly LEFT and RIGHT, now and then a game or TIME button.
            const std::uint32_t r = input.next() % 16;
            // Right gets 7 of 16 values and Left 5, so the hero tends toward the gate. GAME A and
            // GAME B get one each and TIME two.
            const Button b = r < 7    ? Button::Right
                             : r < 12 ? Button::Left
                             : r < 14 ? (r == 12 ? Button::GameA : Button::GameB)
                                      : Button::Time;
            if (input.next() % 3 == 0) {
                device.button_down(b);  // sometimes held across later events
            } else {
                device.button_down(b);
                inv.check(device);
                device.button_up(b);
            }
            if (input.next() % 2 == 0) {
                for (Button up :
                     {Button::GameA, Button::GameB, Button::Time, Button::Left, Button::Right}) {
                    // Releases all five, including buttons that are not down.
                    device.button_up(up);
                }
            }
            inv.check(device);
            // A failed assertion inside check only returns from check, so the loop has to look for
            // it and stop here.
            if (::testing::Test::HasFatalFailure()) return;

            const int mode = device.state().Gam_Mode;
            // Compares the modes at the ends of two rounds. A game that ends and is left by a
            // press within one round is not counted, so 1000 is the least number played.
            if ((previous_mode == Mode_Game_A || previous_mode == Mode_Game_B) &&
                mode == Mode_Game_Over) {
                ++games;
            }
            previous_mode = mode;
        }
        EXPECT_EQ(games, 1000);
    }
}

}  // namespace
}  // namespace tamarind::core::testing
