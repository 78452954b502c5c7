/*
 * Settles the home and configuration folders by tests on the plain strings of a HomeEnvironment.
 * current_home_environment() fills that struct, and settle_home_environment() writes the outcome
 * back into the process's environment.
 */
#include "shell/home_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace tamarind::shell {

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool absolute(const std::string& path) {
    return path.starts_with('/');
}

std::string user_database_home() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit; 16384 bytes serve then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with found left null, so the return value alone is not
    // enough.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir) {
        return {};
    }
    // pw_dir points into buffer; the returned string copies it before buffer goes.
    return found->pw_dir;
}

}  // namespace

std::string home_folder(const HomeEnvironment& env) {
    if (absolute(env.home)) return env.home;
    if (absolute(env.user_database)) return env.user_database;
    return {};
}

std::string config_folder(const HomeEnvironment& env) {
    if (absolute(env.xdg_config_home)) return env.xdg_config_home;
    const std::string home = home_folder(env);
    return home.empty() ? std::string() : home + "/.config";
}

HomeEnvironment current_home_environment() {
    HomeEnvironment env{variable("HOME"), variable("XDG_CONFIG_HOME"), {}};
    // The database may sit on a network service: asked only when needed.
    if (!absolute(env.home)) env.user_database = user_database_home();
    return env;
}

void settle_home_environment() {
    const HomeEnvironment env = current_home_environment();
    const std::string home = home_folder(env);
    // An absolute HOME equals home and stays untouched; HOME=work with a database home of /home/u
    // becomes /home/u.
    if (!home.empty() && home != env.home) ::setenv("HOME", home.c_str(), 1);
    if (!env.xdg_config_home.empty() && !absolute(env.xdg_config_home))
        ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace tamarind::shell
