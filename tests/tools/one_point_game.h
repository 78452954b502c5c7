#pragma once

#include <string_view>

namespace tamarind::driver {

// While the item limit is 1 the board is forced (an item enters only on an
// empty board), so this game runs the same with every seed: walk in, score
// one point through the open gate, then stand at the entry until lane 1
// items have hit the hero five times.
constexpr std::string_view kOnePointGame = R"(clock 2026-03-14 09:26
play
press GAME_A
press GAME_A
wait 3450
press RIGHT
press RIGHT
press RIGHT
press RIGHT
# After the seventh step the only item is in lane 1 cell 7 and the gate is open.
wait 3700
press RIGHT
press RIGHT
state
# The hero enters by itself once, on its tenth step off the field.
wait 30000
state
press RIGHT
wait 30000
press RIGHT
wait 30000
press RIGHT
wait 30000
press RIGHT
wait 30000
state
face
store
)";

}  // namespace tamarind::driver
