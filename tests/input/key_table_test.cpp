/*
 * Compares the key table, row by row, with a second copy written out by hand, and checks the
 * lookups in both directions: from row number to row and from key code back to row number. Row
 * numbers are what the settings store keeps, so moving a row would change the meaning of values
 * already saved.
 */
#include "input/key_table.h"

#include <gtest/gtest.h>

namespace tamarind::input {
namespace {

// One row as it should be: `list_text` is what the dialog's lists show, `name` the wording used
// inside the hints.
struct ExpectedRow {
    int index;
    const char* list_text;
    const char* name;
    int code;
};

// clang-format off
constexpr ExpectedRow kExpected[] = {
    { 1, "0", "'0'", 48}, { 2, "1", "'1'", 49}, { 3, "2", "'2'", 50}, { 4, "3", "'3'", 51},
    { 5, "4", "'4'", 52}, { 6, "5", "'5'", 53}, { 7, "6", "'6'", 54}, { 8, "7", "'7'", 55},
    { 9, "8", "'8'", 56}, {10, "9", "'9'", 57},
    {11, "A", "'A'", 65}, {12, "B", "'B'", 66}, {13, "C", "'C'", 67}, {14, "D", "'D'", 68},
    {15, "E", "'E'", 69}, {16, "F", "'F'", 70}, {17, "G", "'G'", 71}, {18, "H", "'H'", 72},
    {19, "I", "'I'", 73}, {20, "J", "'J'", 74}, {21, "K", "'K'", 75}, {22, "L", "'L'", 76},
    {23, "M", "'M'", 77}, {24, "N", "'N'", 78}, {25, "O", "'O'", 79}, {26, "P", "'P'", 80},
    {27, "Q", "'Q'", 81}, {28, "R", "'R'", 82}, {29, "S", "'S'", 83}, {30, "T", "'T'", 84},
    {31, "U", "'U'", 85}, {32, "V", "'V'", 86}, {33, "W", "'W'", 87}, {34, "X", "'X'", 88},
    {35, "Y", "'Y'", 89}, {36, "Z", "'Z'", 90},
    {37, "<UP ARROW>",    "'up arrow' key",    38},
    {38, "<DOWN ARROW>",  "'down arrow' key",  40},
    {39, "<LEFT ARROW>",  "'left arrow' key",  37},
    {40, "<RIGHT ARROW>", "'right arrow' key", 39},
    {41, "<ALT>",         "'alt' key",         18},
    {42, "<CTRL>",        "'ctrl' key",        17},
    {43, "<SHIFT>",       "'shift' key",       16},
    {44, "<SPACEBAR>",    "'spacebar'",        32},
};
// clang-format on
static_assert(std::size(kExpected) == kKeyCount);

TEST(KeyTable, RowsListTextsNamesAndCodes) {
    const KeyNameTable names = build_Key_Names();
    // Rows count from 1, so slot 0 of the name table is there but empty.
    EXPECT_EQ(names[0], "");
    for (const ExpectedRow& want : kExpected) {
        SCOPED_TRACE(want.index);
        const KeyRow* row = key_row(want.index);
        // Stops the test on a missing row, since the lines below dereference it.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->index, want.index);
        EXPECT_EQ(row->list_text, want.list_text);
        EXPECT_EQ(row->code, want.code);
        EXPECT_EQ(names[want.index], want.name);
        // The way back must end on the same row, which also proves that no two rows share a code:
        // the lookup could return only one of them.
        EXPECT_EQ(key_index_for_code(row->code), want.index);
    }
}

TEST(KeyTable, NoRowOutsideOneToFortyFour) {
    // 0 and 45 lie directly outside the valid range of 1 to 44.
    for (int index : {0, -1, 45, 1000}) EXPECT_EQ(key_row(index), nullptr) << index;
    // Keypad 1, Enter, F1: codes no row delivers.
    for (int code : {0, 97, 13, 112}) {
        EXPECT_FALSE(key_index_for_code(static_cast<std::uint16_t>(code))) << code;
    }
}

}  // namespace
}  // namespace tamarind::input
