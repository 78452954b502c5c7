/*
 * Checks how names written the Windows way, with backslashes and any letter case, lead to entries
 * on a real disk. The fixture lays out a small skin in a temporary folder; the tests pass names to
 * resolve_existing_file, file_exists, path_in and config_path_in and compare the answers with
 * paths spelled as on the disk. The last test goes the whole way, from config_path_in through
 * IniFile::load and SkinConfig::read to the files that the settings name. Entries differing only
 * in letter case are made side by side, so the temporary folder must be on a case-sensitive file
 * system.
 */
#include "skin/skin_paths.h"

#include <gtest/gtest.h>

#include <string>

#include "skin/skin_config.h"
#include "tests/common/temp_dir.h"

namespace tamarind::skin {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so each starts from a fresh tree. The one-letter
// contents are never read here; only names and kinds of entry count.
class SkinPaths : public ::testing::Test {
protected:
    SkinPaths() {
        m_dir.write("Graphics/Skin/body.bmp", "B");
        m_dir.write("Graphics/Skin/Hero 01.png", "H");
        // A folder named like a picture: a lookup that matched names without checking the kind of
        // entry would return it.
        m_dir.make_folder("Graphics/Skin/folder.bmp");
        // A folder that matches "BODY.BMP" case-insensitively must not hide the file.
        m_dir.make_folder("Graphics/Skin/Body.bmp");
        m_dir.write("Graphics/Backdrops/sky.jpg", "S");
    }

    // A string rather than a path, so that tests can append tails with backslashes and doubled
    // separators exactly as a config might spell them.
    std::string root() const { return m_dir.path().string(); }

    tamarind::testing::TempDir m_dir;
};

TEST_F(SkinPaths, FindsFilesWhateverTheSeparatorsAndLetterCase) {
    const fs::path body = m_dir.path() / "Graphics/Skin/body.bmp";
    const std::string cases[] = {
        "/Graphics/Skin/body.bmp",  "\\Graphics\\Skin\\body.bmp",   "\\graphics\\SKIN\\BODY.BMP",
        "/GRAPHICS\\skin/Body.bmp", "\\Graphics\\\\Skin\\body.bmp",
    };
    // An absolute name stays as it is, whatever folder relative ones are in.
    const fs::path elsewhere = "/nonexistent";
    for (const std::string& tail : cases) {
        const auto found = resolve_existing_file(elsewhere, root() + tail);
        ASSERT_TRUE(found) << tail;
        // Compares the file reached, not the spelling of the path, so a doubled separator kept in
        // the result would still pass.
        EXPECT_TRUE(fs::equivalent(*found, body)) << tail;
    }
    // Folder and name come as two arguments here. The filename check below wants the disk's
    // spelling, "Hero 01.png", not the one asked for.
    const auto hero =
        resolve_existing_file(elsewhere, root() + "\\graphics\\skin\\", "HERO 01.PNG");
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->filename(), "Hero 01.png");
}

TEST(SkinPathsUnicode, LetterCaseIsIgnoredBeyondAsciiAsWindowsDoes) {
    tamarind::testing::TempDir dir;
    for (const char* name : {"ÉTÉ.PNG", "Ça va/ŒUVRE.bmp", "STRAßE.bmp", "Straße 2.bmp",
                             "ΣΟΦΊΑΣ.PNG", "Фон.bmp", "latin/\xe9t\xe9.png", "latin/\xc6.bmp"}) {
        dir.write(name, "x");
    }
    struct Case {
        const char* asked;
        const char* finds;  // nullptr: nothing
    };
    const Case cases[] = {
        {"été.png", "ÉTÉ.PNG"},
        {"ÉtÉ.pNg", "ÉTÉ.PNG"},
        {"ÇA VA\\œuvre.BMP", "Ça va/ŒUVRE.bmp"},
        {"straße.BMP", "STRAßE.bmp"},
        {"σοφίας.png", "ΣΟΦΊΑΣ.PNG"},  // final sigma too
        {"фОН.BMP", "Фон.bmp"},
        // One letter is not two, as on Windows.
        {"STRASSE 2.bmp", nullptr},
        // A name on the disk that is no UTF-8 (Latin-1, as old unpackers
        // left them) reads as Latin-1: Config.ini's names, UTF-8 whatever
        // the file's encoding, find it.
        {"latin\\ÉTÉ.png", "latin/\xe9t\xe9.png"},
        {"latin\\æ.BMP", "latin/\xc6.bmp"},
        {"latin\\e.bmp", nullptr},
    };
    // The nullptr cases guard against matching too much: "latin\\e.bmp" must not find the file
    // whose name is the single byte 0xC6 before ".bmp".
    for (const Case& c : cases) {
        const auto found = resolve_existing_file(dir.path().string() + "/", c.asked);
        if (!c.finds) {
            EXPECT_EQ(found, std::nullopt) << c.asked;
            continue;
        }
        ASSERT_TRUE(found) << c.asked;
        EXPECT_EQ(*found, dir.path() / c.finds) << c.asked;
    }
}

TEST_F(SkinPaths, FoldersAndMissingNamesAreNoFiles) {
    EXPECT_FALSE(file_exists(m_dir.path() / "Graphics/Skin/folder.bmp"));
    EXPECT_TRUE(file_exists(m_dir.path() / "Graphics/Skin/body.bmp"));
    // Besides folders and missing names, these hold a file name with a separator after it and one
    // used as if it were a folder.
    const std::string cases[] = {
        "\\Graphics\\Skin\\folder.bmp",
        "\\Graphics\\Skin\\FOLDER.BMP",
        "\\Graphics\\Skin\\missing.bmp",
        "\\Graphics\\Skin\\",
        "\\Graphics\\Skin",
        "\\Graphics\\Skin\\body.bmp\\",
        "\\Graphics\\Skin\\body.bmp\\x",
        "\\Graphics\\Other\\body.bmp",
    };
    for (const std::string& tail : cases) {
        EXPECT_EQ(resolve_existing_file({}, root() + tail), std::nullopt) << tail;
        // substr(1) drops the leading backslash, so "\\Graphics\\Skin" is asked once as an
        // absolute name and once relative to the base.
        EXPECT_EQ(resolve_existing_file(m_dir.path(), tail.substr(1)), std::nullopt) << tail;
    }
    // An empty name joined to the base is the base folder itself, which is no file.
    EXPECT_EQ(resolve_existing_file(m_dir.path(), ""), std::nullopt);
}

TEST_F(SkinPaths, RelativeNamesResolveInTheBaseFolderNotTheWorkingDirectory) {
    // The working directory holds a skin of its own, which must not be taken.
    tamarind::testing::TempDir other;
    other.write("Graphics/Backdrops/sky.jpg", "other");
    tamarind::testing::ScopedCurrentDir cwd(other.path());
    const auto found = resolve_existing_file(m_dir.path(), "graphics\\backdrops\\", "SKY.JPG");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, m_dir.path() / "Graphics/Backdrops/sky.jpg");
    EXPECT_EQ(resolve_existing_file(m_dir.path(), ".\\Graphics\\..\\graphics\\skin\\body.bmp")
                  ->filename(),
              "body.bmp");
    // path_in joins without looking at the disk: the fixture has no Sound folder, yet a path comes
    // back. An absolute name, as in the next check, leaves the base out.
    EXPECT_EQ(path_in(m_dir.path(), "Sound/Start.wav"), m_dir.path() / "Sound/Start.wav");
    EXPECT_EQ(path_in(m_dir.path(), "/usr/share/skin\\x.bmp"), fs::path("/usr/share/skin/x.bmp"));
}

TEST(ConfigPath, IsInTheGivenFolderInAnyLetterCase) {
    tamarind::testing::TempDir dir;
    const fs::path folder = dir.path() / "bin";
    // With no config there yet, the answer is the default spelling, so a caller has a path to
    // write to.
    EXPECT_EQ(config_path_in(folder), folder / "Config.ini");
    EXPECT_FALSE(file_exists(config_path_in(folder)));

    dir.write("bin/CONFIG.INI", "[Common]\n");
    EXPECT_EQ(config_path_in(folder), folder / "CONFIG.INI");
    // Now both spellings exist and the exact one wins. The order of the two writes matters:
    // CONFIG.INI had to be tried alone first.
    dir.write("bin/Config.ini", "[Common]\n");
    EXPECT_EQ(config_path_in(folder), folder / "Config.ini");
}

// A skin as made on Windows: CRLF, backslashes, names in other letter case.
TEST(WindowsSkin, LoadsUnchanged) {
    tamarind::testing::TempDir dir;
    dir.write("Graphics/Skin/body.bmp", "B");
    dir.write("Graphics/Skin/hero_01.bmp", "H");
    dir.write("Graphics/Backdrops/Sky.JPG", "S");
    dir.write("Graphics/Manual/1.bmp", "1");
    const fs::path config = config_path_in(dir.path());
    // The text starts with a UTF-8 byte order mark and varies what a reader must accept: section
    // and key names in other letter case, spaces around "=", a quoted value and a hexadecimal
    // number.
    dir.write(config.filename(),
              "\xEF\xBB\xBF[Common]\r\nSkinDir=graphics\\SKIN\\\r\nGameHeight=372\r\n"
              "[Fullscreen]\r\nBackdropDir=Graphics\\Backdrops\r\nBackdropFile=sky.jpg\r\n"
              "[Image1]\r\nFilename=Body.BMP\r\nWidth=564\r\nHeight=372\r\n"
              "[image49]\r\nfilename = \"HERO_01.bmp\"\r\nLeft=0x10\r\n"
              "[Image50]\r\nFilename=hero_02.bmp\r\n");
    const SkinConfig skin = SkinConfig::read(IniFile::load(config));

    const fs::path base = config.parent_path();
    const std::string& folder = skin.common.SkinDir;
    EXPECT_EQ(resolve_existing_file(base, folder, skin.image(1).Filename.text),
              base / "Graphics/Skin/body.bmp");
    EXPECT_EQ(resolve_existing_file(base, folder, skin.image(49).Filename.text),
              base / "Graphics/Skin/hero_01.bmp");
    EXPECT_EQ(skin.image(49).Left, 16);
    EXPECT_EQ(resolve_existing_file(base, folder, skin.image(50).Filename.text), std::nullopt);
    // BackdropDir has no separator at its end, unlike SkinDir, and must still be joined to the
    // file name correctly.
    EXPECT_EQ(
        resolve_existing_file(base, skin.fullscreen.BackdropDir, skin.fullscreen.BackdropFile.text),
        base / "Graphics/Backdrops/Sky.JPG");
    // The config has no [Manual] section, so this folder comes from the default of ManualDir.
    EXPECT_EQ(resolve_existing_file(base, skin.manual.ManualDir, Manual::page_file(1)),
              base / "Graphics/Manual/1.bmp");
}

}  // namespace
}  // namespace tamarind::skin
