#include "shell/parent_console.h"

#include <windows.h>

#include <cstdio>
#include <iostream>

namespace tamarind::shell {

namespace {

bool redirected(DWORD which) {
    const DWORD type = ::GetFileType(::GetStdHandle(which));
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

// The C stream and the system's handle both onto the console, so that
// whatever writes through either (the program, Qt's messages) is seen.
void reopen(std::FILE* stream, DWORD which) {
    if (!std::freopen("CONOUT$", "w", stream)) return;
    std::setvbuf(stream, nullptr, stream == stderr ? _IONBF : _IOLBF, BUFSIZ);
    const HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) ::SetStdHandle(which, console);
}

}  // namespace

void attach_parent_console() {
    const bool out = redirected(STD_OUTPUT_HANDLE);
    const bool err = redirected(STD_ERROR_HANDLE);
    if (out && err) return;
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!out) reopen(stdout, STD_OUTPUT_HANDLE);
    if (!err) reopen(stderr, STD_ERROR_HANDLE);
    std::cout.clear();
    std::cerr.clear();
}

}  // namespace tamarind::shell
