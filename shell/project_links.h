#pragma once

// Where the dialogs' links lead. The project has no web site or mail
// address of its own, so every link opens one of the documents shipped
// beside the program; nothing here names a person or an invented address.

#include "tamarind_version.h"

namespace tamarind::shell {

// The release line the start-up and about dialogs show.
inline constexpr char kReleaseLine[] = TAMARIND_RELEASE_LINE;

// The "web" link: the program's own description.
inline constexpr char kWebDocument[] = "Readme.txt";
// The "mail" link: how to report a problem or suggest a change.
inline constexpr char kContactDocument[] = "Readme.txt";
// The "donation" link: how to support the project.
inline constexpr char kSupportDocument[] = "Readme.txt";
// The version history.
inline constexpr char kHistoryDocument[] = "Whatsnew.txt";

}  // namespace tamarind::shell
