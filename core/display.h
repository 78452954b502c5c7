#pragma once

// The device's screen as data: the visible flag of every segment, what each
// of the four digit positions shows, and a record of what changed since the
// window last looked. The Vid_ operations of the device work on it; the
// window layer reads it and repaints only the elements that changed.

#include <array>
#include <bitset>
#include <cstdint>

#include "core/segments.h"

namespace tamarind::core {

// What a digit position shows. A position shows the picture of one of the
// ten number elements, no picture (blank), or the picture the skin gives the
// position itself, which it shows from a skin load until the device next
// writes that position.
struct DigitContent {
    enum class Kind : std::uint8_t { Blank, Digit, SkinPicture };
    Kind kind = Kind::Blank;
    int digit = 0;  // 0..9 when kind is Digit

    friend bool operator==(const DigitContent&, const DigitContent&) = default;
    static constexpr DigitContent blank() { return {}; }
    static constexpr DigitContent of(int d) { return {Kind::Digit, d}; }
};

using SegmentSet = std::bitset<kSegmentCount>;

// Calls f(segment) for each segment in the set, in enum order, visiting only
// the set bits: the window does this after every event.
template <class F>
void for_each_segment(const SegmentSet& set, F&& f) {
#if defined(__GLIBCXX__)
    for (std::size_t i = set._Find_first(); i < set.size(); i = set._Find_next(i)) {
        f(static_cast<Segment>(i));
    }
#else
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (set[i]) f(static_cast<Segment>(i));
    }
#endif
}

class Display {
public:
    // Every segment hidden and every digit position blank, as at creation.
    Display() = default;

    bool visible(Segment s) const { return m_visible[index_of(s)]; }
    void show(Segment s, bool on);
    void toggle(Segment s) { show(s, !visible(s)); }

    // Digit positions are numbered 1..4, position 1 leftmost.
    const DigitContent& digit(int position) const { return m_digits[position - 1]; }
    void set_digit(int position, int d);
    void blank_digit(int position);
    // Called by the skin loader after it gave a position a picture of its own.
    void set_digit_skin_picture(int position);

    // The segments whose visible flag or digit content changed since the
    // last call, which clears the record.
    SegmentSet take_changes();
    const SegmentSet& pending_changes() const { return m_changed; }

    // The device's segment operations. Each sets every element it covers,
    // whether or not it changes; only real changes are recorded.
    void Vid_Show_All(bool on);
    void Vid_Show_All_Gate(bool on);
    void Vid_Show_All_Hero(bool on);
    void Vid_Show_All_Item(bool on);
    void Vid_Show_All_Miss(bool on);
    void Vid_Show_Panel_Miss(int count);
    void Vid_Show_Panel_Score(int value, bool show);
    void Vid_Show_Gate(int gate);
    void Vid_Show_Hero(int position, bool on);

private:
    void set_digit_content(int position, DigitContent content);

    std::array<bool, kSegmentCount> m_visible{};
    std::array<DigitContent, 4> m_digits{};
    SegmentSet m_changed;
};

// The lookup tables that address segments by index, 1-based like the
// device's own numbering (Vid_Number by digit 0..9). Vid_Hero has no element
// at positions 0 and 10; callers check has_hero first.
struct SegmentTables {
    static constexpr Segment Vid_Digit_Pos(int position) {
        return static_cast<Segment>(index_of(Segment::im_panel_digit_pos_1) + position - 1);
    }
    static constexpr Segment Vid_Number(int d) {
        return static_cast<Segment>(index_of(Segment::im_panel_number_0) + d);
    }
    static constexpr Segment Vid_Panel_Miss(int i) {
        return static_cast<Segment>(index_of(Segment::im_panel_miss_01) + i - 1);
    }
    static constexpr bool has_hero(int position) {
        return (position >= 1 && position <= 9) || position == 11;
    }
    static constexpr Segment Vid_Hero(int position) {
        return position == 11 ? Segment::im_hero_11
                              : static_cast<Segment>(index_of(Segment::im_hero_01) + position - 1);
    }
    static constexpr Segment Vid_Miss(int i) {
        return static_cast<Segment>(index_of(Segment::im_miss_1) + i - 1);
    }
    static constexpr Segment Vid_Gate(int gate) {
        return gate == 1 ? Segment::im_gate_1_up : Segment::im_gate_2_down;
    }
    static constexpr Segment Vid_Item(int lane, int cell) {
        const Segment first = lane == 1 ? Segment::im_item_1_01 : Segment::im_item_2_01;
        return static_cast<Segment>(index_of(first) + cell - 1);
    }
};

}  // namespace tamarind::core
