// The program's own options among the rest of the command line.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "shell/command_line.h"

namespace tamarind::shell {
namespace {

// Hands argument lists, without the program's name, straight to parse_options and compares the
// fields of the ProgramOptions it returns. Both tests walk a table whose rows pair a list with the
// expected flags, folder, leftover words and error text, so a new case is usually one more row.
// Words that parse_options does not know must come back in others, in their order, and a mistake
// is reported through error rather than thrown.
TEST(CommandLine, TellsTheProgramsOptionsFromTheRest) {
    struct Case {
        std::vector<std::string_view> args;
        bool help, version;
        std::string skin;  // empty: none
        std::vector<std::string> others;
        std::string error;
    };
    // When an option is repeated the last one wins: --skin=/tmp/a followed by --skin b leaves b.
    // Names match only as whole words, so --skins and -skin both end up in others.
    const Case cases[] = {
        {{}, false, false, "", {}, ""},
        {{"--help"}, true, false, "", {}, ""},
        {{"-h", "--version"}, true, true, "", {}, ""},
        {{"--skin", "my skin"}, false, false, "my skin", {}, ""},
        {{"--skin=/tmp/a", "--skin", "b"}, false, false, "b", {}, ""},
        // The folder after --skin is taken whatever it looks like.
        {{"--skin", "--help"}, false, false, "--help", {}, ""},
        {{"-platform", "xcb", "--skin", "s", "x"},
         false,
         false,
         "s",
         {"-platform", "xcb", "x"},
         ""},
        {{"--skin"}, false, false, "", {}, "--skin needs a folder"},
        {{"--skin="}, false, false, "", {}, "--skin needs a folder"},
        {{"--skin", ""}, false, false, "", {}, "--skin needs a folder"},
        {{"--skins", "-skin"}, false, false, "", {"--skins", "-skin"}, ""},
        {{"--record"}, false, false, "", {}, "--record needs a file"},
        {{"--replay="}, false, false, "", {}, "--replay needs a file"},
        {{"--record", "a", "--replay=b"},
         false,
         false,
         "",
         {},
         "--record and --replay cannot be used together"},
    };
    for (const Case& c : cases) {
        const ProgramOptions o = parse_options(c.args);
        // front() may not be called on an empty vector, and the first row has no arguments. The
        // label is only the first word, so rows that begin alike print the same label.
        const std::string what = c.args.empty() ? "(none)" : std::string(c.args.front());
        EXPECT_EQ(o.help, c.help) << what;
        EXPECT_EQ(o.version, c.version) << what;
        // An unset folder is compared as an empty string, so the error column is what tells a lone
        // --skin from no option at all.
        EXPECT_EQ(o.skin_folder ? o.skin_folder->string() : "", c.skin) << what;
        EXPECT_EQ(o.others, c.others) << what;
        EXPECT_EQ(o.error, c.error) << what;
    }
    EXPECT_TRUE(parse_options({"--watch", "--skin", "s"}).watch);
    // The folder after --skin, whatever it looks like.
    EXPECT_FALSE(parse_options({"--skin", "--watch"}).watch);
    // --replay swallows the next word, --skin, as its file, while --record=x y is split at the
    // equals sign. Both files are still filled in although the table above makes the pair an
    // error, and parsing goes on to -platform.
    const ProgramOptions both = parse_options({"--replay", "--skin", "--record=x y", "-platform"});
    EXPECT_EQ(both.replay_file, std::filesystem::path("--skin"));
    EXPECT_EQ(both.record_file, std::filesystem::path("x y"));
    EXPECT_EQ(both.others, std::vector<std::string>{"-platform"});
    const ProgramOptions replay = parse_options({"--replay=s.script"});
    EXPECT_EQ(replay.replay_file, std::filesystem::path("s.script"));
    EXPECT_EQ(replay.error, "");
}

// FOLDER after --check-skin is optional: the next word is taken only when
// it is no option.
TEST(CommandLine, CheckSkinTakesAnOptionalFolder) {
    struct Case {
        std::vector<std::string_view> args;
        bool check;
        std::string folder;  // empty: none
        std::vector<std::string> others;
        std::string error;
    };
    // In the row with --skin s the check gets no folder, and s is missing from others because
    // --skin has taken it. With a and b, only a is the folder and b is left over.
    const Case cases[] = {
        {{"--check-skin"}, true, "", {}, ""},
        {{"--check-skin", "my skin"}, true, "my skin", {}, ""},
        {{"--check-skin=a b"}, true, "a b", {}, ""},
        {{"--check-skin", "--skin", "s"}, true, "", {}, ""},
        {{"--check-skin", "-platform", "x"}, true, "", {"-platform", "x"}, ""},
        {{"--check-skin", "a", "b"}, true, "a", {"b"}, ""},
        {{"--check-skin="}, true, "", {}, "--check-skin= needs a folder"},
        {{"--check-skins"}, false, "", {"--check-skins"}, ""},
    };
    for (const Case& c : cases) {
        const ProgramOptions o = parse_options(c.args);
        // Each row here has at least one argument, so front() needs no guard.
        const std::string what(c.args.front());
        EXPECT_EQ(o.check_skin, c.check) << what;
        EXPECT_EQ(o.check_skin_folder ? o.check_skin_folder->string() : "", c.folder) << what;
        EXPECT_EQ(o.others, c.others) << what;
        EXPECT_EQ(o.error, c.error) << what;
    }
}

}  // namespace
}  // namespace tamarind::shell
