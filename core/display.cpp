/*
 * Holds the screen as visible flags and digit contents and records which segments changed. Writes
 * funnel through show and set_digit_content, which drop those that change nothing, so the Vid_
 * operations can set whole groups freely. take_changes hands the record over and starts a new one.
 */
#include "core/display.h"

namespace tamarind::core {

using T = SegmentTables;

// The record marks segments touched, not the net difference: one turned on and off again before
// take_changes is still reported.
void Display::show(Segment s, bool on) {
    bool& v = m_visible[index_of(s)];
    if (v == on) return;
    v = on;
    m_changed.set(index_of(s));
}

// A change is recorded under the position's own segment, whose visible flag is separate from its
// content.
void Display::set_digit_content(int position, DigitContent content) {
    if (position < 1 || position > 4) return;
    DigitContent& d = m_digits[position - 1];
    if (d == content) return;
    d = content;
    m_changed.set(index_of(T::Vid_Digit_Pos(position)));
}

void Display::set_digit(int position, int d) {
    // An invalid digit leaves the old content in place rather than blanking it.
    if (d < 0 || d > 9) return;
    set_digit_content(position, DigitContent::of(d));
}

void Display::blank_digit(int position) {
    set_digit_content(position, DigitContent::blank());
}

void Display::set_digit_skin_picture(int position) {
    set_digit_content(position, {DigitContent::Kind::SkinPicture, 0});
}

SegmentSet Display::take_changes() {
    SegmentSet changes = m_changed;
    m_changed.reset();
    return changes;
}

void Display::Vid_Show_All(bool on) {
    for (Segment s :
         {Segment::im_panel_game_a, Segment::im_panel_game_b, Segment::im_panel_time_1,
          Segment::im_panel_time_2, Segment::im_panel_time_am, Segment::im_panel_time_pm,
          Segment::im_panel_bell, Segment::im_panel_alarm, Segment::im_panel_date,
          Segment::im_panel_chrono, Segment::im_panel_time_colon}) {
        show(s, on);
    }
    // The digit positions stay visible and show 8888 even when `on` is false, so callers write or
    // blank the digits afterwards.
    for (int p = 1; p <= 4; ++p) show(T::Vid_Digit_Pos(p), true);
    Vid_Show_Panel_Score(8888, true);
    Vid_Show_Panel_Miss(on ? 10 : 0);
    Vid_Show_All_Gate(on);
    Vid_Show_All_Hero(on);
    Vid_Show_All_Item(on);
    Vid_Show_All_Miss(on);
}

void Display::Vid_Show_All_Gate(bool on) {
    show(T::Vid_Gate(1), on);
    show(T::Vid_Gate(2), on);
}

void Display::Vid_Show_All_Hero(bool on) {
    for (int p = 1; p <= 11; ++p) {
        // Position 10 has no element; without the check its computed index would hit another
        // segment.
        if (T::has_hero(p)) show(T::Vid_Hero(p), on);
    }
}

void Display::Vid_Show_All_Item(bool on) {
    for (int lane = 1; lane <= 2; ++lane) {
        for (int cell = 1; cell <= 10; ++cell) show(T::Vid_Item(lane, cell), on);
    }
}

void Display::Vid_Show_All_Miss(bool on) {
    for (int i = 1; i <= 5; ++i) show(T::Vid_Miss(i), on);
}

void Display::Vid_Show_Panel_Miss(int count) {
    for (int i = 1; i <= 10; ++i) show(T::Vid_Panel_Miss(i), i <= count);
}

void Display::Vid_Show_Panel_Score(int value, bool show) {
    // A negative value (a damaged high score from the store) shows as 0:
    // there is no minus sign on the panel, and a score is never below 0.
    const int n = value < 0 ? 0 : value % 10000;
    if (!show) {
        for (int p = 1; p <= 4; ++p) blank_digit(p);
        return;
    }
    // Blanks leading zeros but keeps inner ones: 1205 shows 1, 2, 0, 5, while 10050 wraps to 50
    // and shows two blanks, 5, 0.
    const auto place = [&](int position, int divisor) {
        if (n >= divisor) {
            set_digit(position, (n / divisor) % 10);
        } else {
            blank_digit(position);
        }
    };
    place(1, 1000);
    place(2, 100);
    place(3, 10);
    set_digit(4, n % 10);
}

// Any value other than 1 or 2 hides both gate pictures.
void Display::Vid_Show_Gate(int gate) {
    show(T::Vid_Gate(1), gate == 1);
    show(T::Vid_Gate(2), gate == 2);
}

void Display::Vid_Show_Hero(int position, bool on) {
    if (T::has_hero(position)) show(T::Vid_Hero(position), on);
}

}  // namespace tamarind::core
