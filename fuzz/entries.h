#pragma once

// The fuzz targets: each entry takes one input and hands it, as the program
// would meet it on disk or on standard input, to one reader of outside
// input. libFuzzer calls them through libfuzzer_main.cpp in the fuzz build;
// the regression test replays the kept inputs through the same functions in
// the normal build. An entry returns when the reader handled the input (as
// a value or as an error); a broken promise of the reader aborts.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tamarind::fuzz {

using Input = std::span<const std::uint8_t>;

// Config.ini through the skin's typed reader, every colour converted, and
// the input as one value through the integer conversion.
void config_ini(Input input);

// A picture file with the given extension through the skin's decoder.
void picture_bmp(Input input);
void picture_png(Input input);
void picture_jpg(Input input);
void picture_ico(Input input);

// A sound effect file through the WAV decoder, to the preferred format.
void wav(Input input);

// The settings file through the store's text editing (a write changes the
// values written and no other), through the store itself (all its values
// read, one written and read back), and the input as one stored text
// through the store's integer parsing.
void settings_store(Input input);

// A script through tamarind-device's interpreter.
void device_script(Input input);

struct Target {
    std::string_view name;
    void (*run)(Input);
};

inline constexpr std::array<Target, 8> kTargets{{
    {"config_ini", config_ini},
    {"picture_bmp", picture_bmp},
    {"picture_png", picture_png},
    {"picture_jpg", picture_jpg},
    {"picture_ico", picture_ico},
    {"wav", wav},
    {"settings_store", settings_store},
    {"device_script", device_script},
}};

}  // namespace tamarind::fuzz
