#pragma once

// The typed view of Config.ini: every key the skin and manual loaders read,
// with the program's defaults, converted by the value types of the file.
//
// Everything is read at once from the in-memory file; only colours stay
// text until colour() is asked, because a colour that is no number is an
// error, and only at the layout step that uses it (BgColor in fullscreen,
// TranspColor in windowed mode).

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "skin/ini_file.h"
#include "skin/result.h"
#include "skin/skin_elements.h"

namespace tamarind::skin {

inline constexpr std::string_view kConfigMissingMessage =
    "Configuration file (Config.ini) not found. Please reinstall the game.";

// A colour laid out as 0x00BBGGRR.
struct Colour {
    std::uint32_t value = 0;

    constexpr std::uint8_t red() const { return static_cast<std::uint8_t>(value); }
    constexpr std::uint8_t green() const { return static_cast<std::uint8_t>(value >> 8); }
    constexpr std::uint8_t blue() const { return static_cast<std::uint8_t>(value >> 16); }
    friend constexpr bool operator==(Colour, Colour) = default;
};

// A colour key's text; colour() converts it, failing with
// "'<text>' is not a valid integer value".
struct ColourText {
    std::string text;

    Result<Colour> colour() const;
};

// A picture's file name; empty or exactly "nil" (lower case only) names no
// picture, and the element keeps whatever picture it has.
struct PictureName {
    std::string text;

    bool names_picture() const { return !text.empty() && text != "nil"; }
};

// The value types, for readers of single keys.

// The text with a trailing backslash appended when it has none.
std::string read_folder(const IniFile& ini, std::string_view section, std::string_view key,
                        std::string_view default_text);
PictureName read_picture_name(const IniFile& ini, std::string_view section, std::string_view key,
                              std::string_view default_text);
// On when the lowest 8 bits of the integer are not all zero.
bool read_flag(const IniFile& ini, std::string_view section, std::string_view key,
               std::int32_t default_value);
ColourText read_colour(const IniFile& ini, std::string_view section, std::string_view key,
                       std::string_view default_text);
// A nonzero integer, or nullopt: centred on that axis (also for "Center",
// 0, an empty value and any other text).
std::optional<std::int32_t> read_offset(const IniFile& ini, std::string_view section,
                                        std::string_view key, std::string_view default_text);

struct Common {
    std::string SkinDir = "Graphics\\Skin\\";
    std::int32_t GameHeight = 372;
    std::int32_t GameWidth = 564;
};

struct Fullscreen {
    std::string BackdropDir = "Graphics\\Backdrops\\";
    PictureName BackdropFile{"nil"};
    bool BackdropStretch = false;
    ColourText BgColor{"$00000000"};
    std::optional<std::int32_t> GameOffsetX;  // nullopt: centred
    std::optional<std::int32_t> GameOffsetY;
    PictureName LogoFile{"nil"};
    std::int32_t LogoPosition = 1;
};

struct VideoMode {
    ColourText TranspColor{"$00ff00ff"};
};

// One ImageN section; the rectangle is relative to the device face.
struct Image {
    PictureName Filename;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

struct Manual {
    static constexpr int kPageCount = 8;

    std::string ManualDir = "Graphics\\Manual\\";
    std::int32_t ManualHeight = 270;
    std::int32_t ManualWidth = 415;

    // Page n (1..8) is "<n>.bmp" in ManualDir.
    static std::string page_file(int n) { return std::to_string(n) + ".bmp"; }
};

struct SkinConfig {
    Common common;
    Fullscreen fullscreen;
    VideoMode video_mode;
    std::array<Image, kSkinElementCount> images;  // images[N - 1] is ImageN
    Manual manual;

    // ImageN for N in 1..85.
    const Image& image(int n) const { return images.at(static_cast<std::size_t>(n - 1)); }

    static SkinConfig read(const IniFile& ini);
};

// Config.ini read and typed, once for each load of the skin: the layout
// pass, the manual's pages and the window's face size all take it from
// here. Nothing there, or anything but a regular file, gives
// kConfigMissingMessage; a file larger than IniFile::kMaxFileSize, or one
// that cannot be read, a message naming it, and nothing of it is read.
Result<SkinConfig> read_skin_config(const std::filesystem::path& config_file);

// The section name of element N: "Image" and N in decimal.
std::string image_section_name(int n);

}  // namespace tamarind::skin
