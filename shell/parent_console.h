#pragma once

// On Windows the program is one of the desktop, which the system starts
// without a console. Started from a console (a Command Prompt, PowerShell,
// a terminal), it writes its standard output and standard error there all
// the same, as a console program would; output redirected into a file or a
// pipe stays there. Elsewhere there is nothing to do.

namespace tamarind::shell {

#ifdef _WIN32
void attach_parent_console();
#else
inline void attach_parent_console() {}
#endif

}  // namespace tamarind::shell
