/*
 * Plays games on a real Device with a scripted host, covering item movement, hero moves, hits,
 * scoring, levels and the end of a game. Every test starts at the first moment of game A, then
 * usually plants state directly and runs it on with button presses, waits or single steps. Results
 * are read from the state, the face, the timers and the recorded sounds. Several table tests build
 * a new host and device for each case, so that nothing carries over from one row to the next.
 */
#include "device_fixture.h"

namespace tamarind::core::testing {
namespace {

using T = SegmentTables;

class GameTest : public DeviceTest {
protected:
    // A fatal failure here keeps the test body from running, so a test can rely on play having
    // begun and on the sound list being empty.
    void SetUp() override { start_game(); }

    // Places the hero without a move, as if it had walked there.
    void put_hero(int position) {
        // The old picture has to go out before the position changes, because afterwards its number
        // is lost and two heroes would stay lit. Position 0 has no picture, so put_hero(0) simply
        // takes the hero off the field.
        device.display().Vid_Show_Hero(state().Gam_Hero_Pos, false);
        device.state().Gam_Hero_Pos = position;
        device.display().Vid_Show_Hero(position, true);
    }
    void put_item(int lane, int cell) {
        // Sets the cell and its picture together. Tests that write Gam_Lanes directly leave the
        // picture as it was, which is enough when they only look at the state.
        device.state().Gam_Lanes[lane][cell] = 1;
        device.display().show(T::Vid_Item(lane, cell), true);
    }
    int lit_heroes() const {
        int n = 0;
        // has_hero comes first so that the short circuit keeps Vid_Hero from being asked for
        // position 10.
        for (int p = 1; p <= 11; ++p) n += T::has_hero(p) && lit(T::Vid_Hero(p));
        return n;
    }
    // Walks into the danger cell of column 2 from position 1: a miss at once.
    void get_hit() {
        // Right carries the hero from 1 to 3, yet the miss is recorded as kind 2, the position it
        // crossed on the way. Callers rely on both values: the hero stands at 3 and the figure
        // shown is 2_3.
        put_hero(1);
        put_item(2, 2);
        press(Button::Right);
        ASSERT_EQ(state().Gam_Miss_Kind, 2);
    }
};

TEST_F(GameTest, PlayStartsCleanAndTheFirstStepFillsLaneOneCellTen) {
    EXPECT_EQ(digits(), "   0");
    EXPECT_EQ(state().Gam_Phase, 1);
    EXPECT_EQ(state().Gam_Gate_Count, 4);
    EXPECT_TRUE(state().Gam_Hero_Control);
    // A draw of 3 never brings an item in by itself, so the item that appears at 520 ms comes from
    // the rule that an empty field is filled.
    host.idle_draw = 3;
    wait(519);
    EXPECT_EQ(state().items_on_field(), 0);
    wait(1);
    EXPECT_EQ(state().Gam_Lanes[1][10], 1);
    EXPECT_TRUE(lit(Segment::im_item_1_10));
    EXPECT_EQ(state().items_on_field(), 1);
    EXPECT_EQ(host.take_sounds(), std::vector<Sample>{Sample::Moveup});
    EXPECT_EQ(state().Gam_Phase, 2);
}

TEST_F(GameTest, StepsAlternateLanesAndDrawEveryTime) {
    host.draw_count = 0;
    for (int i = 0; i < 6; ++i) step();
    EXPECT_EQ(host.draw_count, 6);
    EXPECT_EQ(host.take_sounds(),
              (std::vector<Sample>{Sample::Moveup, Sample::Movedown, Sample::Moveup,
                                   Sample::Movedown, Sample::Moveup, Sample::Movedown}));
    // Lane 1 moved three times: the first item is now in cell 8.
    EXPECT_EQ(state().Gam_Lanes[1][8], 1);
    EXPECT_EQ(state().items_on_field(), 1);
}

TEST_F(GameTest, EntryRules) {
    // Each rule overrides the one before: the draw, the neighbour, the limit,
    // an empty field.
    const struct {
        const char* what;
        int phase, limit, draw;
        std::vector<std::pair<int, int>> items;  // before the step
        int lane, cell;                          // the entry cell
        int expected;
    } cases[] = {
        {"draw 0 enters", 1, 3, 0, {{2, 5}}, 1, 10, 1},
        {"draw 1 does not", 1, 3, 1, {{2, 5}}, 1, 10, 0},
        {"neighbour blocks", 1, 3, 0, {{1, 10}}, 1, 10, 0},
        {"limit blocks", 1, 2, 0, {{2, 5}, {2, 8}}, 1, 10, 0},
        {"empty field forces", 1, 1, 3, {}, 1, 10, 1},
        {"lane 2 enters at cell 1", 2, 3, 0, {{1, 5}}, 2, 1, 1},
        {"lane 2 neighbour blocks", 2, 3, 0, {{2, 1}}, 2, 1, 0},
        // The item leaving counts: at limit 1 leaving and entering never coincide.
        {"leaving item still counts", 1, 1, 0, {{1, 1}}, 1, 10, 0},
    };
    for (const auto& c : cases) {
        FakeHost h;
        Device d(h);
        d.start();
        d.state().Gam_Mode = Mode_Game_A;
        d.Gam_Set_Mode();
        // The phase picks the lane that moves: 1 moves lane 1 down from cell 10, and 2 moves lane
        // 2 up from cell 1. The case's values go in after Gam_Set_Mode so that entering the mode
        // cannot replace them.
        d.state().Gam_Phase = c.phase;
        d.state().Gam_Item_Limit = c.limit;
        for (auto [lane, cell] : c.items) d.state().Gam_Lanes[lane][cell] = 1;
        h.draws = {c.draw};
        d.Timer_GameTimer();
        // A blocking neighbour is an item that has just left the entry cell. In the third case it
        // goes from 10 to 9, and filling 10 again would put two items side by side.
        EXPECT_EQ(d.state().Gam_Lanes[c.lane][c.cell], c.expected) << c.what;
        EXPECT_EQ(d.display().visible(T::Vid_Item(c.lane, c.cell)), c.expected == 1) << c.what;
    }
}

TEST_F(GameTest, HeroMoves) {
    // Position -> after LEFT, after RIGHT (gate closed); -1 = the press is ignored.
    const struct {
        // Right lands on odd positions and Left on even ones, except at the ends: from 3, Right
        // gives 5 and Left gives 2. A press without effect appears in the rows as an unchanged
        // position, such as 9 with Right.
        int from, left, right;
    } moves[] = {{0, 0, 1}, {1, 1, 3}, {2, 1, 3}, {3, 2, 5}, {4, 2, 5},   {5, 4, 7},
                 {6, 4, 7}, {7, 6, 9}, {8, 6, 9}, {9, 8, 9}, {11, 11, 11}};
    for (const auto& m : moves) {
        for (const auto& [button, expected] :
             {std::pair{Button::Left, m.left}, std::pair{Button::Right, m.right}}) {
            FakeHost h;
            Device d(h);
            d.start();
            d.state().Gam_Mode = Mode_Game_A;
            d.Gam_Set_Mode();
            // Clears whatever hero picture the mode entry left, so the loop below can demand that
            // exactly the expected one is lit, or none at position 0.
            d.display().Vid_Show_All_Hero(false);
            d.state().Gam_Gate = 2;
            d.state().Gam_Hero_Pos = m.from;
            d.display().Vid_Show_Hero(m.from, true);
            d.button_down(button);
            EXPECT_EQ(d.state().Gam_Hero_Pos, expected) << m.from;
            for (int p = 1; p <= 11; ++p) {
                if (T::has_hero(p)) {
                    EXPECT_EQ(d.display().visible(T::Vid_Hero(p)), p == expected) << m.from;
                }
            }
        }
    }
}

TEST_F(GameTest, HoldingAMoveButtonMovesOnce) {
    put_hero(1);
    device.inp_right_down();
    // Without the held flag these repeats would walk the hero on to 9. Only the release arms the
    // button again, and the next press then goes from 3 to 5.
    for (int i = 0; i < 10; ++i) device.inp_right_down();
    EXPECT_EQ(state().Gam_Hero_Pos, 3);
    device.inp_right_up();
    device.inp_right_down();
    EXPECT_EQ(state().Gam_Hero_Pos, 5);
}

// The dangerous cell has the same number as the hero's position, and only the lane differs: lane 1
// for 1, 4, 5, 8 and 9, lane 2 for 2, 3, 6 and 7. The recorded kind is that number. Positions 0
// and 11 are out of reach.
TEST_F(GameTest, DangerCells) {
    const struct {
        int position;
        std::vector<std::pair<int, int>> items;
        int kind;
    } cases[] = {
        {1, {{1, 1}}, 1}, {1, {{2, 1}, {1, 2}}, 0},   {2, {{2, 2}}, 2},
        {3, {{2, 3}}, 3}, {3, {{2, 2}, {2, 3}}, 3},   {4, {{1, 4}}, 4},
        {5, {{1, 5}}, 5}, {6, {{2, 6}}, 6},           {7, {{2, 7}}, 7},
        {8, {{1, 8}}, 8}, {9, {{1, 9}}, 9},           {9, {{2, 9}, {1, 10}}, 0},
        {0, {{1, 1}}, 0}, {11, {{1, 9}, {2, 10}}, 0},
    };
    for (const auto& c : cases) {
        DeviceState& s = device.state();
        s.Gam_Lanes = {};
        for (auto [lane, cell] : c.items) s.Gam_Lanes[lane][cell] = 1;
        s.Gam_Hero_Pos = c.position;
        // All cases share one device, so the kind left by the previous case must be cleared or it
        // would pass for a new result.
        s.Gam_Miss_Kind = 0;
        device.Gam_Check_Miss();
        EXPECT_EQ(s.Gam_Miss_Kind, c.kind) << "position " << c.position;
    }
}

// The level follows the last two digits of the score. In game A, 100 counts as 0 and falls back to
// limit 1 at 520 ms, while 1234 counts as 34 and gets limit 5 at 520 ms.
TEST_F(GameTest, LevelTable) {
    const struct {
        int mode, score, limit, interval;
    } rows[] = {
        {Mode_Game_A, 0, 1, 520},   {Mode_Game_A, 3, 1, 520},   {Mode_Game_A, 4, 3, 520},
        {Mode_Game_A, 29, 3, 520},  {Mode_Game_A, 30, 5, 520},  {Mode_Game_A, 39, 5, 520},
        {Mode_Game_A, 40, 5, 440},  {Mode_Game_A, 69, 5, 440},  {Mode_Game_A, 70, 5, 380},
        {Mode_Game_A, 99, 5, 380},  {Mode_Game_A, 100, 1, 520}, {Mode_Game_A, 1234, 5, 520},
        {Mode_Game_B, 0, 1, 440},   {Mode_Game_B, 4, 4, 440},   {Mode_Game_B, 23, 4, 440},
        {Mode_Game_B, 24, 6, 440},  {Mode_Game_B, 40, 6, 380},  {Mode_Game_B, 70, 6, 320},
        {Mode_Game_B, 199, 6, 320},
    };
    for (const auto& r : rows) {
        device.state().Gam_Mode = r.mode;
        device.state().Gam_Score = r.score;
        device.Gam_Set_Level();
        EXPECT_EQ(state().Gam_Item_Limit, r.limit) << r.mode << "/" << r.score;
        EXPECT_EQ(device.timer(TimerId::Timer_Game).interval(), r.interval)
            << r.mode << "/" << r.score;
    }
    // Outside play the level is left alone.
    device.state().Gam_Mode = Mode_Game_Over;
    // The 320 checked below is left from the last row, game B at 199. A score of 50 would have
    // given 440 in game A or 380 in game B.
    device.state().Gam_Score = 50;
    device.Gam_Set_Level();
    EXPECT_EQ(device.timer(TimerId::Timer_Game).interval(), 320);
}

TEST_F(GameTest, ANewIntervalRestartsTheRunningStep) {
    wait(300);
    device.state().Gam_Score = 40;
    device.Gam_Set_Level();
    // The 300 ms already waited are lost: the step comes 740 ms after play began, not at 440 or
    // 520.
    EXPECT_EQ(device.timer(TimerId::Timer_Game).due(), device.now() + 440);
}

TEST_F(GameTest, GateOpensAfterFourStepsThenEveryEight) {
    std::vector<int> gates;
    for (int i = 0; i < 12; ++i) {
        step();
        gates.push_back(state().Gam_Gate);
    }
    // The count starts at 4, so the fourth step opens the gate. It stays open through the
    // eleventh, and the twelfth closes it after eight steps.
    EXPECT_EQ(gates, (std::vector<int>{2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 2}));
    EXPECT_TRUE(lit(Segment::im_gate_2_down));
    EXPECT_FALSE(lit(Segment::im_gate_1_up));
}

TEST_F(GameTest, TheHeroEntersByItselfOnceOnTheTenthStepOffTheField) {
    for (int i = 0; i < 9; ++i) step();
    EXPECT_EQ(state().Gam_Hero_Pos, 0);
    step();
    EXPECT_EQ(state().Gam_Hero_Pos, 1);
    EXPECT_TRUE(lit(Segment::im_hero_01));

    // Off the field again later: no second automatic entry.
    put_hero(0);
    device.state().Gam_Lanes = {};
    for (int i = 0; i < 30; ++i) step();
    EXPECT_EQ(state().Gam_Hero_Pos, 0);
}

TEST_F(GameTest, AutomaticEntryUnderAnItemIsAMissInTheSameStep) {
    // With nine steps already counted, the call below is the tenth and brings the hero in. The
    // item moves first, then the hero enters, then the hit is checked; a hit ends the step before
    // the phase and the gate count advance.
    device.state().Gam_Entry_Count = 9;
    device.state().Gam_Lanes[1][2] = 1;  // moves into cell 1 on this lane-1 step
    device.Timer_GameTimer();
    EXPECT_EQ(state().Gam_Hero_Pos, 1);
    EXPECT_EQ(state().Gam_Miss_Kind, 1);
    EXPECT_EQ(state().Gam_Phase, 1);  // not advanced by a step that missed
    EXPECT_EQ(state().Gam_Gate_Count, 4);
    EXPECT_TRUE(device.timer(TimerId::Timer_Miss).enabled());
}

TEST_F(GameTest, EnteringUnderAnItemIsCheckedOnlyByTheNextStep) {
    // A move from 1 to 3 checks for a hit at once, but stepping in from 0 does not, so the hero
    // can stand under an item until the next step.
    put_item(1, 1);
    press(Button::Right);
    EXPECT_EQ(state().Gam_Hero_Pos, 1);
    EXPECT_EQ(state().Gam_Miss_Kind, 0);
    EXPECT_FALSE(device.timer(TimerId::Timer_Miss).enabled());
    // On a lane 1 step the item would leave cell 1 before the check, and there would be no hit to
    // find.
    device.state().Gam_Phase = 2;  // lane 2 moves; the item stays in cell 1
    step();
    EXPECT_EQ(state().Gam_Miss_Kind, 1);
}

TEST_F(GameTest, PassingTheOpenGateScores) {
    put_hero(9);
    press(Button::Right);
    EXPECT_EQ(state().Gam_Hero_Pos, 9);  // closed: nothing
    device.state().Gam_Gate = 1;
    // Scoring 1 point leaves the interval at 520 ms, so the level update has no reason to restart
    // the step timer.
    const auto step_due = device.timer(TimerId::Timer_Game).due();
    press(Button::Right);
    EXPECT_EQ(state().Gam_Hero_Pos, 11);
    EXPECT_TRUE(lit(Segment::im_hero_11));
    EXPECT_FALSE(lit(Segment::im_hero_09));
    EXPECT_EQ(state().Gam_Score, 1);
    EXPECT_EQ(digits(), "   1");
    EXPECT_EQ(host.take_sounds(), std::vector<Sample>{Sample::Point});
    EXPECT_FALSE(state().Gam_Hero_Control);
    EXPECT_EQ(device.timer(TimerId::Timer_Game).due(), step_due);  // the step keeps its beat

    press(Button::Left);  // no control during the point
    EXPECT_EQ(state().Gam_Hero_Pos, 11);
    // The hero stays at 11 for 200 ms. No step falls inside that time, since the first one is due
    // only at 520 ms.
    wait(200);
    EXPECT_EQ(state().Gam_Hero_Pos, 0);
    EXPECT_EQ(lit_heroes(), 0);
    EXPECT_TRUE(state().Gam_Hero_Control);
    EXPECT_FALSE(device.timer(TimerId::Timer_Point).enabled());
}

TEST_F(GameTest, AMissStopsPlayShowsTheFigureAndResumes) {
    // Puts the hit in the middle of a step, so that the check after the pause can tell a fresh 520
    // ms interval from the 420 ms that were left.
    wait(100);
    get_hit();
    EXPECT_FALSE(state().Gam_Hero_Control);
    EXPECT_FALSE(device.timer(TimerId::Timer_Game).enabled());
    EXPECT_EQ(state().Gam_Hero_Pos, 3);
    host.take_sounds();

    press(Button::Left);  // ignored during the animation
    // The figure appears 250 ms after the hit and stays for 820 ms. The hero, the hidden item and
    // the score panel's new mark all change only at these two expiries.
    wait(249);
    EXPECT_FALSE(lit(Segment::im_miss_2_3));
    wait(1);
    EXPECT_TRUE(lit(Segment::im_miss_2_3));
    EXPECT_FALSE(lit(Segment::im_item_2_02));
    EXPECT_EQ(state().Gam_Lanes[2][2], 1);  // the cell keeps its item
    EXPECT_TRUE(lit(Segment::im_hero_03));
    EXPECT_TRUE(lit(Segment::im_panel_miss_01));
    EXPECT_EQ(state().Gam_Misses, 1);
    EXPECT_EQ(host.take_sounds(), std::vector<Sample>{Sample::Miss});
    EXPECT_EQ(device.timer(TimerId::Timer_Miss).interval(), 820);

    wait(820);
    EXPECT_FALSE(lit(Segment::im_miss_2_3));
    EXPECT_TRUE(lit(Segment::im_item_2_02));
    EXPECT_EQ(lit_heroes(), 0);
    EXPECT_EQ(state().Gam_Hero_Pos, 0);
    EXPECT_TRUE(state().Gam_Hero_Control);
    EXPECT_FALSE(device.timer(TimerId::Timer_Miss).enabled());
    EXPECT_EQ(device.timer(TimerId::Timer_Game).due(), device.now() + 520);

    // The item that hit moves on with its lane's next step.
    device.state().Gam_Phase = 2;
    wait(520);
    EXPECT_EQ(state().Gam_Lanes[2][3], 1);
}

class GameOverTest : public GameTest {
protected:
    // The fifth miss with the given score; returns when it is detected.
    void fifth_miss(int score) {
        // Sets score, misses and marks together so that state and face agree. No time passes here,
        // so the waits that follow in a test count from the moment of the hit.
        device.state().Gam_Score = score;
        device.state().Gam_Misses = 4;
        device.display().Vid_Show_Panel_Miss(4);
        get_hit();
        host.take_sounds();
    }
};

TEST_F(GameOverTest, Timeline) {
    // Entry 1 belongs to game A and entry 2 to game B, so a score of 4 has to beat the 3 here.
    device.state().Gam_HiScore = {0, 3, 0};
    fifth_miss(4);
    wait(250);
    EXPECT_EQ(host.take_sounds(), std::vector<Sample>{Sample::Miss});
    EXPECT_TRUE(lit(Segment::im_panel_miss_05));
    // After a last miss the timer waits 100 ms instead of 820. The game over timer then takes
    // over: its sound comes after 1 ms and the save after another 3600, which puts mode 10 at 3951
    // ms after the hit.
    EXPECT_EQ(device.timer(TimerId::Timer_Miss).interval(), 100);
    wait(100);
    EXPECT_TRUE(device.timer(TimerId::Timer_Game_Over).enabled());
    wait(1);
    EXPECT_EQ(host.take_sounds(), std::vector<Sample>{Sample::Gameover});
    wait(3599);
    EXPECT_TRUE(host.writes.empty());
    EXPECT_EQ(state().Gam_Mode, Mode_Game_A);
    wait(1);
    EXPECT_EQ(host.writes, (std::vector<std::pair<std::string, int>>{{"HiScore1", 4}}));
    EXPECT_EQ(state().Gam_HiScore[1], 4);
    EXPECT_EQ(state().Gam_Mode, Mode_Game_Over);

    // The final picture stays through mode 10.
    wait(29'999);
    EXPECT_TRUE(lit(Segment::im_hero_03));
    EXPECT_TRUE(lit(Segment::im_miss_2_3));
    EXPECT_FALSE(lit(Segment::im_item_2_02));
    EXPECT_TRUE(lit(Segment::im_panel_miss_05));
    EXPECT_FALSE(lit(Segment::im_panel_miss_06));
    EXPECT_EQ(state().Gam_Mode, Mode_Game_Over);
    wait(1);
    EXPECT_EQ(state().Gam_Mode, Mode_Time_1);
    EXPECT_FALSE(device.timer(TimerId::Timer_Game_Over).enabled());
    EXPECT_FALSE(device.timer(TimerId::Timer_Miss).enabled());
    EXPECT_TRUE(device.timer(TimerId::Timer_Clock).enabled());
    EXPECT_EQ(host.writes.size(), 1u);
}

TEST_F(GameOverTest, HighScoreIsWrittenOnlyWhenBeaten) {
    const struct {
        int mode, high, score;
        bool written;
    } cases[] = {{Mode_Game_A, 7, 7, false},
                 {Mode_Game_A, 7, 8, true},
                 {Mode_Game_B, 7, 6, false},
                 {Mode_Game_B, 7, 8, true},
                 {Mode_Game_A, -1, 0, true}};
    for (const auto& c : cases) {
        FakeHost h;
        Device d(h);
        d.start();
        d.state().Gam_Mode = c.mode;
        d.Gam_Set_Mode();
        const int game = c.mode == Mode_Game_A ? 1 : 2;
        d.state().Gam_HiScore[game] = c.high;
        d.state().Gam_Score = c.score;
        // The game over timer uses the phase too: at 2 its next expiry saves the score and enters
        // mode 10, so one direct call is enough.
        d.state().Gam_Phase = 2;
        d.Timer_Game_OverTimer();
        const std::string name = game == 1 ? "HiScore1" : "HiScore2";
        EXPECT_EQ(h.writes.size(), c.written ? 1u : 0u) << name << " " << c.score;
        if (c.written) {
            EXPECT_EQ(h.writes[0], std::pair(name, c.score));
        }
        // An equal score neither writes the setting nor changes the stored value, while a stored
        // -1 is beaten even by 0.
        EXPECT_EQ(d.state().Gam_HiScore[game], c.written ? c.score : c.high);
        EXPECT_EQ(d.state().Gam_Mode, Mode_Game_Over);
    }
}

TEST_F(GameOverTest, AButtonInModeTenActsAtOnce) {
    fifth_miss(0);
    // The first four waits add up to 3951 ms and just reach mode 10. The further 5000 stay well
    // inside its 30000, so it is the press that ends it.
    wait(250 + 100 + 1 + 3600 + 5000);
    ASSERT_EQ(state().Gam_Mode, Mode_Game_Over);
    press(Button::GameA);
    EXPECT_EQ(state().Gam_Mode, Mode_Game_A_Ready);
    EXPECT_FALSE(device.timer(TimerId::Timer_Miss).enabled());
    EXPECT_FALSE(device.timer(TimerId::Timer_Game_Over).enabled());
}

}  // namespace
}  // namespace tamarind::core::testing
