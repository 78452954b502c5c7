#pragma once

// The lines a script's face and state commands print, the same in the
// headless driver and in the program's replays and recordings.

#include <string>
#include <string_view>

#include "core/device.h"

namespace tamarind::script {

// face digits="DDDD" lit=NAME,...: each D the digit at positions 1..4 or a
// blank; every other lit segment and pressed-button picture in the order of
// the skin's element numbers.
std::string face_line(const core::Display& display);

// state t=MS mode=N score=N misses=N hero=N gate=N phase=N limit=N
// hiscore=A,B lane1=CCCCCCCCCC lane2=CCCCCCCCCC
std::string state_line(const core::Device& device);

// The words of `actual` that differ from those of `expected` (two state
// lines without their "state "), as "'score=3' (expected 'score=4')", the
// first few of them.
std::string state_difference(std::string_view actual, std::string_view expected);

}  // namespace tamarind::script
