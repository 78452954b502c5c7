#pragma once

// Loading the font configuration takes longer than anything else that a
// dialog's first text needs (on Linux, fontconfig reads and parses its
// configuration: about 10 ms here). A FontWarmUp made at the top of main()
// does that on a thread of its own while the application object is built,
// which needs no font; the first text then finds it loaded. Without
// fontconfig it does nothing.

#include <thread>

namespace tamarind::shell {

class FontWarmUp {
public:
    FontWarmUp();

private:
    std::jthread m_thread;  // joined when the warm-up goes
};

}  // namespace tamarind::shell
