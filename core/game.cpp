// The two games: the game step, the level table, hero moves, points, misses
// and the game-over sequence.

#include <array>

#include "core/device.h"

namespace tamarind::core {

namespace {

using T = SegmentTables;

// Which cell hits the hero in each column. Rows are in miss-kind order, so a
// later row overrides an earlier one when both cells of a column hold items.
struct DangerCell {
    int first_position, last_position;
    int lane, cell;
    int miss_kind;
    int miss_figure;  // index into Vid_Miss
};

constexpr std::array<DangerCell, 9> kDangerTable{{
    {1, 1, 1, 1, 1, 1},
    {2, 3, 2, 2, 2, 2},
    {2, 3, 2, 3, 3, 2},
    {4, 5, 1, 4, 4, 3},
    {4, 5, 1, 5, 5, 3},
    {6, 7, 2, 6, 6, 4},
    {6, 7, 2, 7, 7, 4},
    {8, 9, 1, 8, 8, 5},
    {8, 9, 1, 9, 9, 5},
}};

// Where LEFT and RIGHT take the hero from each position; -1 = stays.
// RIGHT from 9 is the gate, handled separately.
constexpr std::array<int, 12> kAfterLeft{-1, -1, 1, 2, 2, 4, 4, 6, 6, 8, -1, -1};
// Apart from position 1, LEFT lands on even positions and RIGHT on odd ones. A pair such as 2 and
// 3 shares its danger rows: from 3, LEFT gives 2 with the same cells to fear, and a second LEFT
// gives 1.
constexpr std::array<int, 12> kAfterRight{1, 3, 3, 5, 5, 7, 7, 9, 9, -1, -1, -1};

// Rows stand in ascending order of below, because level_value takes the first one that fits.
struct LevelRow {
    int below;  // applies while s < below
    int value;
};

// Item limit and step interval by s = score mod 100, for game A and game B.
constexpr std::array<LevelRow, 3> kLimitA{{{4, 1}, {30, 3}, {100, 5}}};
constexpr std::array<LevelRow, 3> kLimitB{{{4, 1}, {24, 4}, {100, 6}}};
constexpr std::array<LevelRow, 3> kIntervalA{{{40, 520}, {70, 440}, {100, 380}}};
constexpr std::array<LevelRow, 3> kIntervalB{{{40, 440}, {70, 380}, {100, 320}}};

int level_value(const std::array<LevelRow, 3>& rows, int s) {
    for (const LevelRow& row : rows) {
        if (s < row.below) return row.value;
    }
    return rows.back().value;
}

}  // namespace

// Needs the new score in place before the call. Outside the two games it leaves limit and interval
// as they are. Game A at score 104 gives s = 4, which is past the first limit row, so the limit is
// 3 and the interval 520 ms.
void Device::Gam_Set_Level() {
    DeviceState& s = m_state;
    if (s.Gam_Mode != Mode_Game_A && s.Gam_Mode != Mode_Game_B) return;
    // The score only grows; the levels repeat every hundred points.
    const int level_score = s.Gam_Score % 100;
    const bool game_a = s.Gam_Mode == Mode_Game_A;
    s.Gam_Item_Limit = level_value(game_a ? kLimitA : kLimitB, level_score);
    // An unchanged interval leaves the running countdown alone; crossing a bound, such as 39 to 40
    // points, restarts it with the new length.
    device_timer(TimerId::Timer_Game)
        .set_interval(level_value(game_a ? kIntervalA : kIntervalB, level_score));
}

// Sets Gam_Miss_Kind on a hit but does not clear it otherwise, so callers zero it first. Positions
// 0 and 11 match no row, so the hero cannot be hit there.
void Device::Gam_Check_Miss() {
    DeviceState& s = m_state;
    for (const DangerCell& row : kDangerTable) {
        if (s.Gam_Hero_Pos >= row.first_position && s.Gam_Hero_Pos <= row.last_position &&
            s.Gam_Lanes[row.lane][row.cell] != 0) {
            s.Gam_Miss_Kind = row.miss_kind;
        }
    }
}

void Device::redraw_items() {
    for (int lane = 1; lane <= 2; ++lane) {
        for (int cell = 1; cell <= 10; ++cell) {
            m_display.show(T::Vid_Item(lane, cell), m_state.Gam_Lanes[lane][cell] != 0);
        }
    }
}

void Device::Timer_GameTimer() {
    DeviceState& s = m_state;
    // Read before the shift, so an item about to leave the lane still counts against the limit on
    // this step.
    const int count = s.items_on_field();

    auto& lane1 = s.Gam_Lanes[1];
    auto& lane2 = s.Gam_Lanes[2];
    int* entry;
    int neighbour;
    if (s.Gam_Phase == 1) {
        // Lane 1 moves towards cell 1 and the item there drops off. Ascending order reads each
        // cell before it is overwritten; lane 2 runs the other way and so copies in descending
        // order.
        for (int c = 1; c <= 9; ++c) lane1[c] = lane1[c + 1];
        entry = &lane1[10];
        neighbour = lane1[9];
    } else {
        for (int c = 10; c >= 2; --c) lane2[c] = lane2[c - 1];
        entry = &lane2[1];
        neighbour = lane2[2];
    }
    // The draw is made on every step, even when a later rule decides.
    int item = m_host.random_0_to_3() == 0 ? 1 : 0;
    // The order of these rules matters: a filled neighbour or a full field cancels the draw, but
    // the empty-field rule comes last and forces an item in.
    if (neighbour != 0) item = 0;
    if (count >= s.Gam_Item_Limit) item = 0;
    if (count == 0) item = 1;
    *entry = item;

    redraw_items();
    m_host.Snd_Play(s.Gam_Phase == 1 ? Sample::Moveup : Sample::Movedown);

    // Runs before the miss check, so a hero put on position 1 by the tenth count can be hit by
    // lane 1, cell 1 in the same step.
    if (s.Gam_Hero_Pos == 0) {
        ++s.Gam_Entry_Count;
        if (s.Gam_Entry_Count == 10) {
            s.Gam_Hero_Pos = 1;
            m_display.Vid_Show_Hero(1, true);
        }
    }

    s.Gam_Miss_Kind = 0;
    Gam_Check_Miss();
    if (s.Gam_Miss_Kind != 0) {
        start_miss();
        // Leaving here skips the phase switch and the gate count, so when play resumes after a
        // miss, the lane just moved is the first to move again.
        return;
    }

    s.Gam_Phase = s.Gam_Phase == 1 ? 2 : 1;
    if (++s.Gam_Gate_Count == 8) {
        s.Gam_Gate_Count = 0;
        s.Gam_Gate = s.Gam_Gate == 1 ? 2 : 1;
        m_display.Vid_Show_Gate(s.Gam_Gate);
    }
}

void Device::hero_left() {
    const int to = kAfterLeft[m_state.Gam_Hero_Pos];
    if (to >= 0) step_hero_to(to);
}

// The old picture is hidden before Gam_Hero_Pos changes, since the position is what selects it.
// Unlike entering, a move is checked for a hit at once.
void Device::step_hero_to(int position) {
    DeviceState& s = m_state;
    m_display.Vid_Show_Hero(s.Gam_Hero_Pos, false);
    s.Gam_Hero_Pos = position;
    m_display.Vid_Show_Hero(position, true);
    s.Gam_Miss_Kind = 0;
    Gam_Check_Miss();
    if (s.Gam_Miss_Kind != 0) start_miss();
}

void Device::hero_right() {
    DeviceState& s = m_state;
    if (s.Gam_Hero_Pos == 0) {
        // Entering is never checked at once; the next game step checks.
        s.Gam_Hero_Pos = 1;
        m_display.Vid_Show_Hero(1, true);
        return;
    }
    if (s.Gam_Hero_Pos == 9) {
        if (s.Gam_Gate != 1) return;
        m_display.Vid_Show_Hero(9, false);
        s.Gam_Hero_Pos = 11;
        m_display.Vid_Show_Hero(11, true);
        m_host.Snd_Play(Sample::Point);
        ++s.Gam_Score;
        m_display.Vid_Show_Panel_Score(s.Gam_Score, true);
        Gam_Set_Level();
        // Control stays off while the hero stands on 11, until Timer_PointTimer puts him back to 0
        // after 200 ms. Timer_Game is not stopped here, so items go on moving.
        s.Gam_Hero_Control = false;
        device_timer(TimerId::Timer_Point).set_interval(200);
        device_timer(TimerId::Timer_Point).set_enabled(true);
        return;
    }
    const int to = kAfterRight[s.Gam_Hero_Pos];
    if (to >= 0) step_hero_to(to);
}

void Device::Timer_PointTimer() {
    DeviceState& s = m_state;
    m_display.Vid_Show_Hero(s.Gam_Hero_Pos, false);
    s.Gam_Hero_Pos = 0;
    s.Gam_Hero_Control = true;
    device_timer(TimerId::Timer_Point).set_enabled(false);
}

void Device::start_miss() {
    Gam_Stop_All_Timers();
    m_state.Gam_Hero_Control = false;
    m_state.Gam_Miss_Step = 1;
    device_timer(TimerId::Timer_Miss).set_interval(250);
    device_timer(TimerId::Timer_Miss).set_enabled(true);
}

void Device::Timer_MissTimer() {
    DeviceState& s = m_state;
    if (s.Gam_Miss_Step == 1) {
        for (const DangerCell& row : kDangerTable) {
            if (row.miss_kind != s.Gam_Miss_Kind) continue;
            // The cell keeps its item; only its picture gives way to the figure.
            m_display.show(T::Vid_Item(row.lane, row.cell), false);
            m_display.show(T::Vid_Miss(row.miss_figure), true);
        }
        m_host.Snd_Play(Sample::Miss);
        ++s.Gam_Misses;
        m_display.Vid_Show_Panel_Miss(s.Gam_Misses);
        device_timer(TimerId::Timer_Miss)
            .set_interval(s.Gam_Misses == 5 ? 100
                                            : device_timer(TimerId::Timer_Game).interval() + 300);
    } else if (s.Gam_Miss_Step == 2) {
        if (s.Gam_Misses == 5) {
            // Game over. Timer_Miss keeps running; its later expiries do nothing.
            s.Gam_Phase = 1;
            // Gam_Phase now changes meaning, from the lane to move to the stage of
            // Timer_Game_OverTimer.
            device_timer(TimerId::Timer_Game_Over).set_interval(1);
            device_timer(TimerId::Timer_Game_Over).set_enabled(true);
        } else {
            m_display.Vid_Show_All_Miss(false);
            redraw_items();
            m_display.Vid_Show_Hero(s.Gam_Hero_Pos, false);
            s.Gam_Hero_Pos = 0;
            s.Gam_Hero_Control = true;
            device_timer(TimerId::Timer_Game).set_interval(1);
            device_timer(TimerId::Timer_Game).set_enabled(true);
            // Replaces the interval of 1 with the level's own and so restarts the countdown: play
            // resumes a full step later, not after 1 ms.
            Gam_Set_Level();
            device_timer(TimerId::Timer_Miss).set_enabled(false);
        }
    }
    ++s.Gam_Miss_Step;
}

// Each expiry runs one stage and sets the wait for the next: the sound, then after 3600 ms the
// high score and game-over mode, then after 30000 ms Mode_Time_1.
void Device::Timer_Game_OverTimer() {
    DeviceState& s = m_state;
    switch (s.Gam_Phase) {
        case 1:
            m_host.Snd_Play(Sample::Gameover);
            device_timer(TimerId::Timer_Game_Over).set_interval(3600);
            break;
        case 2: {
            // The game is taken from Gam_Mode, so the score has to be compared before the mode
            // changes. An equal score is not stored.
            const int game = s.Gam_Mode == Mode_Game_A ? 1 : s.Gam_Mode == Mode_Game_B ? 2 : 0;
            if (game != 0 && s.Gam_Score > s.Gam_HiScore[game]) {
                s.Gam_HiScore[game] = s.Gam_Score;
                m_host.write_integer_setting(game == 1 ? "HiScore1" : "HiScore2", s.Gam_Score);
            }
            s.Gam_Mode = Mode_Game_Over;
            Gam_Set_Mode();
            device_timer(TimerId::Timer_Game_Over).set_interval(30000);
            break;
        }
        case 3:
            s.Gam_Mode = Mode_Time_1;
            Gam_Set_Mode();
            device_timer(TimerId::Timer_Game_Over).set_enabled(false);
            break;
        default:
            break;
    }
    ++s.Gam_Phase;
}

}  // namespace tamarind::core
