#include "skin/ini_file.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/common/temp_dir.h"

namespace tamarind::skin {
namespace {

TEST(IniFile, NamesMatchWithoutRegardToCase) {
    // The value ends in a backslash right before the line end. It comes back as plain text, not
    // taken for an escape.
    const IniFile ini = IniFile::parse("[COMMON]\nskindir=Graphics\\Mine\\\n");
    EXPECT_EQ(ini.read_text("Common", "SkinDir", "default"), "Graphics\\Mine\\");
    EXPECT_EQ(ini.read_text("common", "SKINDIR", "default"), "Graphics\\Mine\\");
    EXPECT_EQ(ini.read_text("Common", "GameWidth", "default"), "default");
    EXPECT_EQ(ini.read_text("Fullscreen", "SkinDir", "default"), "default");
}

TEST(IniFile, BlanksAroundNamesAndValuesAreDropped) {
    // Only the first equals sign splits a line, so the last entry has the name Top and the value
    // a=b. Blanks inside the section brackets go too, while the one within "body 1.bmp" stays.
    const IniFile ini = IniFile::parse(
        "  [ Image1 ]  \n"
        "\t Filename \t=  body 1.bmp \t\n"
        "Left=\n"
        "Top = a=b \n");
    EXPECT_EQ(ini.read_text("Image1", "Filename", "x"), "body 1.bmp");
    // A present but empty value is empty, not the default.
    EXPECT_EQ(ini.read_text("Image1", "Left", "x"), "");
    EXPECT_EQ(ini.read_text("Image1", "Top", "x"), "a=b");
}

TEST(IniFile, OnePairOfEnclosingQuotesIsRemoved) {
    // Quotes go only when the value starts and ends with the same mark and the two are separate
    // characters. So ""x"" loses one pair and gives "x", a lone quote is not its own partner, and
    // a"b" stays whole because it does not start with a quote.
    const IniFile ini = IniFile::parse(
        "[S]\n"
        "double=\"a b\"\n"
        "single=' padded '\n"
        "empty=\"\"\n"
        "nested=\"\"x\"\"\n"
        "mismatched=\"abc'\n"
        "lone=\"\n"
        "inner=a\"b\"\n");
    EXPECT_EQ(ini.read_text("S", "double", ""), "a b");
    // Nothing is trimmed after the quotes go, so quoting is a way to keep padding in a value.
    EXPECT_EQ(ini.read_text("S", "single", ""), " padded ");
    EXPECT_EQ(ini.read_text("S", "empty", "x"), "");
    EXPECT_EQ(ini.read_text("S", "nested", ""), "\"x\"");
    EXPECT_EQ(ini.read_text("S", "mismatched", ""), "\"abc'");
    EXPECT_EQ(ini.read_text("S", "lone", ""), "\"");
    EXPECT_EQ(ini.read_text("S", "inner", ""), "a\"b\"");
}

TEST(IniFile, FirstDuplicateKeyAndSectionWinWithoutMerging) {
    // Case is ignored for duplicates as well: left repeats Left, and [IMAGE1] repeats [Image1].
    // The first one counts, which gives 1 rather than 2 or 3.
    const IniFile ini = IniFile::parse(
        "[Image1]\nLeft=1\nleft=2\n"
        "[Image2]\nLeft=20\n"
        "[IMAGE1]\nLeft=3\nTop=4\n");
    EXPECT_EQ(ini.read_integer("Image1", "Left", 0), 1);
    // Keys of the second [Image1] are not looked at, even ones the first lacks.
    EXPECT_EQ(ini.read_integer("Image1", "Top", -1), -1);
    EXPECT_EQ(ini.read_integer("Image2", "Left", 0), 20);
}

TEST(IniFile, LinesThatAreNoEntriesAreIgnored) {
    // Image1 stays the open section from its header down to the empty brackets. "[Image2" opens
    // nothing, so Width=10 lands in Image1. The empty brackets do end Image1, which is why Top=9
    // is not found there.
    const IniFile ini = IniFile::parse(
        "Left=99\n"  // before any section
        "[Image1] ; the body\n"
        "just some words\n"
        ";Left=5\n"
        "; [Image2]\n"
        "Left=7\n"
        "=8\n"
        "[Image2\n"  // no closing bracket: still in Image1
        "Width=10\n"
        "[]\n"
        "Top=9\n"
        "[Image3]\n"
        "Left=3");  // last line without a line end
    EXPECT_EQ(ini.read_integer("Image1", "Left", 0), 7);
    EXPECT_EQ(ini.find("Image2", "Left"), std::nullopt);
    EXPECT_EQ(ini.find("", "Top"), std::nullopt);
    EXPECT_EQ(ini.find("", "Left"), std::nullopt);
    EXPECT_EQ(ini.find("Image1", ""), std::nullopt);
    EXPECT_EQ(ini.find("Image1", "Top"), std::nullopt);
    EXPECT_EQ(ini.read_integer("Image1", "Width", 0), 10);
    EXPECT_EQ(ini.read_integer("Image3", "Left", 0), 3);
}

TEST(IniFile, ValuesAreCutTo2047Characters) {
    const std::string long_value(3000, 'a');
    const std::string exact(2047, 'b');
    // 2046 ASCII letters, then a two-byte letter, then one more.
    const std::string wide = std::string(2046, 'c') + "\xC3\xA9" + "d";
    const IniFile ini = IniFile::parse("[S]\nlong=" + long_value + "\nexact=" + exact +
                                       "\nquoted=\"" + exact + "\"\nwide=" + wide + "\n");
    EXPECT_EQ(ini.read_text("S", "long", ""), long_value.substr(0, 2047));
    EXPECT_EQ(ini.read_text("S", "exact", ""), exact);
    // With its quotes this value is 2049 characters long, yet all 2047 inside come back: the
    // quotes do not count towards the limit.
    EXPECT_EQ(ini.read_text("S", "quoted", ""), exact);
    // The limit counts characters, not bytes. The 2046 letters and the two-byte one make 2047
    // characters in 2048 bytes, so only the final d is cut and no letter is split.
    EXPECT_EQ(ini.read_text("S", "wide", ""), std::string(2046, 'c') + "\xC3\xA9");
}

TEST(IniFile, WindowsTextFilesReadLikeUnixOnes) {
    tamarind::testing::TempDir dir;
    // The UTF-8 byte-order mark sits right before the first bracket; left in place, it would hide
    // the [Common] header. The carriage returns must go with the blanks, or SkinDir would end in
    // one.
    const IniFile crlf = IniFile::load(dir.write(
        "crlf.ini", "\xEF\xBB\xBF[Common]\r\nSkinDir = Graphics\\Other\\ \r\nGameWidth=600\r\n"));
    EXPECT_TRUE(crlf.was_read());
    EXPECT_EQ(crlf.read_text("Common", "SkinDir", ""), "Graphics\\Other\\");
    EXPECT_EQ(crlf.read_integer("Common", "GameWidth", 0), 600);

    // "Unicode" as Windows editors save it: UTF-16LE with a byte-order mark.
    std::string utf16 = "\xFF\xFE";
    for (char16_t unit :
         std::u16string(u"[Common]\r\nGameWidth=612\r\nSkinDir=Sk\u00EDn\U0001F600\r\n")) {
        // Low byte first, as UTF-16LE wants, whatever the byte order of the machine that runs the
        // test.
        utf16 += static_cast<char>(unit & 0xFF);
        utf16 += static_cast<char>(unit >> 8);
    }
    const IniFile wide = IniFile::load(dir.write("utf16.ini", utf16));
    EXPECT_EQ(wide.read_integer("Common", "GameWidth", 0), 612);
    // U+1F600 takes two UTF-16 units, a surrogate pair, which must be joined into one four-byte
    // UTF-8 sequence.
    EXPECT_EQ(wide.read_text("Common", "SkinDir", ""), "Sk\xC3\xADn\xF0\x9F\x98\x80");
}

std::string utf16(std::u16string_view text, bool big_endian) {
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += big_endian ? high : low;
        bytes += big_endian ? low : high;
    }
    return bytes;
}

// Whatever the file's encoding, its values are UTF-8: what editors on
// Windows and Linux save, told apart by the byte-order mark, and without
// one by whether the text is UTF-8 at all.
TEST(IniFile, EveryEncodingReadsAsUtf8) {
    const std::string names = "Jos\xC3\xA9 \xD0\x96\xD0\xB5 \xE6\xBC\xA2\xF0\x9F\x98\x80";
    const std::u16string wide_names = u"Jos\u00E9 \u0416\u0435 \u6F22\U0001F600";
    struct Case {
        const char* what;
        std::string bytes;
        std::string value;
    };
    const Case cases[] = {
        {"UTF-8 with BOM", "\xEF\xBB\xBF[Common]\r\nSkinDir=" + names + "\r\n", names},
        {"UTF-8 without BOM", "[Common]\nSkinDir=" + names + "\n", names},
        {"UTF-16LE", utf16(u"[Common]\r\nSkinDir=" + std::u16string(wide_names) + u"\r\n", false),
         names},
        {"UTF-16BE", utf16(u"[Common]\r\nSkinDir=" + std::u16string(wide_names) + u"\r\n", true),
         names},
        // No UTF-8: one byte a letter. "\xEF" is no UTF-8 sequence before "v".
        {"Latin-1", "[Common]\r\nSkinDir=Jos\xE9 M\xFCller na\xEFve\r\n",
         "Jos\xC3\xA9 M\xC3\xBCller na\xC3\xAFve"},
        // What is left of a stray byte after a UTF-8 mark is shown, not kept.
        {"broken UTF-8 with BOM", "\xEF\xBB\xBF[Common]\nSkinDir=a\xFF\n", "a\xEF\xBF\xBD"},
        {"ASCII", "[Common]\nSkinDir=Graphics\\Skin\\\n", "Graphics\\Skin\\"},
#ifdef _WIN32
        // Windows' code page 1252, which Wine and western Windows use, has
        // the euro where Latin-1 has a control character.
        {"ANSI", "[Common]\nSkinDir=5\x80\n", "5\xE2\x82\xAC"},
#else
        {"Latin-1 control", "[Common]\nSkinDir=5\x80\n", "5\xC2\x80"},
#endif
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniFile::parse(c.bytes).read_text("Common", "SkinDir", ""), c.value) << c.what;
    }
}

// What the checker points at: each line with its number as the file
// counts them (blank lines included, UTF-16 decoded), as written, and
// whether the lookups use it.
TEST(IniFile, LinesKeepTheirNumbersAndSayWhatTheLookupsIgnore) {
    using Kind = IniFile::Line::Kind;
    const IniFile ini = IniFile::parse(utf16(
        u"Stray=1\r\n\r\n[Image1]\r\nLeft=5\r\nleft=6\r\nTop 7\r\n[IMAGE1]\r\nTop=8\r\n", false));
    struct Expected {
        int number;
        Kind kind;
        std::string section, key, value;
        bool used;
    };
    const Expected expected[] = {
        {1, Kind::Entry, "", "Stray", "1", false},
        {3, Kind::Section, "Image1", "", "", true},
        {4, Kind::Entry, "Image1", "Left", "5", true},
        {5, Kind::Entry, "Image1", "left", "6", false},
        {6, Kind::Other, "Image1", "", "Top 7", false},
        {7, Kind::Section, "IMAGE1", "", "", false},
        {8, Kind::Entry, "IMAGE1", "Top", "8", false},
    };
    ASSERT_EQ(ini.lines().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const IniFile::Line& line = ini.lines()[i];
        const Expected& e = expected[i];
        EXPECT_EQ(line.number, e.number) << i;
        EXPECT_EQ(line.kind, e.kind) << i;
        EXPECT_EQ(line.section, e.section) << i;
        EXPECT_EQ(line.key, e.key) << i;
        EXPECT_EQ(line.value, e.value) << i;
        EXPECT_EQ(line.used, e.used) << i;
    }
    EXPECT_EQ(ini.read_integer("Image1", "Top", -1), -1);  // the lookups agree
}

TEST(IniFile, MissingFileGivesEveryDefault) {
    tamarind::testing::TempDir dir;
    // Nothing creates Config.ini. The object that load returns still answers lookups, so a caller
    // need not ask was_read first.
    const IniFile missing = IniFile::load(dir.path() / "Config.ini");
    EXPECT_FALSE(missing.was_read());
    EXPECT_EQ(missing.read_text("Common", "SkinDir", "Graphics\\Skin\\"), "Graphics\\Skin\\");
    EXPECT_EQ(missing.read_integer("Common", "GameWidth", 564), 564);

    // A folder in the file's place reads as missing, too.
    const IniFile folder = IniFile::load(dir.make_folder("Folder.ini"));
    EXPECT_FALSE(folder.was_read());
    EXPECT_EQ(folder.read_integer("Common", "GameWidth", 564), 564);
}

}  // namespace
}  // namespace tamarind::skin
