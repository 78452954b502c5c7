/*
 * Turns button events and timer expiries into changes of one mode variable, and draws the picture
 * each mode starts with. A caller writes m_state.Gam_Mode first and then calls Gam_Set_Mode, which
 * reads it, repaints the display and arms the timers that mode needs. Time passes through
 * advance_to and resume_at, whose expiries come back through on_expiry to the handler for that
 * timer. The held flags link the two sides: the start of a game depends on both the ready timer
 * and the release of the game button.
 */
#include "core/device.h"

namespace tamarind::core {

// Indices start at 1 to match the device's numbering, so lane 0 and cell 0 of the array are left
// out of the count.
int DeviceState::items_on_field() const {
    int count = 0;
    for (int lane = 1; lane <= 2; ++lane) {
        for (int cell = 1; cell <= 10; ++cell) count += Gam_Lanes[lane][cell] != 0;
    }
    return count;
}

// Only a reference to the host is kept, so the host must outlive the device.
Device::Device(DeviceHost& host) : m_host(host) {}

// Entering this mode arms no timer, so the picture waits for TIME or a game button to move on.
void Device::start() {
    m_state.Gam_Mode = Mode_All_Segments;
    Gam_Set_Mode();
}

// Slot 0 is left alone. The display is not redrawn; a new value appears the next time a ready mode
// is entered.
void Device::set_high_scores(int game_a, int game_b) {
    m_state.Gam_HiScore[1] = game_a;
    m_state.Gam_HiScore[2] = game_b;
}

void Device::reset_high_scores() {
    set_high_scores(0, 0);
}

// With hero control off, LEFT and RIGHT still show their pressed pictures but do not move the
// hero.
void Device::clear_held_flags() {
    m_state.Inp_Time_Dir_Held = false;
    m_state.Inp_Game_A_Held = false;
    m_state.Inp_Game_B_Held = false;
    m_state.Gam_Hero_Control = false;
}

// The handlers change intervals and enable flags in m_timers while this call is still running, so
// TimerSet must tolerate changes from inside its callback.
std::uint64_t Device::advance_to(std::int64_t until) {
    return m_timers.advance_to(until, [this](TimerId id) { on_expiry(id); });
}

std::uint64_t Device::resume_at(std::int64_t until) {
    return m_timers.resume_at(until, [this](TimerId id) { on_expiry(id); });
}

// There is no default case, so a new TimerId has no effect on expiry until it gets a case here.
void Device::on_expiry(TimerId id) {
    switch (id) {
        case TimerId::Timer_Clock:
            Timer_ClockTimer();
            break;
        case TimerId::Timer_Alarm:
            Timer_AlarmTimer();
            break;
        case TimerId::Timer_Date:
            Timer_DateTimer();
            break;
        case TimerId::Timer_Game_Start:
            Timer_Game_StartTimer();
            break;
        case TimerId::Timer_Game:
            Timer_GameTimer();
            break;
        case TimerId::Timer_Point:
            Timer_PointTimer();
            break;
        case TimerId::Timer_Miss:
            Timer_MissTimer();
            break;
        case TimerId::Timer_Game_Over:
            Timer_Game_OverTimer();
            break;
    }
}

// Modes that draw a fresh picture call this first; otherwise the previous mode's timer would go on
// drawing over it. Intervals are not touched.
void Device::Gam_Stop_All_Timers() {
    for (TimerId id : {TimerId::Timer_Alarm, TimerId::Timer_Clock, TimerId::Timer_Date,
                       TimerId::Timer_Game, TimerId::Timer_Game_Over, TimerId::Timer_Game_Start,
                       TimerId::Timer_Miss, TimerId::Timer_Point}) {
        device_timer(id).set_enabled(false);
    }
}

void Device::Gam_Set_Mode() {
    DeviceState& s = m_state;
    Display& d = m_display;
    switch (s.Gam_Mode) {
        case Mode_All_Segments:
            d.Vid_Show_All(true);
            break;
        case Mode_Time_1:
            Gam_Stop_All_Timers();
            d.Vid_Show_All(false);
            d.Vid_Show_Panel_Miss(0);
            d.show(Segment::im_panel_time_1, true);
            // The 1 ms interval makes the first expiry come almost at once and replace the 8888
            // that Vid_Show_All leaves in the digits. The handler then sets its own 500 ms pace.
            device_timer(TimerId::Timer_Clock).set_interval(1);
            device_timer(TimerId::Timer_Clock).set_enabled(true);
            break;
        // Only the label changes. The clock timer started by Mode_Time_1 must keep running, so
        // this case does not stop the timers.
        case Mode_Time_2:
            d.show(Segment::im_panel_time_1, false);
            d.show(Segment::im_panel_time_2, true);
            break;
        case Mode_Alarm:
            Gam_Stop_All_Timers();
            d.Vid_Show_All(false);
            d.show(Segment::im_panel_alarm, true);
            // Writes the digits 1, 2, 0, 0, which read as 12:00 with the AM mark. The alarm timer
            // only blinks the colon, so these digits stay.
            d.Vid_Show_Panel_Score(1200, true);
            d.show(Segment::im_panel_time_am, true);
            device_timer(TimerId::Timer_Alarm).set_interval(1);
            device_timer(TimerId::Timer_Alarm).set_enabled(true);
            break;
        case Mode_Chrono:
            Gam_Stop_All_Timers();
            d.Vid_Show_All(false);
            d.show(Segment::im_panel_chrono, true);
            d.show(Segment::im_panel_time_colon, true);
            // No timer runs in this mode, so the zeros and the steady colon stay until a button
            // changes the mode.
            for (int p = 1; p <= 4; ++p) d.set_digit(p, 0);
            break;
        case Mode_Date:
            Gam_Stop_All_Timers();
            d.Vid_Show_All(false);
            d.show(Segment::im_panel_date, true);
            device_timer(TimerId::Timer_Date).set_interval(1);
            device_timer(TimerId::Timer_Date).set_enabled(true);
            break;
        case Mode_Game_A_Ready:
        case Mode_Game_B_Ready: {
            const bool game_a = s.Gam_Mode == Mode_Game_A_Ready;
            Gam_Stop_All_Timers();
            d.Vid_Show_All(false);
            d.show(game_a ? Segment::im_panel_game_a : Segment::im_panel_game_b, true);
            d.Vid_Show_Panel_Score(s.Gam_HiScore[game_a ? 1 : 2], true);
            // The hero waits off the field and the gate is closed. The state and the gate picture
            // are set together because Vid_Show_Gate changes only the display.
            s.Gam_Hero_Pos = 0;
            s.Gam_Gate = 2;
            d.Vid_Show_Gate(2);
            m_host.Snd_Play(Sample::Start);
            device_timer(TimerId::Timer_Game_Start).set_interval(3450);
            device_timer(TimerId::Timer_Game_Start).set_enabled(true);
            break;
        }
        // Nothing is cleared from the screen here: the game label and closed gate drawn by the
        // ready mode carry over, while the high score gives way to a single 0.
        case Mode_Game_A:
        case Mode_Game_B:
            s.Gam_Score = 0;
            d.Vid_Show_Panel_Score(s.Gam_Score, true);
            s.Gam_Misses = 0;
            d.Vid_Show_Panel_Miss(s.Gam_Misses);
            s.Gam_Lanes = {};
            s.Gam_Hero_Control = true;
            Gam_Set_Level();
            s.Gam_Phase = 1;
            s.Gam_Gate_Count = 4;
            s.Gam_Entry_Count = 0;
            device_timer(TimerId::Timer_Game).set_enabled(true);
            break;
        default:
            // Mode_Game_Over and anything else: the last picture stays as it is.
            break;
    }
}

// Acts once per ready mode, since it always disables its own timer. If the game button is still
// held, the mode stays ready and the button's up event starts the game instead.
void Device::Timer_Game_StartTimer() {
    DeviceState& s = m_state;
    if ((s.Gam_Mode == Mode_Game_A_Ready && !s.Inp_Game_A_Held) ||
        (s.Gam_Mode == Mode_Game_B_Ready && !s.Inp_Game_B_Held)) {
        // The ready modes 6 and 7 become the game modes 8 and 9.
        s.Gam_Mode += 2;
        Gam_Set_Mode();
    }
    device_timer(TimerId::Timer_Game_Start).set_enabled(false);
}

// --- buttons ---------------------------------------------------------------
//
// Every down event shows its pressed picture and every up event hides it,
// whatever the mode; the held flags then absorb auto-repeat. TIME, LEFT and
// RIGHT share one held flag, as the device's wiring does.

namespace {

// The mode a game button selects from `mode`, or -1 when it does nothing.
int game_button_target(int mode, int ready_mode) {
    switch (mode) {
        // From the all-segments picture a game button only brings up the clock; a second press is
        // needed to reach the ready mode.
        case Mode_All_Segments:
            return Mode_Time_1;
        case Mode_Time_1:
        case Mode_Time_2:
        case Mode_Alarm:
        case Mode_Chrono:
        case Mode_Date:
        case Mode_Game_Over:
            return ready_mode;
        // Covers the ready and running modes, so a game button cannot restart or switch a game
        // under way.
        default:
            return -1;
    }
}

}  // namespace

void Device::inp_game_a_down() {
    m_display.show(Segment::btn_game_a_down, true);
    if (m_state.Inp_Game_A_Held) return;
    // Set even when the press selects nothing. Timer_Game_StartTimer also reads this flag to see
    // whether the button is still down.
    m_state.Inp_Game_A_Held = true;
    if (const int to = game_button_target(m_state.Gam_Mode, Mode_Game_A_Ready); to >= 0) {
        m_state.Gam_Mode = to;
        Gam_Set_Mode();
    }
}

void Device::inp_game_a_up() {
    m_display.show(Segment::btn_game_a_down, false);
    m_state.Inp_Game_A_Held = false;
    // A disabled start timer in ready mode means the wait ran out with the button held. Released
    // after 1000 ms, the timer is still enabled and its expiry at 3450 ms starts the game;
    // released after 5000 ms, the game starts here.
    if (m_state.Gam_Mode == Mode_Game_A_Ready &&
        !device_timer(TimerId::Timer_Game_Start).enabled()) {
        m_state.Gam_Mode = Mode_Game_A;
        Gam_Set_Mode();
    }
}

void Device::inp_game_b_down() {
    m_display.show(Segment::btn_game_b_down, true);
    if (m_state.Inp_Game_B_Held) return;
    m_state.Inp_Game_B_Held = true;
    if (const int to = game_button_target(m_state.Gam_Mode, Mode_Game_B_Ready); to >= 0) {
        m_state.Gam_Mode = to;
        Gam_Set_Mode();
    }
}

void Device::inp_game_b_up() {
    m_display.show(Segment::btn_game_b_down, false);
    m_state.Inp_Game_B_Held = false;
    // Same hand-over with the start timer as for game A, judged by game B's own mode and held
    // flag.
    if (m_state.Gam_Mode == Mode_Game_B_Ready &&
        !device_timer(TimerId::Timer_Game_Start).enabled()) {
        m_state.Gam_Mode = Mode_Game_B;
        Gam_Set_Mode();
    }
}

void Device::inp_time_down() {
    m_display.show(Segment::btn_time_down, true);
    if (m_state.Inp_Time_Dir_Held) return;
    m_state.Inp_Time_Dir_Held = true;
    const int mode = m_state.Gam_Mode;
    if ((mode >= Mode_All_Segments && mode <= Mode_Date) || mode == Mode_Game_Over) {
        // Steps through modes 1 to 5 and wraps: 0 gives 1, 5 gives 1, and 10 (game over) also
        // gives 1. Ready and running games ignore TIME.
        m_state.Gam_Mode = mode + 1 > Mode_Date ? Mode_Time_1 : mode + 1;
        Gam_Set_Mode();
    }
}

void Device::inp_time_up() {
    m_display.show(Segment::btn_time_down, false);
    m_state.Inp_Time_Dir_Held = false;
}

void Device::inp_left_down() {
    m_display.show(Segment::btn_left_down, true);
    if (m_state.Inp_Time_Dir_Held) return;
    m_state.Inp_Time_Dir_Held = true;
    // The lower bound is 2 because the hero cannot walk left out of position 1; 0 and 11 are off
    // the range as well.
    if (m_state.Gam_Hero_Control && m_state.Gam_Hero_Pos >= 2 && m_state.Gam_Hero_Pos <= 9) {
        hero_left();
    }
}

void Device::inp_left_up() {
    m_display.show(Segment::btn_left_down, false);
    m_state.Inp_Time_Dir_Held = false;
}

void Device::inp_right_down() {
    m_display.show(Segment::btn_right_down, true);
    if (m_state.Inp_Time_Dir_Held) return;
    m_state.Inp_Time_Dir_Held = true;
    // Position 0 is accepted here but not by LEFT, so from off the field only RIGHT has an effect.
    if (m_state.Gam_Hero_Control && m_state.Gam_Hero_Pos >= 0 && m_state.Gam_Hero_Pos <= 9) {
        hero_right();
    }
}

void Device::inp_right_up() {
    m_display.show(Segment::btn_right_down, false);
    m_state.Inp_Time_Dir_Held = false;
}

void Device::button_down(Button b) {
    switch (b) {
        case Button::GameA:
            inp_game_a_down();
            break;
        case Button::GameB:
            inp_game_b_down();
            break;
        case Button::Time:
            inp_time_down();
            break;
        case Button::Left:
            inp_left_down();
            break;
        case Button::Right:
            inp_right_down();
            break;
    }
}

// Each down event needs its up event: a lost one leaves the held flag set, and later presses are
// ignored until an up event or clear_held_flags resets it.
void Device::button_up(Button b) {
    switch (b) {
        case Button::GameA:
            inp_game_a_up();
            break;
        case Button::GameB:
            inp_game_b_up();
            break;
        case Button::Time:
            inp_time_up();
            break;
        case Button::Left:
            inp_left_up();
            break;
        case Button::Right:
            inp_right_up();
            break;
    }
}

}  // namespace tamarind::core
