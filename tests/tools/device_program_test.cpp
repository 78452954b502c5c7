// The tamarind-device program itself: arguments, exit status, standard
// streams. The script language is covered in-process.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/one_point_game.h"

// Starts the built program as a child process, its standard streams tied to files, and checks the
// exit status and what it wrote. A test with its own script writes it through script_file and
// hands the path to run_program, which spawns, waits, reads both output files and deletes them.
// The file names are fixed within one process, so runs must follow one another, and a second
// script_file call replaces the script of the first. The child gets this process's environment
// through environ, which is how ScopedConfigHome reaches it.
extern char** environ;

namespace {

struct ProgramRun {
    // Stays -1 when the child cannot be started or is ended by a signal. A real exit status lies
    // in 0..255, so -1 cannot match an expected one.
    int status = -1;
    std::string out;
    std::string err;
};

// Per process, so that builds testing side by side do not share files.
std::string temp_path(const std::string& name) {
    return ::testing::TempDir() + "/" + std::to_string(getpid()) + "-" + name;
}

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened gives an empty string, so a missing settings file shows up as a
    // failed search in the test.
    s << f.rdbuf();
    return s.str();
}

// Runs the program with `args`, its standard input read from `input_path`.
ProgramRun run_program(std::vector<std::string> args, const std::string& input_path) {
    const std::string base = temp_path("tamarind-device-test");
    const std::string out_path = base + ".out";
    const std::string err_path = base + ".err";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The file actions take effect in the child alone. A folder can be opened read-only too, so
    // with one as input the failure comes at the first read, not at the start.
    posix_spawn_file_actions_addopen(&actions, 0, input_path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // Must come before the pointers are collected: the insertion moves the strings, and pointers
    // taken earlier would dangle.
    args.insert(args.begin(), TAMARIND_DEVICE_PROGRAM);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    ProgramRun r;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return r;
    }
    int wstatus = 0;
    // The output files are complete only once the child has ended, so the wait comes before both
    // reads.
    if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    r.out = slurp(out_path);
    r.err = slurp(err_path);
    std::remove(out_path.c_str());
    std::remove(err_path.c_str());
    return r;
}

std::string script_file(const std::string& text) {
    const std::string path = temp_path("tamarind-device-test.script");
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(DeviceProgram, ScriptErrorExitsTwoAfterFlushingEarlierOutput) {
    // The -3 has to be taken as the seed's value, not as an option, for the script to get as far
    // as its third line.
    const ProgramRun r = run_program({"--seed", "-3"}, script_file("play\nface\nfly away\nface\n"));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out.rfind("face digits=\"8888\" lit=im_panel_game_a,", 0), 0u) << r.out;
    // The first newline is also the last character, so there is exactly one line. Empty output
    // would pass as well (npos equals 0 - 1), but the check above rules that out.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "only the first face ran";
    EXPECT_EQ(r.err, "line 3: unknown command 'fly'\n");
}

TEST(DeviceProgram, Arguments) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out_start;
        std::string err_start;
    };
    const Case cases[] = {
        {{"--help"}, 0, "usage: tamarind-device [--seed N] [--store]\n", ""},
        {{"--seed", "42"}, 0, "state t=0 mode=0 ", ""},
        {{"--seed"}, 2, "", "tamarind-device: --seed needs a number (try --help)\n"},
        {{"--seed", "4x"}, 2, "", "tamarind-device: bad seed '4x'"},
        {{"--seed", "1", "--seed", "2"}, 2, "", "tamarind-device: --seed given twice"},
        {{"-v"}, 2, "", "tamarind-device: unknown argument '-v' (try --help)\n"},
    };
    // One script serves every case. An empty expected start matches any text, so a case checks
    // only the streams it gives a text for.
    const std::string input = script_file("state\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const ProgramRun r = run_program(c.args, input);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out.rfind(c.out_start, 0), 0u) << r.out;
        EXPECT_EQ(r.err.rfind(c.err_start, 0), 0u) << r.err;
        if (c.status != 0) {
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line";
        }
    }
}

TEST(DeviceProgram, UnreadableInputIsReportedNotCrashed) {
    const ProgramRun r = run_program({}, ::testing::TempDir());  // a folder as standard input
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tamarind-device: cannot read standard input\n");
}

TEST(DeviceProgram, ShippedDemoRunsToItsEnd) {
    const ProgramRun r = run_program({}, TAMARIND_DEMO_SCRIPT);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("face digits=\" 107\" lit=im_panel_time_colon,im_panel_time_pm,"
                         "im_panel_time_1\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("sounds Start\n"), std::string::npos);
    EXPECT_NE(r.out.find(" misses=1 "), std::string::npos) << "the demo shows a miss";
}

// Points XDG_CONFIG_HOME at a fresh folder for the test's lifetime.
class ScopedConfigHome {
public:
    ScopedConfigHome() : m_dir(temp_path("config")) {
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        // Copied before setenv runs, since the pointer from getenv may not outlive a change of
        // that variable.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) m_old = old;
        setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    }
    ~ScopedConfigHome() {
        // A variable that was set but empty is put back as empty; only one that was not set at all
        // is removed.
        if (m_old) {
            setenv("XDG_CONFIG_HOME", m_old->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        std::filesystem::remove_all(m_dir);
    }
    const std::filesystem::path& dir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
    std::optional<std::string> m_old;
};

TEST(DeviceProgram, StoreKeepsABeatenHighScoreAcrossRuns) {
    ScopedConfigHome home;
    const std::string game = script_file(std::string(tamarind::driver::kOnePointGame));

    // Without --store nothing is written anywhere.
    ProgramRun r = run_program({}, game);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("store HiScore1=1\n"), std::string::npos) << r.out;
    // The output lists the high score as stored even without --store, so the folder has to be
    // looked at itself.
    EXPECT_TRUE(std::filesystem::is_empty(home.dir()));

    r = run_program({"--store"}, game);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("store HiScore1=1\n"), std::string::npos) << r.out;
    const std::string file = slurp((home.dir() / "Corvenna/Tamarind50.conf").string());
    EXPECT_NE(file.find("HiScore1=1"), std::string::npos) << file;

    // The next run starts with it; the same score again does not beat it.
    r = run_program({"--store"}, game);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(" hiscore=1,0 "), std::string::npos) << r.out;
    // A store line with nothing after the blank means no setting was written: 1 is not above the 1
    // loaded from the file.
    EXPECT_NE(r.out.find("store \n"), std::string::npos) << r.out;
}

}  // namespace
