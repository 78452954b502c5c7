#pragma once

// The 44 keys a device button can be bound to. The row index (1..44) is what
// the settings store keeps and the key dialog's list position plus one: the
// row order is a stored format. Codes are Windows virtual-key codes; they
// only serve the comparison in the dispatch.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tamarind::input {

inline constexpr int kKeyCount = 44;

struct KeyRow {
    int index;                    // 1..44
    std::string_view list_text;   // item text of the key dialog's lists
    std::string_view fixed_name;  // hint name of rows 37..44; rows 1..36 derive theirs
    std::uint16_t code;           // key code compared by the dispatch
    std::string_view key;         // the physical key, for people reading it
};

// clang-format off
inline constexpr std::array<KeyRow, kKeyCount> kKeyTable{{
    { 1, "0", {}, 48, "digit key 0 of the main keyboard"},
    { 2, "1", {}, 49, "digit key 1 of the main keyboard"},
    { 3, "2", {}, 50, "digit key 2 of the main keyboard"},
    { 4, "3", {}, 51, "digit key 3 of the main keyboard"},
    { 5, "4", {}, 52, "digit key 4 of the main keyboard"},
    { 6, "5", {}, 53, "digit key 5 of the main keyboard"},
    { 7, "6", {}, 54, "digit key 6 of the main keyboard"},
    { 8, "7", {}, 55, "digit key 7 of the main keyboard"},
    { 9, "8", {}, 56, "digit key 8 of the main keyboard"},
    {10, "9", {}, 57, "digit key 9 of the main keyboard"},
    {11, "A", {}, 65, "letter key A"},
    {12, "B", {}, 66, "letter key B"},
    {13, "C", {}, 67, "letter key C"},
    {14, "D", {}, 68, "letter key D"},
    {15, "E", {}, 69, "letter key E"},
    {16, "F", {}, 70, "letter key F"},
    {17, "G", {}, 71, "letter key G"},
    {18, "H", {}, 72, "letter key H"},
    {19, "I", {}, 73, "letter key I"},
    {20, "J", {}, 74, "letter key J"},
    {21, "K", {}, 75, "letter key K"},
    {22, "L", {}, 76, "letter key L"},
    {23, "M", {}, 77, "letter key M"},
    {24, "N", {}, 78, "letter key N"},
    {25, "O", {}, 79, "letter key O"},
    {26, "P", {}, 80, "letter key P"},
    {27, "Q", {}, 81, "letter key Q"},
    {28, "R", {}, 82, "letter key R"},
    {29, "S", {}, 83, "letter key S"},
    {30, "T", {}, 84, "letter key T"},
    {31, "U", {}, 85, "letter key U"},
    {32, "V", {}, 86, "letter key V"},
    {33, "W", {}, 87, "letter key W"},
    {34, "X", {}, 88, "letter key X"},
    {35, "Y", {}, 89, "letter key Y"},
    {36, "Z", {}, 90, "letter key Z"},
    // Listed up, down, left, right although their codes run 38, 40, 37, 39.
    {37, "<UP ARROW>",    "'up arrow' key",    38, "up arrow"},
    {38, "<DOWN ARROW>",  "'down arrow' key",  40, "down arrow"},
    {39, "<LEFT ARROW>",  "'left arrow' key",  37, "left arrow"},
    {40, "<RIGHT ARROW>", "'right arrow' key", 39, "right arrow"},
    {41, "<ALT>",         "'alt' key",         18, "Alt (left or right)"},
    {42, "<CTRL>",        "'ctrl' key",        17, "Ctrl (left or right)"},
    {43, "<SHIFT>",       "'shift' key",       16, "Shift (left or right)"},
    {44, "<SPACEBAR>",    "'spacebar'",        32, "space bar"},
}};
// clang-format on

constexpr bool is_key_index(std::int32_t index) {
    return index >= 1 && index <= kKeyCount;
}

// The row of a table index, or null outside 1..44.
constexpr const KeyRow* key_row(std::int32_t index) {
    return is_key_index(index) ? &kKeyTable[static_cast<std::size_t>(index - 1)] : nullptr;
}

// The row whose key delivers `code`; the codes of the table are unique.
constexpr std::optional<int> key_index_for_code(std::uint16_t code) {
    for (const KeyRow& row : kKeyTable) {
        if (row.code == code) return row.index;
    }
    return std::nullopt;
}

// `Key_Names`: the hint name of every row, [1..44]; [0] stays empty.
using KeyNameTable = std::array<std::string, kKeyCount + 1>;

// Digit and letter rows from their character codes, the others fixed.
KeyNameTable build_Key_Names();

}  // namespace tamarind::input
