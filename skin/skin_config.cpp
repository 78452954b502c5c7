/*
 * Turns the text of a skin's Config.ini into a SkinConfig. read_skin_config loads the file under a
 * size limit, passes the contents through IniFile::parse and hands the result to SkinConfig::read,
 * which fills the sections using the small read_ helpers. Failure to get at the file comes back as
 * an Error, while a missing key falls back to a default. Colours are kept as text at this stage
 * and converted only when colour() is called.
 */
#include "skin/skin_config.h"

#include <cerrno>

#include "files/path_text.h"
#include "files/regular_file.h"
#include "skin/integer_conversion.h"

namespace tamarind::skin {

// A bad colour does not fail the reading of the whole config; the error surfaces here, at the
// point of use. The cast wraps modulo 2^32, so a value of -1 gives 0xFFFFFFFF.
Result<Colour> ColourText::colour() const {
    auto value = convert_integer(text);
    if (!value) return value.error();
    return Colour{static_cast<std::uint32_t>(*value)};
}

std::string read_folder(const IniFile& ini, std::string_view section, std::string_view key,
                        std::string_view default_text) {
    std::string folder = ini.read_text(section, key, default_text);
    // Guarantees a trailing backslash, so a file name can be appended directly: "Skin" becomes
    // "Skin\", and an empty text becomes "\". A forward slash at the end does not count.
    if (!folder.ends_with('\\')) folder += '\\';
    return folder;
}

PictureName read_picture_name(const IniFile& ini, std::string_view section, std::string_view key,
                              std::string_view default_text) {
    return PictureName{ini.read_text(section, key, default_text)};
}

bool read_flag(const IniFile& ini, std::string_view section, std::string_view key,
               std::int32_t default_value) {
    // Only the low byte decides: 1 and -1 are true, but 256 is false because its low eight bits
    // are zero.
    return (ini.read_integer(section, key, default_value) & 0xFF) != 0;
}

ColourText read_colour(const IniFile& ini, std::string_view section, std::string_view key,
                       std::string_view default_text) {
    return ColourText{ini.read_text(section, key, default_text)};
}

std::optional<std::int32_t> read_offset(const IniFile& ini, std::string_view section,
                                        std::string_view key, std::string_view default_text) {
    auto value = parse_integer(ini.read_text(section, key, default_text));
    // An offset of 0 gives nullopt, just like text that yields no number, so callers cannot tell
    // the two apart.
    if (value && *value != 0) return value;
    return std::nullopt;
}

Result<SkinConfig> read_skin_config(const std::filesystem::path& config_file) {
    std::string contents;
    const files::ReadOutcome outcome =
        files::read_regular_file(config_file, IniFile::kMaxFileSize, contents);
    switch (outcome.status) {
        case files::ReadStatus::Read:
            return SkinConfig::read(IniFile::parse(contents));
        case files::ReadStatus::NotRegular:
            return Error{std::string(kConfigMissingMessage)};
        case files::ReadStatus::Failed:
            // ENOTDIR means that a parent in the path is not a folder, so the file is as absent as
            // with ENOENT and gets the same message. Other errors name the path and the reason.
            if (outcome.error == ENOENT || outcome.error == ENOTDIR) {
                return Error{std::string(kConfigMissingMessage)};
            }
            return Error{files::shown_path(config_file) +
                         ": error: cannot read it: " + outcome.reason(IniFile::kMaxFileSize)};
        case files::ReadStatus::TooLarge:
            // Leaves the switch for the size message below.
            break;
    }
    return Error{files::shown_path(config_file) + ": error: the file is " +
                 std::to_string(outcome.size) + " bytes, more than this program reads (" +
                 std::to_string(IniFile::kMaxFileSize) +
                 " bytes); a skin's Config.ini takes a few kilobytes"};
}

std::string image_section_name(int n) {
    return "Image" + std::to_string(n);
}

SkinConfig SkinConfig::read(const IniFile& ini) {
    SkinConfig config;
    // Default-constructed and never modified, it supplies the fallback texts and numbers. The
    // flag, the offsets and the image fields take theirs from literals below instead, so changing
    // their initial values in the type has no effect here.
    const SkinConfig defaults;

    Common& c = config.common;
    c.SkinDir = read_folder(ini, "Common", "SkinDir", defaults.common.SkinDir);
    c.GameHeight = ini.read_integer("Common", "GameHeight", defaults.common.GameHeight);
    c.GameWidth = ini.read_integer("Common", "GameWidth", defaults.common.GameWidth);

    Fullscreen& f = config.fullscreen;
    const Fullscreen& fd = defaults.fullscreen;
    f.BackdropDir = read_folder(ini, "Fullscreen", "BackdropDir", fd.BackdropDir);
    f.BackdropFile = read_picture_name(ini, "Fullscreen", "BackdropFile", fd.BackdropFile.text);
    f.BackdropStretch = read_flag(ini, "Fullscreen", "BackdropStretch", 0);
    f.BgColor = read_colour(ini, "Fullscreen", "BgColor", fd.BgColor.text);
    f.GameOffsetX = read_offset(ini, "Fullscreen", "GameOffsetX", "Center");
    f.GameOffsetY = read_offset(ini, "Fullscreen", "GameOffsetY", "Center");
    f.LogoFile = read_picture_name(ini, "Fullscreen", "LogoFile", fd.LogoFile.text);
    f.LogoPosition = ini.read_integer("Fullscreen", "LogoPosition", fd.LogoPosition);

    config.video_mode.TranspColor =
        read_colour(ini, "VideoMode", "TranspColor", defaults.video_mode.TranspColor.text);

    for (int n = 1; n <= kSkinElementCount; ++n) {
        const std::string section = image_section_name(n);
        // Sections count from 1 and the array from 0: Image1 fills images[0]. An absent section
        // still yields an entry, with an empty file name and zero sizes.
        Image& image = config.images[static_cast<std::size_t>(n - 1)];
        image.Filename = read_picture_name(ini, section, "Filename", "");
        image.Left = ini.read_integer(section, "Left", 0);
        image.Top = ini.read_integer(section, "Top", 0);
        image.Width = ini.read_integer(section, "Width", 0);
        image.Height = ini.read_integer(section, "Height", 0);
    }

    Manual& m = config.manual;
    m.ManualDir = read_folder(ini, "Manual", "ManualDir", defaults.manual.ManualDir);
    m.ManualHeight = ini.read_integer("Manual", "ManualHeight", defaults.manual.ManualHeight);
    m.ManualWidth = ini.read_integer("Manual", "ManualWidth", defaults.manual.ManualWidth);
    return config;
}

}  // namespace tamarind::skin
