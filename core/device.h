#pragma once

// The simulated handheld: its state, eleven modes, eight timers, five
// buttons, both games and the clock displays, on a virtual millisecond
// clock. A plain library: everything from outside comes through DeviceHost,
// and the owner advances time.
//
// Typical owner loop: call button events as the user acts, call
// advance_to() when the next due time (next_due()) is reached, then read
// display().take_changes() and repaint those segments.

#include <array>
#include <cstdint>
#include <optional>

#include "core/display.h"
#include "core/host.h"
#include "core/timers.h"

namespace tamarind::core {

enum Mode : int {
    Mode_All_Segments = 0,
    Mode_Time_1 = 1,
    Mode_Time_2 = 2,
    Mode_Alarm = 3,
    Mode_Chrono = 4,
    Mode_Date = 5,
    Mode_Game_A_Ready = 6,
    Mode_Game_B_Ready = 7,
    Mode_Game_A = 8,
    Mode_Game_B = 9,
    Mode_Game_Over = 10,
};

enum class Button : std::uint8_t { GameA, GameB, Time, Left, Right };

// The device's variables. Outside the core only Gam_Mode (the start-up),
// Gam_HiScore (read at start, reset from the menu) and the held flags are
// meant to be touched; tests may set up any of it.
struct DeviceState {
    int Gam_Mode = 0;
    int Gam_Score = 0;
    std::array<int, 3> Gam_HiScore{};  // [1] game A, [2] game B
    int Gam_Misses = 0;
    int Gam_Hero_Pos = 0;                            // 0 off the field, 1..9, 11 through the gate
    int Gam_Gate = 0;                                // 1 open, 2 closed
    std::array<std::array<int, 11>, 3> Gam_Lanes{};  // [lane 1..2][cell 1..10]
    int Gam_Item_Limit = 0;
    int Gam_Phase = 0;
    int Gam_Gate_Count = 0;
    int Gam_Entry_Count = 0;
    int Gam_Miss_Kind = 0;
    int Gam_Miss_Step = 0;
    bool Gam_Hero_Control = false;
    bool Inp_Game_A_Held = false;
    bool Inp_Game_B_Held = false;
    bool Inp_Time_Dir_Held = false;

    int items_on_field() const;
};

class Device {
public:
    explicit Device(DeviceHost& host);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // --- entry points for the program ---

    // The start-up dialog's play action, device half: mode 0, all segments.
    void start();
    // The high scores as read from the settings store at start.
    void set_high_scores(int game_a, int game_b);
    // "Reset Hiscores": both back to 0 (the caller writes the store).
    void reset_high_scores();
    // Clears the held flags and hero control, as the main window's creation does.
    void clear_held_flags();

    // --- the button events ---
    void inp_game_a_down();
    void inp_game_a_up();
    void inp_game_b_down();
    void inp_game_b_up();
    void inp_time_down();
    void inp_time_up();
    void inp_left_down();
    void inp_left_up();
    void inp_right_down();
    void inp_right_up();
    void button_down(Button b);
    void button_up(Button b);

    // --- time ---
    std::int64_t now() const { return m_timers.now(); }
    std::optional<std::int64_t> next_due() const { return m_timers.next_due(); }
    // Runs every expiry due up to `until` and leaves the clock there.
    std::uint64_t advance_to(std::int64_t until);
    std::uint64_t advance_by(std::int64_t ms) { return advance_to(now() + ms); }
    // After a stall of the owner's loop: each running timer due by `until`
    // expires once and goes on from there (TimerSet::resume_at), so that the
    // device does not play through the missed time at once.
    std::uint64_t resume_at(std::int64_t until);

    // --- inspection ---
    const DeviceState& state() const { return m_state; }
    DeviceState& state() { return m_state; }
    Display& display() { return m_display; }
    const Display& display() const { return m_display; }
    const DeviceTimer& timer(TimerId id) const { return m_timers[id]; }

    // --- the device's own operations, public so tests can drive them ---
    void Gam_Set_Mode();
    void Gam_Stop_All_Timers();
    void Gam_Set_Level();
    void Gam_Check_Miss();

    void Timer_ClockTimer();
    void Timer_AlarmTimer();
    void Timer_DateTimer();
    void Timer_Game_StartTimer();
    void Timer_GameTimer();
    void Timer_PointTimer();
    void Timer_MissTimer();
    void Timer_Game_OverTimer();

private:
    DeviceTimer& device_timer(TimerId id) { return m_timers[id]; }
    void on_expiry(TimerId id);

    void hero_left();
    void hero_right();
    void step_hero_to(int position);  // a walk, checked for a miss at once
    void start_miss();
    void redraw_items();
    void show_clock_digits(int left, int right, bool blank_left_tens, bool blank_right_tens);

    DeviceHost& m_host;
    DeviceState m_state;
    Display m_display;
    TimerSet m_timers;
};

}  // namespace tamarind::core
