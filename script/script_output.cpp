/*
 * Turns a display or a device's state into one line of text, and reports where two state lines
 * part. The first two functions only read the object they are given; state_difference works on
 * text alone and passes the differing words through quoted.
 */
#include "script/script_output.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/segments.h"
#include "script/script_step.h"

namespace tamarind::script {

std::string face_line(const core::Display& display) {
    using core::DigitContent;
    using core::Segment;
    std::string line = "face digits=\"";
    for (int p = 1; p <= 4; ++p) {
        const DigitContent& d = display.digit(p);
        // A position prints a digit only if it is visible and its content is a digit; the blank
        // otherwise keeps the field four characters wide.
        const bool shown = display.visible(core::SegmentTables::Vid_Digit_Pos(p));
        line +=
            shown && d.kind == DigitContent::Kind::Digit ? static_cast<char>('0' + d.digit) : ' ';
    }
    line += "\" lit=";
    bool first = true;
    for (const core::SegmentInfo& info : core::kSegmentTable) {
        const auto i = core::index_of(info.segment);
        // The digit positions are already reported in digits=, so lit= leaves them out. The range
        // test relies on their four indices being consecutive.
        if (i >= core::index_of(Segment::im_panel_digit_pos_1) &&
            i <= core::index_of(Segment::im_panel_digit_pos_4)) {
            continue;
        }
        if (!display.visible(info.segment)) continue;
        if (!first) line += ',';
        line += info.name;
        first = false;
    }
    return line;
}

std::string state_line(const core::Device& device) {
    const core::DeviceState& s = device.state();
    std::string line = "state t=" + std::to_string(device.now());
    const auto field = [&line](std::string_view name, int value) {
        line += ' ';
        line += name;
        line += '=';
        line += std::to_string(value);
    };
    field("mode", s.Gam_Mode);
    field("score", s.Gam_Score);
    field("misses", s.Gam_Misses);
    field("hero", s.Gam_Hero_Pos);
    field("gate", s.Gam_Gate);
    field("phase", s.Gam_Phase);
    field("limit", s.Gam_Item_Limit);
    field("hiscore", s.Gam_HiScore[1]);
    line += ',' + std::to_string(s.Gam_HiScore[2]);
    for (int lane = 1; lane <= 2; ++lane) {
        line += lane == 1 ? " lane1=" : " lane2=";
        for (int cell = 1; cell <= 10; ++cell) line += s.Gam_Lanes[lane][cell] != 0 ? '1' : '0';
    }
    return line;
}

std::string state_difference(std::string_view actual, std::string_view expected) {
    const auto words = [](std::string_view text) {
        std::vector<std::string_view> out;
        // Leading, trailing or doubled spaces give empty pieces, which are skipped. When no space
        // is left, find's npos is cut to the text's size, and the next `at` ends the loop.
        for (std::size_t at = 0; at <= text.size();) {
            const std::size_t space = std::min(text.find(' ', at), text.size());
            if (space > at) out.push_back(text.substr(at, space - at));
            at = space + 1;
        }
        return out;
    };
    const std::vector<std::string_view> got = words(actual);
    const std::vector<std::string_view> want = words(expected);
    constexpr std::size_t kShown = 4;
    std::string text;
    std::size_t shown = 0;
    // Words pair by position, so one left out shifts those after it: "a c" against "a b c" reports
    // c for b, then nothing for c. Equal word lists give an empty string.
    for (std::size_t i = 0; i < std::max(got.size(), want.size()) && shown < kShown; ++i) {
        const std::string_view g = i < got.size() ? got[i] : std::string_view("nothing");
        const std::string_view w = i < want.size() ? want[i] : std::string_view("nothing");
        if (g == w) continue;
        if (shown++ > 0) text += ", ";
        text += quoted(g) + " (expected " + quoted(w) + ")";
    }
    return text;
}

}  // namespace tamarind::script
