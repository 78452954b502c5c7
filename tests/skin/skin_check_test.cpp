/*
 * Checks check_skin by giving it skins with known mistakes. SkinFixture holds a valid skin as a
 * list of Config.ini lines plus picture, manual and sound files in a temporary folder. A test
 * alters those lines or files, then calls check(), which writes the lines out and returns the
 * findings. Because the setters return the number of the line they changed, a test can demand that
 * the finding points at that line. The clean-fixture test is the baseline: the others mean little
 * unless an unaltered fixture yields no findings.
 */
#include "skin/skin_check.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "skin/skin_elements.h"
#include "tests/common/temp_dir.h"

namespace tamarind::skin {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string_view> kSounds{"Sound/Gameover.wav", "Sound/Miss.wav"};

// A 2 x 2 32-bit bitmap with an alpha mask, half see-through, as image
// converters write one from a PNG.
std::string bitmap_with_alpha() {
    // The file is 14 + 108 + 16 = 138 bytes: file header, info header, then four pixels of four
    // bytes. The sizes and the pixel offset are written as sums of those parts, so a field added
    // or dropped below must keep the info header at 108 bytes.
    std::string b;
    // Bitmap fields are little-endian, so the low byte goes first whatever the host's byte order.
    const auto u16 = [&](unsigned v) {
        b += static_cast<char>(v & 0xff);
        b += static_cast<char>(v >> 8 & 0xff);
    };
    const auto u32 = [&](unsigned v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    b += "BM";
    u32(14 + 108 + 16);
    u32(0);
    u32(14 + 108);
    u32(108);
    u32(2);
    u32(2);
    u16(1);
    u16(32);
    u32(3);  // bit fields
    u32(16);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    // Channel masks for red, green, blue and alpha. The last one makes the top byte of each pixel
    // its opacity.
    u32(0x00ff0000);
    u32(0x0000ff00);
    u32(0x000000ff);
    u32(0xff000000);
    u32(0x73524742);  // sRGB
    // Fills the info header up to 108 bytes: 60 are written by now, counting from its own size
    // field, and 36 + 12 zeros complete it.
    b.append(36 + 12, '\0');
    // Odd pixels are red with alpha 0x80, even ones opaque green. A row is 2 x 4 = 8 bytes,
    // already a multiple of four, so it needs no padding.
    for (int i = 0; i < 4; ++i) u32(i % 2 ? 0x80ff0000 : 0xff00ff00);
    return b;
}

// A small skin that checks clean: a 100 x 60 face, every element an 8 x 8
// picture, the buttons side by side, eight manual pages, the sounds.
// Each case changes it in one place and looks for the finding.
class SkinFixture {
public:
    SkinFixture() {
        // SkinDir is written with backslashes, while the pictures are saved below under forward
        // slashes; the clean test passes only if both lead to the same folder.
        lines = {
            "[Common]",     "SkinDir=Graphics\\Skin\\", "GameWidth=100", "GameHeight=60",
            "[Fullscreen]", "GameOffsetX=Center",       "[VideoMode]",   "TranspColor=$00ff00ff"};
        for (int n = 1; n <= kSkinElementCount; ++n) {
            // Elements 3 to 13 are spread over six button slots, two to a slot except element 9,
            // which has slot 3 alone: 3 and 4 give 0, 8 gives 2, 10 gives 4 and 13 gives 5. All
            // others give -1.
            const int button = n < 3 || n > 13 ? -1 : n <= 9 ? (n - 3) / 2 : (n - 10) / 2 + 4;
            // Slots are 9 apart and elements 8 wide, which leaves a one-pixel gap; the last slot
            // ends at 45 + 8 = 53, inside the 100-wide face. The -1 of other elements would give
            // -9 and is raised to 0.
            const int x = std::max(0, button * 9);
            lines.push_back("[Image" + std::to_string(n) + "]");
            lines.push_back("Filename=seg.png");
            lines.push_back("Left=" + std::to_string(x));
            lines.push_back("Top=0");
            lines.push_back("Width=8");
            lines.push_back("Height=8");
        }
        lines.insert(lines.end(), {"[Manual]", "ManualWidth=4", "ManualHeight=4"});
        picture("Graphics/Skin/seg.png", 8, 8);
        for (int n = 1; n <= 8; ++n) picture("Graphics/Manual/" + std::to_string(n) + ".bmp", 4, 4);
        // Four bytes are no playable sound, but the clean test expects no finding for them.
        for (std::string_view sound : kSounds) dir.write(fs::path(sound), "RIFF");
    }

    // The 1-based line of `text` (whole line) in section `section`.
    int line_of(const std::string& section, const std::string& prefix) const {
        bool in = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The flag is updated before the prefix is tested, so a section's own header line can
            // be found too; rename_section relies on this.
            if (lines[i].starts_with('[')) in = lines[i] == "[" + section + "]";
            if (in && lines[i].starts_with(prefix)) return static_cast<int>(i + 1);
        }
        ADD_FAILURE() << section << " " << prefix;
        return 0;
    }
    // Sets the line of `key` in `section` to `line`; returns its number.
    int set(const std::string& section, const std::string& key, const std::string& line) {
        // The line must already exist, since it is replaced and not inserted. The "=" keeps a key
        // from matching a longer one that begins the same way.
        const int n = line_of(section, key + "=");
        lines[static_cast<std::size_t>(n - 1)] = line;
        return n;
    }
    int set_value(const std::string& section, const std::string& key, const std::string& value) {
        return set(section, key, key + "=" + value);
    }
    int rename_section(const std::string& section, const std::string& to) {
        const int n = line_of(section, "[" + section + "]");
        lines[static_cast<std::size_t>(n - 1)] = "[" + to + "]";
        return n;
    }
    // Returns void because ASSERT_TRUE can only be used in such a function. A failed save ends
    // this helper but not the test that called it.
    void picture(const std::string& relative, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(qRgb(10, 200, 30));
        // QImage::save does not create folders, so the parent must exist first. It picks the
        // format from the file's extension.
        dir.make_folder(fs::path(relative).parent_path());
        ASSERT_TRUE(image.save(QString::fromStdString((dir.path() / relative).string())));
    }

    // Config.ini is rewritten from the lines at each call, so edits made between two calls take
    // effect. By default no program folder is given, and the skin has to supply its own sounds.
    Findings check(const fs::path& program_folder = {}) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        dir.write("Config.ini", text);
        return check_skin({dir.path(), program_folder, kSounds});
    }

    tamarind::testing::TempDir dir;
    // Entry i is line i + 1 of Config.ini. Inserting or removing an entry shifts the numbers
    // returned earlier.
    std::vector<std::string> lines;
};

// An empty result means no findings at all. The text also serves as the failure message where a
// finding is missing.
std::string all_of(const Findings& findings) {
    std::ostringstream out;
    print_findings(findings, out);
    return out.str();
}

TEST(SkinCheck, TheFixtureChecksClean) {
    SkinFixture skin;
    EXPECT_EQ(all_of(skin.check()), "");
}

TEST(SkinCheck, NamesEachMistakeAtItsLine) {
    struct Case {
        const char* what;
        // Makes the mistake; gives the line the finding must name (0: none).
        std::function<int(SkinFixture&)> mistake;
        Severity severity;
        // The section and key must match exactly; text need only occur somewhere in the message.
        // An empty key stands for a finding about a whole section.
        std::string section, key, text;
    };
    using S = SkinFixture;
    // Most cases alter elements 49 and 50, which are outside the button range 3 to 13, so button
    // rules stay out of the way. Cases about buttons use 4 and 6.
    const Case cases[] = {
        {"picture missing", [](S& s) { return s.set_value("Image49", "Filename", "hero.png"); },
         Severity::Error, "Image49", "Filename", "'hero.png' not found in "},
        {"another extension", [](S& s) { return s.set_value("Image49", "Filename", "seg.bmp"); },
         Severity::Error, "Image49", "Filename", "there is 'seg.png': another extension"},
        {"a typo in the name", [](S& s) { return s.set_value("Image49", "Filename", "sge.png"); },
         Severity::Error, "Image49", "Filename", "did you mean 'seg.png'?"},
        {"in a neighbouring folder",
         [](S& s) {
             s.picture("Graphics/Backdrops/hero.png", 8, 8);
             return s.set_value("Image49", "Filename", "hero.png");
         },
         Severity::Error, "Image49", "Filename", "a file of that name is in "},
        {"a GIF",
         [](S& s) {
             s.dir.write("Graphics/Skin/hero.gif", "GIF89a");
             return s.set_value("Image50", "Filename", "hero.gif");
         },
         Severity::Error, "Image50", "Filename", "no decoder for this picture format"},
        {"undecodable",
         [](S& s) {
             s.dir.write("Graphics/Skin/bad.png", "not a picture at all");
             return s.set_value("Image50", "Filename", "bad.png");
         },
         Severity::Error, "Image50", "Filename", "the program stops loading the skin"},
        {"over the picture limits",
         [](S& s) {
             s.picture("Graphics/Skin/long.png", 16385, 1);
             return s.set_value("Image50", "Filename", "long.png");
         },
         Severity::Error, "Image50", "Filename", "more than this program accepts"},
        {"a key typo", [](S& s) { return s.set("Image49", "Filename", "Filname=seg.png"); },
         Severity::Warning, "Image49", "Filname", "unknown key, ignored (did you mean Filename?)"},
        {"a section typo", [](S& s) { return s.rename_section("Image49", "Imgae49"); },
         Severity::Warning, "Imgae49", "",
         "unknown section, ignored with its keys (did you mean "
         "Image49?)"},
        {"a key twice", [](S& s) { return s.set("Image49", "Top", "left=3"); }, Severity::Warning,
         "Image49", "left", "only the first (line"},
        {"trailing junk", [](S& s) { return s.set_value("Image4", "Left", "45B"); },
         Severity::Warning, "Image4", "Left",
         "'B' follows the number): the program uses the "
         "default 0"},
        {"wholly outside the face", [](S& s) { return s.set_value("Image4", "Left", "600"); },
         Severity::Warning, "Image4", "Left", "lies wholly outside the 100 x 60 face"},
        {"partly outside the face", [](S& s) { return s.set_value("Image49", "Left", "96"); },
         Severity::Warning, "Image49", "Left", "lies partly outside"},
        {"picture larger than its element",
         [](S& s) {
             // Three times the element's 8 x 8 on each side, so most of the picture is cut off.
             s.picture("Graphics/Skin/big.png", 24, 24);
             return s.set_value("Image50", "Filename", "big.png");
         },
         Severity::Warning, "Image50", "Filename", "only its top-left corner shows"},
        {"button picture smaller than its element",
         [](S& s) {
             s.picture("Graphics/Skin/small.png", 4, 4);
             return s.set_value("Image4", "Filename", "small.png");
         },
         Severity::Warning, "Image4", "Filename", "smaller than its button element"},
        {"buttons overlap", [](S& s) { return s.set_value("Image6", "Left", "4"); },
         Severity::Warning, "Image6", "Left", "overlaps btn_game_a_down"},
        {"a bitmap with alpha",
         [](S& s) {
             s.dir.write("Graphics/Skin/alpha.bmp", bitmap_with_alpha());
             // The element is shrunk to the picture's 2 x 2 so that the sizes agree. Filename is
             // set last because its line is the one the finding must name.
             s.set_value("Image50", "Width", "2");
             s.set_value("Image50", "Height", "2");
             return s.set_value("Image50", "Filename", "alpha.bmp");
         },
         Severity::Warning, "Image50", "Filename", "save the picture as PNG"},
        {"a typo in SkinDir",
         [](S& s) { return s.set_value("Common", "SkinDir", "Graphics\\Skn\\"); }, Severity::Error,
         "Common", "SkinDir", "did you mean Graphics\\Skin\\?"},
        {"a colour that is no number",
         [](S& s) { return s.set_value("VideoMode", "TranspColor", "pink"); }, Severity::Error,
         "VideoMode", "TranspColor", "'pink' is not a valid integer value"},
        {"offset off the screen",
         [](S& s) { return s.set_value("Fullscreen", "GameOffsetX", "1900"); }, Severity::Warning,
         "Fullscreen", "GameOffsetX", "off the screen's edge"},
        {"a manual page missing",
         [](S& s) {
             fs::remove(s.dir.path() / "Graphics/Manual/3.bmp");
             return s.line_of("Manual", "[Manual]");  // no ManualDir: at its section
         },
         Severity::Warning, "Manual", "ManualDir", "manual page 3: '3.bmp' not found"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so one mistake cannot leak into the next.
        SkinFixture skin;
        const int line = c.mistake(skin);
        const Findings findings = skin.check();
        // Other findings may accompany the expected one, since a single mistake can have several
        // effects.
        const auto found = std::find_if(findings.begin(), findings.end(), [&](const Finding& f) {
            return f.severity == c.severity && f.section == c.section && f.key == c.key &&
                   f.text.find(c.text) != std::string::npos;
        });
        ASSERT_NE(found, findings.end()) << c.what << ":\n" << all_of(findings);
        EXPECT_EQ(found->line, line) << c.what;
        EXPECT_EQ(found->file, skin.dir.path() / "Config.ini") << c.what;
        // Looks at all the findings, so a case expecting a warning also fails if its mistake
        // raises an error besides.
        EXPECT_EQ(has_error(findings), c.severity == Severity::Error) << c.what;
    }
}

TEST(SkinCheck, FilesBesideConfigIni) {
    {
        SkinFixture skin;
        fs::remove_all(skin.dir.path() / "Sound");
        const Findings alone = skin.check();
        ASSERT_EQ(alone.size(), 2u) << all_of(alone);
        // Compares the complete printed line. It has no line number, as the finding concerns a
        // sound file and not an entry in Config.ini.
        EXPECT_EQ(format_finding(alone[0]),
                  shown_path(skin.dir.path() / "Sound/Gameover.wav") + ": error: not found in " +
                      shown_path(skin.dir.path()) +
                      ": the program ends when sound is switched on (\"Sound folder unproperly "
                      "installed\")");
        EXPECT_EQ(alone[1].severity, Severity::Warning);

        // The program's own sounds stand in for them.
        tamarind::testing::TempDir program;
        for (std::string_view sound : kSounds) program.write(fs::path(sound), "RIFF");
        const Findings fallback = skin.check(program.path());
        // The two findings for missing sounds shrink to a single note once the program folder has
        // both files.
        ASSERT_EQ(fallback.size(), 1u) << all_of(fallback);
        EXPECT_EQ(fallback[0].severity, Severity::Note);
        EXPECT_FALSE(has_error(fallback));
    }
    {
        SkinFixture skin;
        fs::remove(skin.dir.path() / "Config.ini");
        skin.dir.write("Config.ini.txt", "");
        // Calls check_skin directly because skin.check() would write Config.ini first.
        const Findings findings = check_skin({skin.dir.path(), {}, kSounds});
        ASSERT_EQ(findings.size(), 1u) << all_of(findings);
        EXPECT_EQ(findings[0].severity, Severity::Error);
        EXPECT_NE(findings[0].text.find("Config.ini not found in " + shown_path(skin.dir.path()) +
                                        " (there is 'Config.ini.txt'"),
                  std::string::npos)
            << findings[0].text;
    }
    const Findings none = check_skin({"/no/such/skin/folder", {}, kSounds});
    // A missing folder is reported once, without further findings for the files that would be in
    // it.
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(format_finding(none[0]),
              shown_path("/no/such/skin/folder") + ": error: the skin folder is not there");
}

// The skin the build draws must check clean: no error and no warning.
#ifdef TAMARIND_SHIPPED_SKIN_DIR
TEST(SkinCheck, TheShippedSkinChecksClean) {
    const Findings findings =
        check_skin({TAMARIND_SHIPPED_SKIN_DIR, {}, {"Sound/Gameover.wav", "Sound/Miss.wav"}});
    // Stricter than errors and warnings alone: a note would also make the text non-empty and fail
    // the test.
    EXPECT_EQ(all_of(findings), "");
}
#endif

}  // namespace
}  // namespace tamarind::skin
