/*
 * Checks how SkinConfig::read turns a parsed IniFile into typed settings, and what takes the place
 * of keys that are missing or malformed. Most tests parse a short INI text written in the test and
 * compare fields of the result; the flag and offset tests call read_flag and read_offset directly,
 * one row of a table at a time. Bad values do not make the read fail: numbers fall back to their
 * defaults, while a bad colour is kept and reported when colour() is called. The last test covers
 * the table that links the 1-based element numbers to names, segments and section names.
 */
#include "skin/skin_config.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "skin/skin_elements.h"

namespace tamarind::skin {
namespace {

// Elements are numbered from 1, so the loop runs from 1 up to and including kSkinElementCount. The
// number is added to each failure, as the loop would otherwise not tell which element was wrong.
void expect_zero_size_elements(const SkinConfig& config) {
    for (int n = 1; n <= kSkinElementCount; ++n) {
        const Image& image = config.image(n);
        EXPECT_FALSE(image.Filename.names_picture()) << "Image" << n;
        EXPECT_EQ(image.Left, 0) << "Image" << n;
        EXPECT_EQ(image.Top, 0) << "Image" << n;
        EXPECT_EQ(image.Width, 0) << "Image" << n;
        EXPECT_EQ(image.Height, 0) << "Image" << n;
    }
}

TEST(SkinConfig, EmptyFileGivesEveryDefault) {
    const SkinConfig config = SkinConfig::read(IniFile{});
    EXPECT_EQ(config.common.SkinDir, "Graphics\\Skin\\");
    EXPECT_EQ(config.common.GameHeight, 372);
    EXPECT_EQ(config.common.GameWidth, 564);

    const Fullscreen& f = config.fullscreen;
    EXPECT_EQ(f.BackdropDir, "Graphics\\Backdrops\\");
    EXPECT_FALSE(f.BackdropFile.names_picture());
    EXPECT_FALSE(f.BackdropStretch);
    // colour() gives either a colour or an error, so the default has to be unwrapped before it is
    // compared.
    EXPECT_EQ(*f.BgColor.colour(), Colour{0});
    // An offset without a value means centred, which a plain 0 could not tell apart from a real
    // position.
    EXPECT_EQ(f.GameOffsetX, std::nullopt);
    EXPECT_EQ(f.GameOffsetY, std::nullopt);
    EXPECT_FALSE(f.LogoFile.names_picture());
    EXPECT_EQ(f.LogoPosition, 1);

    // Checked channel by channel, so that red and blue are both known to be full and green empty,
    // whatever the packed number is.
    const Colour magenta = *config.video_mode.TranspColor.colour();
    EXPECT_EQ(magenta.red(), 255);
    EXPECT_EQ(magenta.green(), 0);
    EXPECT_EQ(magenta.blue(), 255);

    EXPECT_EQ(config.manual.ManualDir, "Graphics\\Manual\\");
    EXPECT_EQ(config.manual.ManualHeight, 270);
    EXPECT_EQ(config.manual.ManualWidth, 415);
    expect_zero_size_elements(config);
}

TEST(SkinConfig, OnlyCommonGivesAnEmptyFace) {
    const SkinConfig config = SkinConfig::read(
        IniFile::parse("[Common]\nSkinDir=Skins\\Blue\nGameHeight=300\nGameWidth=500\n"));
    EXPECT_EQ(config.common.SkinDir, "Skins\\Blue\\");  // backslash appended
    EXPECT_EQ(config.common.GameHeight, 300);
    EXPECT_EQ(config.common.GameWidth, 500);
    expect_zero_size_elements(config);
}

// Malformed, odd and out-of-range sections stand beside good ones in a single file, which shows
// that one bad section does not spoil its neighbours.
TEST(SkinConfig, ImageSectionsFillTheirElements) {
    const SkinConfig config = SkinConfig::read(
        IniFile::parse("[Image1]\nFilename=Body.bmp\nLeft=1\nTop=2\nWidth=564\nHeight=372\n"
                       "[Image85]\nFilename=item.png\nLeft=0x10\nTop=$10\nWidth=10px\nHeight=-3\n"
                       "[Image3]\nFilename=NIL\n"
                       "[Image4]\nFilename=nil\nWidth=5\n"
                       "[Image5]\nFilename=\n"
                       "[Image07]\nFilename=leading_zero.bmp\n"
                       "[Image86]\nFilename=beyond.bmp\n"));
    EXPECT_EQ(config.image(1).Filename.text, "Body.bmp");
    EXPECT_TRUE(config.image(1).Filename.names_picture());
    EXPECT_EQ(config.image(1).Left, 1);
    EXPECT_EQ(config.image(1).Top, 2);
    EXPECT_EQ(config.image(1).Width, 564);
    EXPECT_EQ(config.image(1).Height, 372);

    // 0x10 and $10 are both hexadecimal for 16. 10px is not a number as a whole, so Width takes
    // the default 0 and not the leading 10, while -3 is a valid integer and is kept without
    // clamping.
    EXPECT_EQ(config.image(85).Left, 16);
    EXPECT_EQ(config.image(85).Top, 16);
    EXPECT_EQ(config.image(85).Width, 0);
    EXPECT_EQ(config.image(85).Height, -3);

    // Only lower-case "nil" means no picture; "NIL" names a file.
    EXPECT_TRUE(config.image(3).Filename.names_picture());
    EXPECT_FALSE(config.image(4).Filename.names_picture());
    EXPECT_EQ(config.image(4).Width, 5);  // still sized
    EXPECT_FALSE(config.image(5).Filename.names_picture());
    // [Image07] is not the section of element 7, whose name has no leading zero, so element 7
    // stays at its defaults.
    EXPECT_FALSE(config.image(7).Filename.names_picture());
}

TEST(SkinConfig, FullscreenValueTypes) {
    const SkinConfig config = SkinConfig::read(
        IniFile::parse("[Fullscreen]\nBackdropDir=Graphics\\Backdrops\nBackdropFile=sky.jpg\n"
                       "BackdropStretch=256\nBgColor=255\nGameOffsetX=-20\nGameOffsetY=0\n"
                       "LogoFile=logo.png\nLogoPosition=4\n"));
    const Fullscreen& f = config.fullscreen;
    EXPECT_EQ(f.BackdropDir, "Graphics\\Backdrops\\");
    EXPECT_EQ(f.BackdropFile.text, "sky.jpg");
    EXPECT_FALSE(f.BackdropStretch);  // lowest 8 bits are zero
    // Red is the lowest byte of the number: 255 is 0x0000FF, which is full red and not blue as in
    // the web's RRGGBB order.
    EXPECT_EQ(f.BgColor.colour()->red(), 255);
    EXPECT_EQ(f.GameOffsetX, -20);
    // A written 0 gives the same result as a missing key: centred. An offset of exactly zero can
    // therefore not be asked for.
    EXPECT_EQ(f.GameOffsetY, std::nullopt);
    EXPECT_EQ(f.LogoPosition, 4);
}

// The number is cut to its lowest byte before it is tested. 257 is 0x101, whose low byte is 1, so
// it is on; 256, $100 and -256 (0xFFFFFF00) end in a zero byte, so they are off; -1 has every bit
// set. Text that is no number, and an empty value, take the default, here 0.
TEST(SkinConfig, FlagLooksAtTheLowestEightBits) {
    struct Case {
        const char* text;
        bool on;
    };
    const Case cases[] = {{"1", true},     {"256", false}, {"257", true},  {"-256", false},
                          {"$100", false}, {"-1", true},   {"yes", false}, {"", false}};
    for (const Case& c : cases) {
        const IniFile ini = IniFile::parse(std::string("[F]\nK=") + c.text + "\n");
        EXPECT_EQ(read_flag(ini, "F", "K", 0), c.on) << c.text;
    }
    // With the key missing the default decides; 1 is used here because the table's default of 0
    // could not be told from a flag that is off.
    EXPECT_TRUE(read_flag(IniFile{}, "F", "K", 1));
}

TEST(SkinConfig, OffsetCentresUnlessANonzeroInteger) {
    struct Case {
        const char* line;
        std::optional<std::int32_t> offset;
    };
    // The first row has no K line at all. $FFFFFFFF fills all 32 bits and wraps to -1 as a signed
    // number, so it counts as a nonzero offset, whereas 20px is rejected as a whole and not read
    // as 20.
    const Case cases[] = {
        {"", std::nullopt},   {"K=Center", std::nullopt}, {"K=0", std::nullopt},
        {"K=", std::nullopt}, {"K=20px", std::nullopt},   {"K=-20", -20},
        {"K=0x10", 16},       {"K=$FFFFFFFF", -1},
    };
    for (const Case& c : cases) {
        const IniFile ini = IniFile::parse(std::string("[F]\n") + c.line + "\n");
        EXPECT_EQ(read_offset(ini, "F", "K", "Center"), c.offset) << c.line;
    }
}

// The read itself succeeds with BgColor=black; the text is held until colour() is asked, so that
// the message can quote it. The other colour in the same file is still usable.
TEST(SkinConfig, ColourThatIsNoNumberIsAnErrorNamingTheText) {
    const SkinConfig config = SkinConfig::read(
        IniFile::parse("[Fullscreen]\nBgColor=black\n[VideoMode]\nTranspColor=$0000FF00\n"));
    const auto bg = config.fullscreen.BgColor.colour();
    ASSERT_FALSE(bg);
    EXPECT_EQ(bg.error().message, "'black' is not a valid integer value");

    const Colour green = *config.video_mode.TranspColor.colour();
    // Green is the second byte from the bottom: in 0x0000FF00 the lowest byte, red, is 0 and the
    // next is 255.
    EXPECT_EQ(green, Colour{0x0000FF00});
    EXPECT_EQ(green.green(), 255);
    EXPECT_EQ(green.red(), 0);

    // The default applies only to a missing key; an empty one is an error.
    const auto empty =
        SkinConfig::read(IniFile::parse("[VideoMode]\nTranspColor=\n")).video_mode.TranspColor;
    ASSERT_FALSE(empty.colour());
    EXPECT_EQ(empty.colour().error().message, "'' is not a valid integer value");
}

// The section name is accepted in lower case. ManualDir already ends in a backslash and gets no
// second one, and the unreadable ManualWidth falls back to 415 without affecting the height beside
// it.
TEST(SkinConfig, ManualSection) {
    const SkinConfig config = SkinConfig::read(
        IniFile::parse("[manual]\nManualDir=Pages\\\nManualHeight=300\nManualWidth=abc\n"));
    EXPECT_EQ(config.manual.ManualDir, "Pages\\");
    EXPECT_EQ(config.manual.ManualHeight, 300);
    EXPECT_EQ(config.manual.ManualWidth, 415);
    EXPECT_EQ(Manual::page_file(1), "1.bmp");
    EXPECT_EQ(Manual::page_file(8), "8.bmp");
}

// Samples from the start, middle and end of the table catch a name inserted or dropped in between,
// which would shift the ones after it. Numbers on either side of the range, 0 and 86, give an
// empty name and do not read outside the table.
TEST(SkinElements, TableFollowsTheSkinNumbers) {
    EXPECT_EQ(skin_element_name(1), "im_background");
    EXPECT_EQ(skin_element_name(2), "im_background_screen_top");
    EXPECT_EQ(skin_element_name(9), "btn_set_top");
    EXPECT_EQ(skin_element_name(30), "im_panel_time_colon");
    EXPECT_EQ(skin_element_name(58), "im_hero_11");
    EXPECT_EQ(skin_element_name(85), "im_item_2_10");
    EXPECT_EQ(skin_element_name(0), "");
    EXPECT_EQ(skin_element_name(86), "");

    EXPECT_EQ(skin_element_segment(3), core::Segment::btn_game_a_down);
    // Not every element has a segment; callers must be ready for nullopt, as with element 4.
    EXPECT_EQ(skin_element_segment(4), std::nullopt);
    EXPECT_EQ(skin_element_segment(85), core::Segment::im_item_2_10);

    // A set drops repeats, so a name entered twice would make it smaller than the table.
    const std::set<std::string_view> unique(kSkinElementNames.begin(), kSkinElementNames.end());
    EXPECT_EQ(unique.size(), kSkinElementNames.size());
    EXPECT_EQ(image_section_name(7), "Image7");
}

}  // namespace
}  // namespace tamarind::skin
