/*
 * Builds the hint names by row index and stops compilation if the rows leave the order key_row
 * relies on.
 */
#include "input/key_table.h"

namespace tamarind::input {

namespace {

constexpr bool rows_in_index_order() {
    for (std::size_t i = 0; i < kKeyTable.size(); ++i) {
        if (kKeyTable[i].index != static_cast<int>(i) + 1) return false;
    }
    return true;
}
static_assert(rows_in_index_order());

std::string quoted(char c) {
    return std::string{'\'', c, '\''};
}

}  // namespace

KeyNameTable build_Key_Names() {
    KeyNameTable names;
    for (int i = 1; i <= 10; ++i) names[i] = quoted(static_cast<char>(47 + i));
    // Row 11 gives 65, 'A'; row 36 gives 90, 'Z'.
    for (int i = 11; i <= 36; ++i) names[i] = quoted(static_cast<char>(54 + i));
    // Within 1..44 key_row never returns null.
    for (int i = 37; i <= kKeyCount; ++i) names[i] = std::string(key_row(i)->fixed_name);
    return names;
}

}  // namespace tamarind::input
