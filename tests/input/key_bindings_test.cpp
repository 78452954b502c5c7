/*
 * Turns stored key numbers into working bindings and checks the result, with a fresh in-memory
 * store and a fresh KeyBindings in each test. A stored number is a row of the key table, counted
 * from 1; Index keeps it and Code holds the key code taken from that row. set_up reads the five
 * values, puts defaults in place of unusable ones and writes all five back; until it runs, Index
 * and Code are 0. The tests then look at the table, the store, the hint texts and the lookup from
 * key code to button.
 */
#include "input/key_bindings.h"

#include <gtest/gtest.h>

#include "fake_settings.h"

namespace tamarind::input {
namespace {

using core::Button;
using testing::FakeSettings;

// Six hints for five bindings: entry 3 names no key, so bindings 1 to 3 own hints 0 to 2, while
// bindings 4 and 5 own hints 4 and 5.
const std::array<std::string, kHintCount> kDefaultHints{
    "click or press '1' to start game A (hold to view highscore)",
    "click or press '2' to start game B (hold to view highscore)",
    "click or press '3' to switch mode",
    "button disabled",
    "click or press 'left arrow' key",
    "click or press 'right arrow' key",
};

// Drops the pictures, so that one comparison covers all six texts and also catches a change in a
// hint that should have stayed as it was.
std::array<std::string, kHintCount> hint_texts(const KeyBindings& keys) {
    std::array<std::string, kHintCount> texts;
    const auto hints = keys.button_hints();
    for (std::size_t i = 0; i < hints.size(); ++i) texts[i] = hints[i].text;
    return texts;
}

TEST(KeyBindings, FirstStartReadsDefaultsAndWritesAllFiveBack) {
    FakeSettings store;
    KeyBindings keys;
    for (int n = 1; n <= kBindingCount; ++n) {
        EXPECT_EQ(keys.Key_Bindings()[n].Index, 0);
        EXPECT_EQ(keys.Key_Bindings()[n].Code, 0);
    }

    keys.set_up(store);

    // All five written back in one write.
    const std::vector<std::string> calls{
        "read Key1", "read Key2", "read Key3",
        "read Key4", "read Key5", "write Key1=2 Key2=3 Key3=4 Key4=39 Key5=40",
    };
    EXPECT_EQ(store.log, calls);
    const std::map<std::string, std::string, std::less<>> stored{
        {"Key1", "2"}, {"Key2", "3"}, {"Key3", "4"}, {"Key4", "39"}, {"Key5", "40"}};
    EXPECT_EQ(store.values, stored);

    // Row and key code for bindings 1 to 5. The two number ranges overlap: 39 is the row of the
    // left arrow (code 37) but also the code of the right arrow (row 40).
    const std::pair<int, int> index_code[] = {{2, 49}, {3, 50}, {4, 51}, {39, 37}, {40, 39}};
    for (int n = 1; n <= kBindingCount; ++n) {
        EXPECT_EQ(keys.Key_Bindings()[n].Index, index_code[n - 1].first) << n;
        EXPECT_EQ(keys.Key_Bindings()[n].Code, index_code[n - 1].second) << n;
    }
    EXPECT_EQ(hint_texts(keys), kDefaultHints);

    const char* pictures[] = {"btn_game_a_top", "btn_game_b_top", "btn_time_top",
                              "btn_set_top",    "btn_left_top",   "btn_right_top"};
    const auto hints = keys.button_hints();
    for (int i = 0; i < kHintCount; ++i) EXPECT_EQ(hints[i].picture, pictures[i]);
}

// One stored value each; the other four bindings keep their defaults.
struct StoredCase {
    // "Key" and one digit; the test takes the binding number from that digit.
    const char* name;
    const char* stored;
    int index;            // binding index after the start-up
    const char* written;  // what the store holds afterwards
    int code;
    int hint;  // which hint changes
    // Null when the stored value is refused; all hints then keep their default texts and `hint` is
    // not used.
    const char* hint_text;
};

class StoredBinding : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredBinding, IsReadWrittenBackAndNamedInItsHint) {
    const StoredCase& c = GetParam();
    FakeSettings store;
    store.values[c.name] = c.stored;
    KeyBindings keys;
    keys.set_up(store);

    // The character at position 3 is the digit: "Key4" gives 4.
    const int n = c.name[3] - '0';
    EXPECT_EQ(keys.Key_Bindings()[n].Index, c.index);
    EXPECT_EQ(keys.Key_Bindings()[n].Code, c.code);
    EXPECT_EQ(store.values[c.name], c.written);

    auto want = kDefaultHints;
    if (c.hint_text) want[c.hint] = c.hint_text;
    EXPECT_EQ(hint_texts(keys), want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredBinding,
    ::testing::Values(StoredCase{"Key3", "44", 44, "44", 32, 2,
                                 "click or press 'spacebar' to switch mode"},
                      StoredCase{"Key1", "11", 11, "11", 65, 0,
                                 "click or press 'A' to start game A (hold to view highscore)"},
                      StoredCase{"Key5", "43", 43, "43", 16, 5, "click or press 'shift' key"},
                      StoredCase{"Key2", "1", 1, "1", 48, 1,
                                 "click or press '0' to start game B (hold to view highscore)"},
                      // Not a decimal integer: the default, and the store is mended.
                      StoredCase{"Key1", "abc", 2, "2", 49, 0, nullptr},
                      StoredCase{"Key4", "39px", 39, "39", 37, 4, nullptr},
                      // Outside the table: the button's default key.
                      StoredCase{"Key1", "0", 2, "2", 49, 0, nullptr},
                      StoredCase{"Key2", "-3", 3, "3", 50, 1, nullptr},
                      StoredCase{"Key3", "45", 4, "4", 51, 2, nullptr},
                      StoredCase{"Key5", "2147483647", 40, "40", 39, 5, nullptr}));

TEST(KeyBindings, AssignWordTakesTheGivenEntryAndIgnoresRowsOutsideTheTable) {
    FakeSettings store;
    KeyBindings keys;
    keys.set_up(store);

    // The code comes from the entry passed in; Index of binding 2 is untouched.
    keys.AssignWord(2, KeyBinding{44, 0});
    // Row 44 is the spacebar, so Code becomes 32 while Index still says 3: after AssignWord alone
    // the two need not belong together.
    EXPECT_EQ(keys.Key_Bindings()[2].Index, 3);
    EXPECT_EQ(keys.Key_Bindings()[2].Code, 32);

    // 45 is the first number past the last row, 44. A refused row leaves the 32 from the call
    // above and does not bring back the default, 50.
    for (int bad : {0, -1, 45, 1 << 30}) {
        keys.AssignWord(2, KeyBinding{bad, 0});
        EXPECT_EQ(keys.Key_Bindings()[2].Code, 32) << bad;
    }
    // A copy, to compare with after the calls. Bindings run from 1 to 5, so 0 and 6 are the
    // nearest numbers outside, and row 11 is a valid one that would show up as code 65.
    const KeyBindingTable before = keys.Key_Bindings();
    keys.AssignWord(0, KeyBinding{11, 0});
    keys.AssignWord(6, KeyBinding{11, 0});
    for (int n = 0; n <= kBindingCount; ++n) {
        EXPECT_EQ(keys.Key_Bindings()[n].Code, before[n].Code) << n;
    }
}

TEST(KeyBindings, StoreBindingWritesAndDerivesTheCode) {
    FakeSettings store;
    KeyBindings keys;
    keys.set_up(store);
    // set_up has logged five reads and a write; without this the exact comparison below would
    // fail.
    store.log.clear();

    keys.store_binding(3, 44, store);
    EXPECT_EQ(store.log, std::vector<std::string>{"write Key3=44"});
    EXPECT_EQ(keys.Key_Bindings()[3].Index, 44);
    EXPECT_EQ(keys.Key_Bindings()[3].Code, 32);
    EXPECT_EQ(keys.button_for_code(32), Button::Time);
    // 51 was this button's default key; rebinding frees it at once.
    EXPECT_EQ(keys.button_for_code(51), std::nullopt);
    EXPECT_EQ(keys.button_hints()[2].text, "click or press 'spacebar' to switch mode");
}

TEST(KeyBindings, ButtonForCodeFollowsTheBindings) {
    FakeSettings store;
    KeyBindings keys;
    // Every Code is still 0 here, so a plain comparison would match the first binding.
    EXPECT_EQ(keys.button_for_code(0), std::nullopt) << "unset bindings hold code 0";
    keys.set_up(store);

    const std::pair<int, std::optional<Button>> cases[] = {
        {49, Button::GameA}, {50, Button::GameB}, {51, Button::Time},
        {37, Button::Left},  {39, Button::Right}, {81, std::nullopt},  // 'Q'
        {48, std::nullopt},  {38, std::nullopt},  {0, std::nullopt},
    };
    for (const auto& [code, button] : cases) {
        EXPECT_EQ(keys.button_for_code(static_cast<std::uint16_t>(code)), button) << code;
    }
}

TEST(KeyBindings, SharedKeyOperatesOnlyTheEarlierButton) {
    FakeSettings store;
    // Row 11 is 'A' (code 65) and row 44 the spacebar (code 32). Both pairs are accepted as
    // stored, and the lookup settles each in favour of the lower binding number.
    store.values = {{"Key1", "11"}, {"Key2", "11"}, {"Key4", "44"}, {"Key5", "44"}};
    KeyBindings keys;
    keys.set_up(store);

    EXPECT_EQ(keys.button_for_code(65), Button::GameA);
    EXPECT_EQ(keys.button_for_code(32), Button::Left);
    EXPECT_EQ(keys.button_for_code(50), std::nullopt) << "GAME B's default key is not bound";
    EXPECT_EQ(keys.button_for_code(39), std::nullopt);
}

TEST(KeyBindings, FallbackOntoAKeyAlreadyBoundSharesItLikeAnyCollision) {
    FakeSettings store;
    // 99 is no row, so Key1 falls back to its default, row 2, which Key2 already holds. The
    // fallback looks for no free key: both end on code 49, GAME A answers to it, and code 50 is
    // left without a button.
    store.values = {{"Key1", "99"}, {"Key2", "2"}};
    KeyBindings keys;
    keys.set_up(store);

    EXPECT_EQ(store.values["Key1"], "2");
    EXPECT_EQ(store.values["Key2"], "2");
    EXPECT_EQ(keys.button_for_code(49), Button::GameA);
    EXPECT_EQ(keys.button_for_code(50), std::nullopt);
}

}  // namespace
}  // namespace tamarind::input
