/*
 * Runs the program's own keys from one table that pairs each key with the OwnKeys callback it
 * calls. The list of codes is derived from that table, so the two agree in content and order.
 */
#include "window/own_keys.h"

#include <algorithm>
#include <array>

namespace tamarind::window {

namespace {

struct OwnKeyRow {
    Qt::Key key;
    void (*press)(const OwnKeys&);
};

constexpr std::array kRows{
    OwnKeyRow{Qt::Key_F5,
              [](const OwnKeys& k) {
                  if (k.zoom) k.zoom(-1);
              }},
    OwnKeyRow{Qt::Key_F6,
              [](const OwnKeys& k) {
                  if (k.zoom) k.zoom(+1);
              }},
    OwnKeyRow{Qt::Key_F7,
              [](const OwnKeys& k) {
                  if (k.mute) k.mute();
              }},
    OwnKeyRow{Qt::Key_F8,
              [](const OwnKeys& k) {
                  if (k.screenshot) k.screenshot();
              }},
    OwnKeyRow{Qt::Key_F9,
              [](const OwnKeys& k) {
                  if (k.element_map) k.element_map();
              }},
};

// Built at compile time with static storage, so the span handed out stays valid for the whole run.
constexpr auto kCodes = [] {
    std::array<Qt::Key, kRows.size()> codes{};
    std::ranges::transform(kRows, codes.begin(), &OwnKeyRow::key);
    return codes;
}();

}  // namespace

std::span<const Qt::Key> own_key_codes() {
    return kCodes;
}

bool take_own_key(const OwnKeys& keys, QKeyEvent& event) {
    if (event.modifiers() != Qt::NoModifier) return false;
    const auto* row = std::ranges::find(kRows, event.key(), &OwnKeyRow::key);
    if (row == kRows.end()) return false;
    event.accept();
    // A repeat is accepted without running the action, so holding F5 zooms out one step. A key
    // whose callback is empty is taken too.
    if (!event.isAutoRepeat()) row->press(keys);
    return true;
}

}  // namespace tamarind::window
