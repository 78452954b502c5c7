// The home and configuration folders: HOME, else the user database; a
// relative XDG_CONFIG_HOME ignored; no home at all, no folder (never "/").

#include "shell/home_folder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "shell/screenshot_file.h"
#include "tests/common/temp_dir.h"

namespace tamarind::shell {
namespace {

TEST(HomeFolder, FromHomeElseTheUserDatabaseAndOnlyAbsoluteConfigFolders) {
    struct Case {
        HomeEnvironment env;
        std::string home;
        std::string config;
    };
    const Case cases[] = {
        {{"/home/ada", "", "/home/db"}, "/home/ada", "/home/ada/.config"},
        {{"/home/ada", "/srv/cfg", ""}, "/home/ada", "/srv/cfg"},
        // Unset or relative HOME: the user database's home.
        {{"", "", "/home/db"}, "/home/db", "/home/db/.config"},
        {{"ada", "", "/home/db"}, "/home/db", "/home/db/.config"},
        // A relative XDG_CONFIG_HOME is ignored.
        {{"/home/ada", "relcfg", ""}, "/home/ada", "/home/ada/.config"},
        {{"", "./cfg", "/home/db"}, "/home/db", "/home/db/.config"},
        // No home at all: nowhere, unless XDG_CONFIG_HOME names a folder.
        {{"", "", ""}, "", ""},
        {{"", "relcfg", "relative"}, "", ""},
        {{"", "/srv/cfg", ""}, "", "/srv/cfg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env.home + "|" + c.env.xdg_config_home + "|" + c.env.user_database);
        EXPECT_EQ(home_folder(c.env), c.home);
        EXPECT_EQ(config_folder(c.env), c.config);
    }
}

// Sets a variable (or unsets it, for nullopt) for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// With HOME unset the program settles on the user database's home, and
// Qt's pictures folder follows: the screenshots go below that home, not
// into "/Pictures".
TEST(HomeFolder, AMissingHomeIsSettledFromTheUserDatabaseForTheScreenshotsToo) {
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const std::string database_home = user->pw_dir;
    testing::TempDir config;  // no user-dirs.dirs: the pictures folder is HOME's Pictures
    const ScopedVariable home("HOME", std::nullopt);
    const ScopedVariable xdg("XDG_CONFIG_HOME", config.path().string());
    settle_home_environment();
    ASSERT_NE(std::getenv("HOME"), nullptr);
    EXPECT_EQ(std::string(std::getenv("HOME")), database_home);
    EXPECT_EQ(screenshot_folder().toStdString(), database_home + "/Pictures/Tamarind");

    const ScopedVariable relative("XDG_CONFIG_HOME", "relcfg");
    settle_home_environment();
    EXPECT_EQ(std::getenv("XDG_CONFIG_HOME"), nullptr) << "a relative one is dropped";
}

}  // namespace
}  // namespace tamarind::shell
