#pragma once

// The steps of a whole script held in memory, for a replay: 16 bytes a
// step whatever it is, the expected texts of state lines one after another
// in a pool of their own, both in blocks that are never moved or doubled as
// they grow. A script of N bytes so holds at most 16 bytes for each line
// that has a step (the shortest, "face", takes 5 bytes with its line end)
// plus the texts of its state lines, less than 4 N in all.

#include <cstdint>
#include <deque>

#include "script/script_step.h"

namespace tamarind::script {

struct NumberedStep {
    std::uint64_t number = 0;  // the line in the file, for messages
    Step step;
};

class StepList {
public:
    // Lines number at most 2^32 - 1: a script larger than 4 GiB is never held.
    void push_back(std::uint32_t line_number, const Step& step);

    std::size_t size() const { return m_steps.size(); }
    bool empty() const { return m_steps.empty(); }
    // The step as it was pushed.
    NumberedStep operator[](std::size_t i) const;
    NumberedStep back() const { return (*this)[size() - 1]; }

private:
    struct Packed {
        // seed, hiscore's score, wait's and stall's milliseconds; the clock
        // as milliseconds since 1970; a state's text: where it starts in
        // m_texts.
        std::int64_t value = 0;
        std::uint32_t line = 0;
        std::uint8_t op = 0;
        std::uint8_t small = 0;    // the button, hiscore's game, 1 for a state with a text
        std::uint16_t length = 0;  // a state's text's length (a line holds at most 4096)
    };
    static_assert(sizeof(Packed) == 16);
    static_assert(kMaxLineLength <= UINT16_MAX);

    std::deque<Packed> m_steps;
    std::deque<char> m_texts;
};

}  // namespace tamarind::script
