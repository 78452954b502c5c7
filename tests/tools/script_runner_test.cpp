// The tamarind-device protocol, run in-process through the script runner.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/tools/one_point_game.h"
#include "tools/device/script_runner.h"

namespace tamarind::driver {
namespace {

// What one script leaves behind. The two streams are kept apart so that a test can check that
// output printed before a faulty line is still there while the message about that line goes to
// `err`.
struct ScriptRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A new ScriptRunner for each call, so clock, high scores and game state never carry over between
// scripts. The view is copied by its length, which lets a script hold a NUL byte and still reach
// the reader whole.
ScriptRun run(std::string_view script, std::int64_t seed = 1) {
    ScriptRunner runner(seed);
    // Braces, because with parentheses this line would declare a function that takes a std::string
    // named `script`.
    std::istringstream in{std::string(script)};
    std::ostringstream out;
    std::ostringstream err;
    ScriptRun r;
    r.status = runner.run(in, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// The newline that ends the last line adds no empty element: "a\nb\n" gives two lines, and an
// empty text gives none. Tests can therefore compare the size with the number of printing
// commands.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The output of a script that must run cleanly.
std::string output_of(std::string_view script) {
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a string cannot do. After a failure the caller still gets the output and compares it too.
    const ScriptRun r = run(script);
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    return r.out;
}

// ---- the examples the driver was built for --------------------------------

TEST(DeviceScript, PlayThenGameAShowsTheTimeOfDay) {
    // `press` takes no virtual time, so the first face still has the digits of the all-segments
    // picture. An empty record prints as `sounds` and one blank, and the blank is part of the
    // format.
    EXPECT_EQ(output_of("play\npress GAME_A\nface\nwait 1\nface\nsounds\n"),
              // The clock draws on its first expiry, 1 ms after the mode is entered.
              "face digits=\"8888\" lit=im_panel_time_1\n"
              "face digits=\"1200\" lit=im_panel_time_colon,im_panel_time_am,im_panel_time_1\n"
              "sounds \n");
}

// The whole text is compared, so a changed order fails as well as a missing name. The numbering
// has a gap, im_hero_09 being followed by im_hero_11, and the btn_ pictures are not part of the
// all-segments picture.
TEST(DeviceScript, PowerOnPictureListsSegmentsInSkinOrder) {
    EXPECT_EQ(output_of("face\nplay\nface\n"),
              "face digits=\"    \" lit=\n"
              "face digits=\"8888\" "
              "lit=im_panel_game_a,im_panel_game_b,im_panel_miss_01,im_panel_miss_02,"
              "im_panel_miss_03,im_panel_miss_04,im_panel_miss_05,im_panel_miss_06,"
              "im_panel_miss_07,im_panel_miss_08,im_panel_miss_09,im_panel_miss_10,"
              "im_panel_time_colon,im_panel_time_am,im_panel_time_pm,im_panel_time_1,"
              "im_panel_time_2,im_panel_bell,im_panel_alarm,im_panel_chrono,im_panel_date,"
              "im_hero_01,im_hero_02,im_hero_03,im_hero_04,im_hero_05,im_hero_06,im_hero_07,"
              "im_hero_08,im_hero_09,im_hero_11,im_miss_1,im_miss_2_3,im_miss_4_5,im_miss_6_7,"
              "im_miss_8_9,im_gate_1_up,im_gate_2_down,im_item_1_01,im_item_1_02,im_item_1_03,"
              "im_item_1_04,im_item_1_05,im_item_1_06,im_item_1_07,im_item_1_08,im_item_1_09,"
              "im_item_1_10,im_item_2_01,im_item_2_02,im_item_2_03,im_item_2_04,im_item_2_05,"
              "im_item_2_06,im_item_2_07,im_item_2_08,im_item_2_09,im_item_2_10\n");
}

// `down` and `up` stand in place of `press` so that the two holds overlap: RIGHT's picture has to
// outlast the release of LEFT. The digits stay blank because the script never runs `play`.
TEST(DeviceScript, PressedPicturesShowWhileHeld) {
    // RIGHT shares LEFT's held flag: its picture shows, nothing else happens.
    EXPECT_EQ(output_of("down LEFT\ndown RIGHT\nface\nup LEFT\nface\nup RIGHT\nface\n"),
              "face digits=\"    \" lit=btn_left_down,btn_right_down\n"
              "face digits=\"    \" lit=btn_right_down\n"
              "face digits=\"    \" lit=\n");
}

// A starts at 0, so one point beats it; B starts at 9 to show that a game A result leaves B's
// value alone.
TEST(DeviceScript, ScriptedGameEndsAndStoresTheBeatenHighScore) {
    const ScriptRun r =
        run("hiscore A 0\nhiscore B 9\n" + std::string(kOnePointGame) + "wait 30000\nstate\n");
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const std::vector<std::string> out = lines_of(r.out);
    // Fatal, since the checks below index up to out[5]. The six lines are three states, a face and
    // a store from kOnePointGame, then the state appended here; the hiscore, clock, press and wait
    // lines print nothing.
    ASSERT_EQ(out.size(), 6u) << r.out;
    // The blanks around each pattern keep a number from matching part of a longer one: "hero=1 "
    // below does not match "hero=11 ".
    EXPECT_NE(out[0].find(" mode=8 score=1 misses=0 hero=11 "), std::string::npos) << out[0];
    EXPECT_NE(out[1].find(" mode=8 score=1 misses=1 hero=0 "), std::string::npos) << out[1];
    // One miss from the entry the hero makes by itself, then one for each of the four `press
    // RIGHT` and `wait 30000` pairs: 1 + 4 = 5. The fifth ends the game, and mode goes from 8 to
    // 10.
    EXPECT_NE(out[2].find(" mode=10 score=1 misses=5 hero=1 "), std::string::npos) << out[2];
    EXPECT_NE(out[2].find(" hiscore=1,9 "), std::string::npos) << out[2];
    // The game-over picture: the hero hit at the entry, its miss figure, five marks.
    EXPECT_EQ(out[3],
              "face digits=\"   1\" lit=im_panel_game_a,im_panel_miss_01,im_panel_miss_02,"
              "im_panel_miss_03,im_panel_miss_04,im_panel_miss_05,im_hero_01,im_miss_1,"
              "im_gate_1_up");
    // The store line shows what the game wrote, not what the script set up: B's 9 from the hiscore
    // line is absent.
    EXPECT_EQ(out[4], "store HiScore1=1");
    // 30 s later the time of day is back.
    EXPECT_NE(out[5].find(" mode=1 "), std::string::npos) << out[5];
}

// The game scores 1 against a high score of 1, so a tie must not count as a new record. The
// newline right after the blank in the pattern makes sure that the store line is empty.
TEST(DeviceScript, ScoreNotAboveTheHighScoreWritesNothing) {
    const ScriptRun r = run("hiscore A 1\n" + std::string(kOnePointGame));
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_NE(r.out.find("\nstore \n"), std::string::npos) << r.out;
}

// The checks look at a game still in progress: after 60 s mode is 8 with one miss, the high score
// reads -1 and the store line is empty.
TEST(DeviceScript, NegativeHighScoreIsBeatenByZero) {
    // Play starts on its own and nobody moves: the hero enters once and is
    // hit once, then stays off the field, so no fifth miss ever comes.
    const std::string out =
        output_of("hiscore A -1\nplay\npress TIME\npress GAME_A\nwait 60000\nstate\nstore\n");
    EXPECT_NE(out.find(" mode=8 score=0 misses=1 hero=0 "), std::string::npos) << out;
    EXPECT_NE(out.find(" hiscore=-1,0 "), std::string::npos) << out;
    EXPECT_NE(out.find("\nstore \n"), std::string::npos) << out;
}

// ---- output formats -------------------------------------------------------

TEST(DeviceScript, StateSoundsAndStoreFormats) {
    // `hiscore=` prints A before B whatever order the script sets them in. In the second script
    // `play` is accepted after the first two presses because no time has passed since them; after
    // a `wait 3450` it would be refused. The final t is 3450 + 1040 = 4490, as presses add
    // nothing.
    EXPECT_EQ(output_of("state\nsounds\nstore\nhiscore B -7\nhiscore A 42\nstate\n"),
              "state t=0 mode=0 score=0 misses=0 hero=0 gate=0 phase=0 limit=0 hiscore=0,0 "
              "lane1=0000000000 lane2=0000000000\n"
              "sounds \n"
              "store \n"
              "state t=0 mode=0 score=0 misses=0 hero=0 gate=0 phase=0 limit=0 hiscore=42,-7 "
              "lane1=0000000000 lane2=0000000000\n");
    // Sound is off until play; each sounds line empties the record.
    EXPECT_EQ(output_of("press TIME\npress GAME_A\nsounds\nplay\npress TIME\npress GAME_A\n"
                        "wait 3450\nwait 1040\nsounds\nsounds\nstate\n"),
              "sounds \n"
              "sounds Start,Moveup,Movedown\n"
              "sounds \n"
              "state t=4490 mode=8 score=0 misses=0 hero=0 gate=2 phase=1 limit=1 "
              "hiscore=0,0 lane1=0000000001 lane2=0000000000\n");
}

TEST(DeviceScript, ClockDisplaysFollowTheScriptClock) {
    struct Case {
        std::string_view clock;  // "" = the default clock
        int wait_ms;             // before looking
        std::string_view time_face;
        std::string_view date_digits;
    };
    // The clock redraws 1 ms after its mode is entered and every 500 ms from then on, so the waits
    // end on a redraw: 60001 = 1 + 120 * 500. A wait of 60000 would still show the redraw at
    // 59501, in the old minute. The case at .997 leaves room for both waits: the time is read at
    // .998 and the date at .999, still on the old day, while a start at .998 would already show
    // the new date.
    const Case cases[] = {
        {"", 1, R"(digits="1200" lit=im_panel_time_colon,im_panel_time_am)", " 1 1"},
        {"clock 2026-07-09 00:05", 1, R"(digits="1205" lit=im_panel_time_colon,im_panel_time_am)",
         " 7 9"},
        {"clock 2026-07-09 12:30", 1, R"(digits="1230" lit=im_panel_time_colon,im_panel_time_pm)",
         " 7 9"},
        {"clock 2026-12-25 13:07", 1, R"(digits=" 107" lit=im_panel_time_colon,im_panel_time_pm)",
         "1225"},
        // The clock runs with the virtual time: over midnight, a year end,
        // a leap day and a century year that is not a leap year.
        {"clock 2026-12-31 23:59", 60001,
         R"(digits="1200" lit=im_panel_time_colon,im_panel_time_am)", " 1 1"},
        {"clock 2028-02-28 23:59", 60001,
         R"(digits="1200" lit=im_panel_time_colon,im_panel_time_am)", " 229"},
        {"clock 2100-02-28 23:30", 1800001,
         R"(digits="1200" lit=im_panel_time_colon,im_panel_time_am)", " 3 1"},
        {"clock 0000-02-29 23:59", 60001,
         R"(digits="1200" lit=im_panel_time_colon,im_panel_time_am)", " 3 1"},
        {"clock 9999-12-31 23:59", 60001,
         R"(digits="1200" lit=im_panel_time_colon,im_panel_time_am)", " 1 1"},
        // Seconds and milliseconds, as recordings write the clock.
        {"clock 2026-12-31 23:59:59.997", 1,
         R"(digits="1159" lit=im_panel_time_colon,im_panel_time_pm)", "1231"},
        {"clock 2026-12-31 23:59:59.999", 1,
         R"(digits="1200" lit=im_panel_time_colon,im_panel_time_am)", " 1 1"},
        {"clock 2026-12-31 23:59:59", 1001,
         R"(digits="1200" lit=im_panel_time_colon,im_panel_time_am)", " 1 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        // With no clock given the script starts with an empty line, which the reader skips. Four
        // more TIME presses lead from the time to the date, and the second wait is needed because
        // that display too draws 1 ms after it is entered.
        const std::string script = std::string(c.clock) + "\npress TIME\nwait " +
                                   std::to_string(c.wait_ms) +
                                   "\nface\npress TIME\npress TIME\npress TIME\npress TIME\n"
                                   "wait 1\nface\n";
        const std::string out = output_of(script);
        // Just the first line is the time face. The `im_panel_time_1` segment is common to these
        // cases, so it is added here and left out of the table.
        EXPECT_EQ(out.substr(0, out.find('\n')),
                  "face " + std::string(c.time_face) + ",im_panel_time_1");
        EXPECT_NE(out.find("face digits=\"" + std::string(c.date_digits) + "\""), std::string::npos)
            << out;
    }
}

TEST(DeviceScript, DayLongWaitRunsEveryExpiry) {
    // 172800 clock expiries, the colon toggled by each, the last one at
    // 23:59:59.501: dark colon, the old day still on view.
    EXPECT_EQ(output_of("play\npress TIME\nwait 86400000\nface\nstate\n"),
              "face digits=\"1159\" lit=im_panel_time_pm,im_panel_time_1\n"
              "state t=86400000 mode=1 score=0 misses=0 hero=0 gate=0 phase=0 limit=0 "
              "hiscore=0,0 lane1=0000000000 lane2=0000000000\n");
    // The longest single wait (no timer runs before play), then a day in
    // the middle of a game that never ends: nobody re-enters after the
    // first miss.
    const std::string out =
        output_of("wait 2147483647\nplay\npress GAME_A\npress GAME_A\nwait 86400000\nstate\n");
    // 2147483647 + 86400000 = 2233883647, which is more than a signed 32-bit integer holds, so the
    // virtual time needs a wider type. `rfind` with position 0 tests how the text starts.
    EXPECT_EQ(out.rfind("state t=2233883647 mode=8 score=0 misses=1 ", 0), 0u) << out;
}

// A seed given to the constructor and the same seed given by a script line must lead to the same
// sequence, here with a negative value. The line replaces the seed 1 that `from_line` was built
// with.
TEST(DeviceScript, SeedSelectsTheRandomSequence) {
    ScriptRunner from_flag(-5);
    ScriptRunner from_line(1);
    std::ostringstream out;
    ASSERT_FALSE(from_line.run_line("seed -5", out));
    ScriptRunner other(1);
    bool differs = false;
    // With so few possible values, two seeds will often agree on a single draw; a run of 64 makes
    // agreement throughout very unlikely.
    for (int i = 0; i < 64; ++i) {
        const int a = from_flag.host().random_0_to_3();
        EXPECT_EQ(a, from_line.host().random_0_to_3());
        // `|=` evaluates its right side even when `differs` is already true, so `other` draws in
        // each round and stays in step with the first two.
        differs |= a != other.host().random_0_to_3();
    }
    EXPECT_TRUE(differs);
}

// ---- what the reader accepts ---------------------------------------------

TEST(DeviceScript, LayoutOfLines) {
    // Comments after leading blanks, blank lines of blanks and tabs, tabs
    // between words, CR-LF line ends and a last line without its newline;
    // a UTF-8 byte-order mark before the first line.
    const std::string time_of_day =
        "face digits=\"1200\" lit=im_panel_time_colon,im_panel_time_am,im_panel_time_1\n";
    // The comparison also shows that the words were split properly: a CR or tab left on `play` or
    // `GAME_A` would make the line an error, and without the press and the wait the face would not
    // read 1200.
    EXPECT_EQ(output_of("  # intro\n\n \t \nplay\r\npress\tGAME_A \r\n\t#x y z\nwait  1\nface"),
              time_of_day);
    EXPECT_EQ(output_of("\xEF\xBB\xBFplay\npress GAME_A\nwait 1\nface\n"), time_of_day);
    // Empty output from a clean run means that the mark did not hide the `#` and that `play` was
    // read without its CR. The next script's literal is broken after \xBF because the `f` of
    // `face` would otherwise be taken as another hex digit of the escape.
    EXPECT_EQ(output_of("\xEF\xBB\xBF# made on Windows\r\nplay\r\n"), "");
    // Only there: elsewhere it is part of a word.
    EXPECT_EQ(run("play\n\xEF\xBB\xBF"
                  "face\n")
                  .err,
              R"(line 2: unknown command '\xef\xbb\xbfface')"
              "\n");
}

TEST(DeviceScript, StateLineWithWordsChecksThem) {
    const std::string expected =
        "t=0 mode=0 score=0 misses=0 hero=0 gate=0 phase=0 limit=0 hiscore=0,5 "
        "lane1=0000000000 lane2=0000000000";
    // Blanks between the words do not count; the state prints either way.
    const ScriptRun same = run("hiscore B 5\nstate " + expected + "\nstate  \t" + expected + "\n");
    EXPECT_EQ(same.status, kExitOk) << same.err;
    EXPECT_EQ(same.out, "state " + expected + "\nstate " + expected + "\n");

    // The same expectation without the `hiscore B 5` line, so the state has 0,0 where 0,5 is
    // expected. The actual state is still printed, and the message names just the word that
    // differs.
    const ScriptRun other = run("state " + expected + "\nface\n");
    EXPECT_EQ(other.status, kExitStateDiffers);
    EXPECT_EQ(other.out.substr(0, other.out.find(" lane1")),
              "state t=0 mode=0 score=0 misses=0 hero=0 gate=0 phase=0 limit=0 hiscore=0,0");
    EXPECT_EQ(other.err,
              "line 1: the state differs from the expected one: 'hiscore=0,0' (expected "
              "'hiscore=0,5')\n");
    // Words are compared by position. The expectation ends after three, so `misses=0` has no
    // partner and is reported against 'nothing'. The state has further words after it, hence a
    // search for part of the message.
    const ScriptRun shorter = run("state t=0 mode=0 score=1\n");
    EXPECT_EQ(shorter.status, kExitStateDiffers);
    EXPECT_NE(shorter.err.find("'score=0' (expected 'score=1'), 'misses=0' (expected 'nothing')"),
              std::string::npos)
        << shorter.err;
}

// Both commands move the virtual time by the full 20000 ms, so both runs end at t = 4000 + 20000 =
// 24000; the difference lies in how often the timers ran on the way.
TEST(DeviceScript, StallRunsEachTimerOnceWhereWaitRunsThemAll) {
    const std::string game = "play\npress GAME_A\npress GAME_A\nwait 4000\n";
    const std::string waited = output_of(game + "wait 20000\nstate\n");
    const std::string stalled = output_of(game + "stall 20000\nstate\nsounds\n");
    EXPECT_EQ(waited.rfind("state t=24000 ", 0), 0u) << waited;
    EXPECT_EQ(stalled.rfind("state t=24000 ", 0), 0u) << stalled;
    // Cut at the first newline because the stalled run prints a sounds line too, and that alone
    // would make the whole texts differ.
    EXPECT_NE(waited.substr(0, waited.find('\n')), stalled.substr(0, stalled.find('\n')));
    // One game step after the stall: its sounds are those of the start and a single step.
    EXPECT_NE(stalled.find("\nsounds Start,"), std::string::npos) << stalled;
}

TEST(DeviceScript, SecondPlayIsAnErrorNamingBothLines) {
    const ScriptRun r = run("play\npress GAME_A\n# again\nplay\nface\n");
    EXPECT_EQ(r.status, kExitScriptError);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "line 4: play again (the play action runs once; it ran on line 1)\n");
}

// The `wait 3450` is what gets the game under way; with no time between the presses and `play`,
// the script is accepted.
TEST(DeviceScript, PlayDuringAGameStartedBeforeItIsAnError) {
    // Otherwise the game ran on under the all-segments picture, a step
    // every few milliseconds.
    const ScriptRun r = run("press TIME\npress GAME_A\nwait 3450\nplay\nwait 60000\n");
    EXPECT_EQ(r.status, kExitScriptError);
    EXPECT_EQ(r.err, "line 4: play during a game (the play action comes before any game)\n");
}

TEST(DeviceScript, FaultyLinesStopTheScript) {
    struct Case {
        std::string_view line;
        std::string_view message;
    };
    // Messages are matched as parts of the error text, so later entries leave out endings already
    // covered. The numbers sit one past a limit: 2147483648 is 2^31 and 9223372036854775808 is
    // 2^63. Year 10100 divides by 100 but not by 400, so it has no 29 February. The last entry
    // gives its length, 7, because a view made from the bare literal would end at the NUL.
    const Case cases[] = {
        {"jump", "unknown command 'jump'"},
        {"Face", "unknown command 'Face'"},
        {"\x01\xff\x7f", R"(unknown command '\x01\xff\x7f')"},
        {"press SET", "unknown button 'SET' (buttons: GAME_A, GAME_B, TIME, LEFT, RIGHT)"},
        {"down game_a", "unknown button 'game_a'"},
        {"up", "missing arguments for up (usage: up BUTTON)"},
        {"press LEFT RIGHT", "too many arguments for press (usage: press BUTTON)"},
        {"face now", "too many arguments for face (usage: face)"},
        {"wait 5 # five", "too many arguments for wait"},
        {"wait", "missing arguments for wait (usage: wait MS)"},
        {"wait 10ms", "bad wait '10ms' (expected milliseconds 0..2147483647)"},
        {"wait -1", "bad wait '-1'"},
        {"wait +5", "bad wait '+5'"},
        {"wait 0x10", "bad wait '0x10'"},
        {"wait 2147483648", "wait of '2147483648' ms is too long (at most 2147483647 ms at once)"},
        {"wait 99999999999999999999999999", "is too long"},
        {"seed ten", "bad seed 'ten'"},
        {"seed 9223372036854775808", "bad seed '9223372036854775808'"},
        {"hiscore C 5", "unknown game 'C' (expected A or B)"},
        {"hiscore A 2147483648", "bad high score '2147483648'"},
        {"hiscore B", "missing arguments for hiscore (usage: hiscore A|B N)"},
        {"clock 2026-02-30 10:00", "no such date 2026-02-30"},
        {"clock 2025-02-29 10:00", "no such date 2025-02-29"},
        {"clock 2026-13-01 10:00", "no such date 2026-13-01"},
        {"clock 2026-04-00 10:00", "no such date 2026-04-00"},
        {"clock 2026-01-01 24:00", "no such time of day 24:00"},
        {"clock 2026-01-01 12:60", "no such time of day 12:60"},
        {"clock 2026-1-01 10:00",
         "bad clock '2026-1-01 10:00' (expected YYYY-MM-DD HH:MM, HH:MM:SS or HH:MM:SS.mmm)"},
        {"clock 2026-01-01 9:00", "bad clock"},
        {"clock 2026/01/01 10:00", "bad clock"},
        {"clock 2026-01-01", "missing arguments for clock"},
        {"clock 2026-01-01 10:00:60", "no such time of day 10:00:60"},
        {"clock 2026-01-01 10:00:5", "bad clock"},
        {"clock 2026-01-01 10:00:05.5", "bad clock"},
        {"clock 2026-01-01 10:00.000", "bad clock"},
        {"clock 1000000000-01-01 10:00", "bad clock"},
        {"clock 026-01-01 10:00", "bad clock"},
        {"clock 10000-1-01 10:00", "bad clock"},
        {"clock 10100-02-29 10:00", "no such date 10100-02-29"},
        {"stall -1", "bad stall '-1'"},
        {"stall 2147483648", "stall of '2147483648' ms is too long"},
        {std::string_view("wait\0 1", 7), R"(unknown command 'wait\x00')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The faulty line is the third, after a command and a comment. Behind it, `face` would add
        // output and `foo` a second message if the runner went on.
        const ScriptRun r = run("face\n# fine so far\n" + std::string(c.line) + "\nface\nfoo\n");
        EXPECT_EQ(r.status, kExitScriptError);
        // Output before the faulty line stays; nothing after it runs.
        EXPECT_EQ(r.out, "face digits=\"    \" lit=\n");
        EXPECT_EQ(r.err.rfind("line 3: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The first newline being the last character means that there is exactly one message.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line";
    }
}

TEST(DeviceScript, OverlongLineIsAnErrorNotAnUnboundedRead) {
    // Exactly kMaxLineLength characters with the `#`, and a comment, so an accepted line prints
    // nothing and has no other effect.
    const std::string longest = "#" + std::string(kMaxLineLength - 1, 'x');
    // At the limit with either line end; the CR of CR-LF does not count.
    for (const char* end : {"\n", "\r\n"}) {
        // One side is a std::string so that the texts are compared; two `const char*` would
        // compare addresses.
        SCOPED_TRACE(end == std::string("\n") ? "LF" : "CR-LF");
        const ScriptRun r =
            run(longest + end + "play\n" + std::string(kMaxLineLength * 3, 'a') + "\nface\n");
        EXPECT_EQ(r.status, kExitScriptError);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "line 3: line is longer than 4096 characters\n");
    }
    // A CR at the very end of the input is not counted either, even with no LF after it.
    EXPECT_EQ(run(longest + "\r").status, kExitOk);
    // One character more, whatever ends the line.
    for (const char* over : {"x\n", "x", "x\r\n", "\rx\n"}) {
        // The endings are control characters, so PrintToString is used to show them escaped in the
        // trace. In the last one the CR is not at the end of the line, so it counts like any other
        // character.
        SCOPED_TRACE(testing::PrintToString(over));
        EXPECT_EQ(run(longest + over).err, "line 1: line is longer than 4096 characters\n");
    }
}

TEST(DeviceScript, ErrorMessagesQuoteLongWordsShortly) {
    // 200 characters are cut to the first 40 and three dots, which keeps the message short however
    // long the word is. The script has no newline, so its only line ends with the input.
    const ScriptRun r = run(std::string(200, 'z'));
    EXPECT_EQ(r.err, "line 1: unknown command '" + std::string(40, 'z') + "...'\n");
}

}  // namespace
}  // namespace tamarind::driver
