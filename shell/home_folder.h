#pragma once

// The user's home folder and per-user configuration folder (Linux and other
// Unix systems), for the settings file and the screenshots. HOME names the
// home; where it is unset (a service, `env -i`, some ways of sudo) the user
// database does, as a login would. XDG_CONFIG_HOME names the configuration
// folder only when it is an absolute path: the base-directory rules ignore
// a relative one, which would move with the working folder.

#include <string>

namespace tamarind::shell {

struct HomeEnvironment {
    std::string home;             // HOME; empty when unset
    std::string xdg_config_home;  // XDG_CONFIG_HOME
    std::string user_database;    // the user's home in the user database
};

// HOME when it is an absolute path, else the user database's when it is
// one; empty when there is no home at all.
std::string home_folder(const HomeEnvironment& env);

// XDG_CONFIG_HOME when it is an absolute path, else the home's ".config";
// empty when there is no home at all.
std::string config_folder(const HomeEnvironment& env);

// This process's environment and user.
HomeEnvironment current_home_environment();

// Makes this process's environment say what home_folder() and
// config_folder() found, so that Qt's own folders (the pictures folder)
// and the programs the desktop opens agree: HOME is set from the user
// database when it was missing, and a relative XDG_CONFIG_HOME is
// dropped. Call first thing, before any thread starts.
void settle_home_environment();

inline constexpr char kNoHomeMessage[] =
    "tamarind: no home folder (HOME is not set and the user database names none): the settings "
    "and high scores are not stored, and screenshots have no folder";

}  // namespace tamarind::shell
