#include "files/path_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "files/text_encoding.h"
#include "tests/common/temp_dir.h"

namespace tamarind::files {
namespace {

namespace fs = std::filesystem;

// What decides whether Config.ini without a byte-order mark is UTF-8.
TEST(TextEncoding, Utf8IsToldFromOtherBytes) {
    struct Case {
        std::string bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"", true},
        {"Graphics\\Skin", true},
        {"\xC3\xA9\xD0\x96\xE6\xBC\xA2\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", true},
        {"caf\xE9", false},           // Latin-1
        {"\xC3", false},              // cut short
        {"\xC3(", false},             // no continuation
        {"\x80", false},              // continuation alone
        {"\xC0\xAF", false},          // overlong "/"
        {"\xE0\x80\xAF", false},      // overlong again
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xF5\x80\x80\x80", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_utf8(c.bytes), c.utf8) << c.bytes;
    EXPECT_EQ(valid_utf8("a\xFF"
                         "b\xC3\xA9\xC3"),
              "a\xEF\xBF\xBD"
              "b\xC3\xA9\xEF\xBF\xBD");
    EXPECT_EQ(utf8_from_latin1("\xE9\x80"), "\xC3\xA9\xC2\x80");
}

// A name made from text is the name on the disk, and reads back as the same
// text: accented, Cyrillic and CJK letters and one beyond the basic plane.
TEST(PathText, NamesOnTheDiskAreTheText) {
    tamarind::testing::TempDir dir;
    for (const std::string name : {"Jos\xC3\xA9 M\xC3\xBCller", "\xD0\xA4\xD0\xBE\xD0\xBD",
                                   "\xE6\xBC\xA2\xF0\x9F\x98\x80"}) {
        const fs::path folder = dir.path() / path_from_text(name);
        ASSERT_TRUE(fs::create_directory(folder)) << name;
        bool listed = false;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
            listed |= text_from_path(entry.path().filename()) == name;
        }
        EXPECT_TRUE(listed) << name;
        EXPECT_EQ(shown_path(path_from_text(name)), name);
        fs::remove(folder);
    }
#ifdef _WIN32
    EXPECT_EQ(shown_path(path_from_text("C:/Users/Jos\xC3\xA9/Tamarind")),
              "C:\\Users\\Jos\xC3\xA9\\Tamarind");
#else
    // Linux names are bytes: one that is no UTF-8 is kept, and shown with
    // a replacement character.
    const fs::path latin = path_from_text("bad\xFF");
    EXPECT_EQ(latin.native(), "bad\xFF");
    EXPECT_EQ(text_from_path(latin), "bad\xFF");
    EXPECT_EQ(shown_path(latin), "bad\xEF\xBF\xBD");
#endif
}

TEST(PathText, TheProgramFileIsThisOne) {
    std::error_code error;
    const fs::path program = program_file(error);
    EXPECT_FALSE(error) << error.message();
    EXPECT_TRUE(program.is_absolute()) << program;
    EXPECT_EQ(program.stem(), "files_tests");
}

}  // namespace
}  // namespace tamarind::files
