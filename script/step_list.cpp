/*
 * Packs each step into a fixed-size record and rebuilds the step from it on access. The value
 * field means something different from command to command, so push_back and operator[] must agree,
 * case by case, on what it holds.
 */
#include "script/step_list.h"

#include <chrono>

namespace tamarind::script {

using namespace std::chrono;

void StepList::push_back(std::uint32_t line_number, const Step& step) {
    Packed packed;
    packed.line = line_number;
    packed.op = static_cast<std::uint8_t>(step.op);
    switch (step.op) {
        case Op::Clock:
            // The date and time become one count of milliseconds: 1970-01-02 00:00:01 is stored as
            // 86401000.
            packed.value = (sys_days(step.date) + step.time_of_day).time_since_epoch().count();
            break;
        case Op::HiScore:
            packed.small = static_cast<std::uint8_t>(step.game);
            packed.value = step.number;
            break;
        case Op::Down:
        case Op::Up:
        case Op::Press:
            packed.small = static_cast<std::uint8_t>(step.button);
            break;
        case Op::State:
            if (step.expected) {
                packed.small = 1;
                // The start must be taken before the text is appended, while the pool's size is
                // still where the text will begin.
                packed.value = static_cast<std::int64_t>(m_texts.size());
                packed.length = static_cast<std::uint16_t>(step.expected->size());
                m_texts.insert(m_texts.end(), step.expected->begin(), step.expected->end());
            }
            break;
        default:
            packed.value = step.number;
            break;
    }
    m_steps.push_back(packed);
}

NumberedStep StepList::operator[](std::size_t i) const {
    const Packed& packed = m_steps[i];
    NumberedStep out;
    out.number = packed.line;
    Step& step = out.step;
    step.op = static_cast<Op>(packed.op);
    switch (step.op) {
        case Op::Clock: {
            const sys_time<milliseconds> at{milliseconds{packed.value}};
            // floor rounds towards the past, so -1 ms gives 1969-12-31 and 23:59:59.999; cutting
            // towards zero would give 1970-01-01 and a negative time.
            const sys_days day = floor<days>(at);
            step.date = year_month_day{day};
            step.time_of_day = at - day;
            break;
        }
        case Op::HiScore:
            step.game = packed.small;
            step.number = packed.value;
            break;
        case Op::Down:
        case Op::Up:
        case Op::Press:
            step.button = static_cast<core::Button>(packed.small);
            break;
        case Op::State:
            if (packed.small == 1) {
                const auto from = m_texts.begin() + packed.value;
                // The text is copied out of the pool, so the returned step does not depend on the
                // list.
                step.expected.emplace(from, from + packed.length);
            }
            break;
        default:
            step.number = packed.value;
            break;
    }
    return out;
}

}  // namespace tamarind::script
