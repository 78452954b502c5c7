/*
 * Checks a skin folder and returns findings, each tied to a line of the config file or to another
 * file. check_skin makes a Checker for one request; its run() loads the config, indexes the lines
 * in use by lower-case name, then goes through structure, numbers, colours, geometry, pictures and
 * sounds in a fixed order. That order matters: the index places the findings on their lines, the
 * element pass fills the rectangles that the button pass compares, and backdrop, logo and elements
 * draw on one pixel budget. Findings about the config and about other files collect in two lists,
 * which run() sorts and joins at the end.
 */
#include "skin/skin_check.h"

#include <QRect>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "files/path_text.h"
#include "skin/face.h"
#include "skin/ini_file.h"
#include "skin/integer_conversion.h"
#include "skin/picture.h"
#include "skin/skin_config.h"
#include "skin/skin_elements.h"
#include "skin/skin_paths.h"

namespace tamarind::skin {

namespace {

namespace fs = std::filesystem;
using Kind = IniFile::Line::Kind;

// ---------------------------------------------------------------------------
// Names

std::string lower(std::string_view s) {
    // Changes ASCII letters and leaves other bytes as they are, so the result does not depend on
    // the locale and multi-byte characters stay whole. The index maps and name comparisons here
    // rely on it, on both sides of a comparison.
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Edits (insert, delete, change, swap two neighbours) from one name to the
// other, without regard to ASCII letter case.
std::size_t distance(std::string_view a_text, std::string_view b_text) {
    // Fills a table where d[i][j] is the cost of turning the first i bytes of a into the first j
    // bytes of b. Row and column 0 are pure insertions and deletions, and the last cell is the
    // answer. The table has (a+1) x (b+1) cells, which is why nearest() sorts out names by length
    // before calling this.
    const std::string a = lower(a_text);
    const std::string b = lower(b_text);
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // Two neighbours written the wrong way round count as one edit, not two. For "Widht"
            // against "Width", at i = j = 5 the last letters cross over, so the cell becomes
            // d[3][3] + 1 = 1. The tests i > 1 and j > 1 keep the indexes i - 2 and j - 2 inside
            // the strings and the table.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// The known name closest to `word`, when it is close enough to be a typo.
template <typename Names>
std::optional<std::string> nearest(std::string_view word, const Names& names) {
    // Words under five bytes may be one edit off, longer ones two: "Lft" still finds "Left".
    // best_distance starts one above the limit, so the strict comparison below both enforces the
    // limit and keeps the earlier of two equally close names.
    const std::size_t allowed = word.size() < 5 ? 1 : 2;
    std::optional<std::string> best;
    std::size_t best_distance = allowed + 1;
    for (const auto& name : names) {
        // Lengths further apart than that are no typo, whatever the letters;
        // and a long word from the file is not compared letter by letter.
        const std::size_t size = std::string_view(name).size();
        // The smaller size is subtracted from the larger because these are unsigned: the other way
        // round would wrap to a huge number and drop a good candidate.
        if ((word.size() > size ? word.size() - size : size - word.size()) > allowed) continue;
        const std::size_t d = distance(word, name);
        if (d < best_distance) {
            best_distance = d;
            best = std::string(name);
        }
    }
    return best;
}

// Gives an empty string when there is no name, so callers can append the result without a test.
std::string did_you_mean(const std::optional<std::string>& name) {
    return name ? " (did you mean " + *name + "?)" : "";
}

// These tables decide what check_structure reports as unknown, so a key the program learns to read
// has to be added here. The array size must change with it: a size too large would leave empty
// names at the end. The spelling here is what suggestions show; matching ignores letter case.
constexpr std::array<std::string_view, 3> kCommonKeys{"SkinDir", "GameHeight", "GameWidth"};
constexpr std::array<std::string_view, 8> kFullscreenKeys{
    "BackdropDir", "BackdropFile", "BackdropStretch", "BgColor",
    "GameOffsetX", "GameOffsetY",  "LogoFile",        "LogoPosition"};
constexpr std::array<std::string_view, 1> kVideoModeKeys{"TranspColor"};
constexpr std::array<std::string_view, 5> kImageKeys{"Filename", "Left", "Top", "Width", "Height"};
constexpr std::array<std::string_view, 3> kManualKeys{"ManualDir", "ManualHeight", "ManualWidth"};

// The candidates for a "did you mean" on a section name. keys_of must know the same sections: one
// listed only here would still be reported as unknown, with its own name as the suggestion.
std::vector<std::string> known_sections() {
    std::vector<std::string> names{"Common", "Fullscreen", "VideoMode", "Manual"};
    for (int n = 1; n <= kSkinElementCount; ++n) names.push_back(image_section_name(n));
    return names;
}

// The keys a known section has, by its name in lower case; empty for an
// unknown section.
std::vector<std::string_view> keys_of(const std::string& section) {
    // Expects the name already in lower case; "Common" would match nothing. The returned views
    // point at string literals, so they stay valid after the vector is copied or replaced.
    const auto all = [](const auto& keys) {
        return std::vector<std::string_view>(keys.begin(), keys.end());
    };
    if (section == "common") return all(kCommonKeys);
    if (section == "fullscreen") return all(kFullscreenKeys);
    if (section == "videomode") return all(kVideoModeKeys);
    if (section == "manual") return all(kManualKeys);
    for (int n = 1; n <= kSkinElementCount; ++n) {
        if (section == lower(image_section_name(n))) return all(kImageKeys);
    }
    return {};
}

// Takes the flag from the drawing order's table, first match first. An element that is not in that
// table counts as opaque.
bool transparent_element(int n) {
    for (const StackEntry& entry : kStackOrder) {
        if (entry.skin_number == n) return entry.transparent;
    }
    return false;
}

// The range of element numbers treated as buttons, both ends included. Elements outside it are
// neither compared for overlap nor checked for pictures smaller than their area.
constexpr int kFirstButton = 3;
constexpr int kLastButton = 13;

// The on-screen button an element belongs to: its raised and pressed
// pictures lie on each other by design, different buttons should not.
int button_of(int n) {
    // Integer division gives both pictures of a button the same number: 3 and 4 give 1, 5 and 6
    // give 2, 7 and 8 give 3, then 10 and 11 give 10, 12 and 13 give 12. The two formulas and the
    // 9 yield no number in common, so equal results mean the same button. 0 stands for no button.
    if (n < kFirstButton || n > kLastButton) return 0;
    if (n == 9) return 9;  // SET: one picture only
    return n < 9 ? (n - 1) / 2 : n / 2 * 2;
}

std::string size_text(QSize size) {
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

std::string rect_text(const QRect& r) {
    return size_text(r.size()) + " at (" + std::to_string(r.x()) + ", " + std::to_string(r.y()) +
           ")";
}

// The error_code overload turns a failure, such as a parent folder that may not be searched, into
// false instead of an exception; such a folder is then treated as missing.
bool is_folder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// The entries of a folder, files or folders, by name.
std::vector<fs::path> entries_of(const fs::path& folder, bool folders) {
    // Errors do not leave this function. A folder that cannot be opened gives an empty list, and a
    // failure on the way ends the loop with the names found so far. An entry that is neither a
    // folder nor a regular file, or whose type cannot be found out, is left out of both kinds of
    // list.
    std::vector<fs::path> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::error_code type_ec;
        const bool dir = it->is_directory(type_ec);
        if (dir == folders && (folders || it->is_regular_file(type_ec))) {
            names.push_back(it->path().filename());
        }
    }
    // Directory iteration has no specified order. Callers take the first match they meet, so
    // sorting is what makes their hints the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

std::string name_of(const fs::path& name) {
    return files::text_from_path(name);
}

// The folder part of a configured name ("Sub\x.bmp" gives "Sub\"), and
// the file part.
std::pair<std::string, std::string> split_name(std::string_view text) {
    // Cuts at the last separator of either kind, which stays with the folder part: "A\B\x.bmp"
    // gives "A\B\" and "x.bmp". A name without a separator gives an empty folder part, which
    // check_picture takes to mean the configured folder itself.
    const std::size_t cut = text.find_last_of("\\/");
    if (cut == std::string_view::npos) return {"", std::string(text)};
    return {std::string(text.substr(0, cut + 1)), std::string(text.substr(cut + 1))};
}

// ---------------------------------------------------------------------------
// The checker

class Checker {
public:
    // Made for one run: run() moves the finding lists out of the object, and the pixel budget is
    // not refilled.
    explicit Checker(const SkinCheckRequest& request) : m_request(request) {}

    Findings run();

private:
    // Where the config has a section or key, and how it is spelled there, so that a finding quotes
    // the user's own letter case instead of the canonical name.
    struct Place {
        int line = 0;
        std::string written;
    };

    // A finding about `key` of `section` (canonical names): at the key's
    // line when the file has it, else at the section's.
    void add(Severity severity, std::string_view section, std::string_view key, std::string text);
    void add_at(int line, Severity severity, std::string section, std::string key,
                std::string text);
    void add_file(const fs::path& file, Severity severity, std::string text);

    void index_lines();
    void check_structure();
    void check_integer(std::string_view section, std::string_view key, std::int32_t default_value);
    void check_integers();
    void check_colour(std::string_view section, std::string_view key, std::string_view default_text,
                      std::string_view mode);
    void check_offset(std::string_view key, const std::optional<std::int32_t>& offset,
                      int face_side, int screen_side, std::string_view axis);
    void check_fullscreen();
    // `holds`: what a missing folder costs ("the element pictures cannot load").
    std::optional<fs::path> check_folder(std::string_view section, std::string_view key,
                                         const std::string& folder_text, std::string_view holds,
                                         Severity severity = Severity::Error);
    std::string near_miss(const fs::path& folder, const std::string& name) const;
    std::optional<Picture> check_picture(std::string_view section, std::string_view key,
                                         const std::string& folder_text,
                                         const std::optional<fs::path>& folder,
                                         const std::string& name, bool transparent,
                                         std::string_view instead, PixelBudget& budget,
                                         std::optional<ShownArea> shown = std::nullopt);
    void check_elements();
    void check_buttons_apart();
    void check_manual();
    void check_sounds();

    // A reference, not a copy: the request has to outlive the Checker. check_skin ensures this by
    // using the object up within its own call.
    const SkinCheckRequest& m_request;
    fs::path m_config_file;
    IniFile m_ini;
    SkinConfig m_config;
    // The face from (0, 0), with negative sides raised to 0. It is empty when a side is below 1;
    // check_integers reports that, and the element checks then skip their comparisons with the
    // face.
    QRect m_face;
    std::map<std::string, Place> m_sections;                         // by lower-case name
    std::map<std::pair<std::string, std::string>, Place> m_entries;  // likewise
    // Indexed by element number, so slot 0 stays unused. check_elements fills it; an element
    // without a section keeps the default null rectangle, which QRect::intersects reports as
    // meeting nothing.
    std::array<QRect, kSkinElementCount + 1> m_rects{};
    // Spent by the backdrop, the logo and then the elements in number order. The checks drop the
    // decoded pictures but do not give their pixels back, so the total grows as it does for a pass
    // that keeps them. The order therefore decides which picture is the first not to fit.
    PixelBudget m_budget;
    Findings m_config_findings;
    Findings m_other_findings;
};

// A name as the file writes it, cut to a length a line of a terminal
// can show: a name may be as long as the file.
std::string shown_name(std::string name) {
    constexpr std::size_t kLongest = 100;
    if (name.size() > kLongest) {
        // name[cut] is the first byte dropped. While it is a UTF-8 continuation byte, the cut
        // moves back to the lead byte, which is then dropped too. With a two-byte character at
        // bytes 99 and 100, the cut goes from 100 to 99 and the whole character goes.
        std::size_t cut = kLongest;  // not inside a UTF-8 sequence
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
        name += "...";
    }
    return name;
}

void Checker::add_at(int line, Severity severity, std::string section, std::string key,
                     std::string text) {
    section = shown_name(std::move(section));
    key = shown_name(std::move(key));
    m_config_findings.push_back(
        {m_config_file, line, severity, std::move(section), std::move(key), std::move(text)});
}

void Checker::add(Severity severity, std::string_view section, std::string_view key,
                  std::string text) {
    const auto s = m_sections.find(lower(section));
    std::string section_name(section);
    int line = 0;
    if (s != m_sections.end()) {
        section_name = s->second.written;
        line = s->second.line;
    }
    std::string key_name(key);
    if (!key.empty()) {
        const auto k = m_entries.find({lower(section), lower(key)});
        if (k != m_entries.end()) {
            key_name = k->second.written;
            line = k->second.line;
        }
    }
    add_at(line, severity, std::move(section_name), std::move(key_name), std::move(text));
}

// For findings about something other than a line of the config: a folder, a sound, or the config
// file as a whole. run() puts them after the config's own findings, in the order they were added.
void Checker::add_file(const fs::path& file, Severity severity, std::string text) {
    m_other_findings.push_back({file, 0, severity, {}, {}, std::move(text)});
}

void Checker::index_lines() {
    // Lines the reader did not use are left out. A repeated section or key therefore does not
    // overwrite the place of the one that counts, and findings point at the line whose value was
    // really read.
    for (const IniFile::Line& line : m_ini.lines()) {
        if (!line.used) continue;
        if (line.kind == Kind::Section) {
            m_sections[lower(line.section)] = {line.number, line.section};
        } else if (line.kind == Kind::Entry) {
            m_entries[{lower(line.section), lower(line.key)}] = {line.number, line.key};
        }
    }
}

// Sections and keys the program does not know, lines it ignores.
void Checker::check_structure() {
    // One walk in file order. The last section header seen sets keys and section_read, and the
    // entries below it are judged by those two.
    const std::vector<std::string> sections = known_sections();
    bool seen_section = false;
    bool section_read = false;  // the entries below are looked at
    std::vector<std::string_view> keys;
    for (const IniFile::Line& line : m_ini.lines()) {
        const std::string here = lower(line.section);
        switch (line.kind) {
            case Kind::Section: {
                seen_section = true;
                keys = keys_of(here);
                // False below an unnamed, unknown or repeated section, so its entries are passed
                // over and the one warning at the header stands for them.
                section_read = line.used && !keys.empty();
                // The nameless case comes first because such a section has no keys either and
                // would otherwise be reported as unknown, with an empty name.
                if (line.section.empty()) {
                    add_at(line.number, Severity::Warning, {}, {},
                           "a section without a name: the lines below it are ignored");
                } else if (keys.empty()) {
                    add_at(line.number, Severity::Warning, line.section, {},
                           "unknown section, ignored with its keys" +
                               did_you_mean(nearest(line.section, sections)));
                } else if (!line.used) {
                    add_at(line.number, Severity::Warning, line.section, {},
                           "the section comes again: only the first one (line " +
                               std::to_string(m_sections[here].line) +
                               ") is read, the keys below are ignored");
                }
                break;
            }
            case Kind::Entry: {
                // A commented-out setting such as ";Left=5" still has an '=' and so arrives as an
                // entry whose key starts with ';'. Comments without an '=' are dealt with under
                // Kind::Other.
                if (line.key.starts_with(';')) break;  // a comment
                // Has to come before the section_read test: ahead of the first header section_read
                // is false as well, and the line would be passed over without a word.
                if (!seen_section) {
                    add_at(line.number, Severity::Warning, {}, line.key,
                           "before the first section: ignored (put it below its [Section])");
                    break;
                }
                if (!section_read) break;  // said at the section
                if (std::find_if(keys.begin(), keys.end(), [&](std::string_view k) {
                        return lower(k) == lower(line.key);
                    }) == keys.end()) {
                    add_at(line.number, Severity::Warning, line.section, line.key,
                           "unknown key, ignored" + did_you_mean(nearest(line.key, keys)));
                } else if (!line.used) {
                    add_at(line.number, Severity::Warning, line.section, line.key,
                           "the key comes again in its section: only the first (line " +
                               std::to_string(m_entries[{here, lower(line.key)}].line) +
                               ") is read");
                }
                break;
            }
            case Kind::Other:
                if (line.value.starts_with(';')) break;
                add_at(
                    line.number, Severity::Warning, line.section, {},
                    line.value.starts_with('[')
                        ? "'" + shown_name(line.value) + "' has no closing ']': the line is ignored"
                        : "'" + shown_name(line.value) + "' has no '=': the line is ignored");
                break;
        }
    }
}

// A number the integer conversion refuses gives the key's default; the
// most common cause is a unit or a stray letter behind the digits.
void Checker::check_integer(std::string_view section, std::string_view key,
                            std::int32_t default_value) {
    // A key that is absent is no finding; its default is then intended. An empty value is one, as
    // the key is there but gives no number.
    const auto value = m_ini.find(section, key);
    if (!value) return;
    std::string text(*value);
    // A C-style hexadecimal prefix is tested in its '$' form, so "0x1F" becomes "$1F". The text is
    // then one byte shorter than the value in the file, which matters for the suffix quoted below.
    if (text.size() > 2 && (text.starts_with("0x") || text.starts_with("0X"))) {
        text.replace(0, 2, "$");
    }
    if (parse_integer(text)) return;
    std::string why;
    if (text.empty()) {
        why = "empty";
    } else {
        // Shortens the text from the end until what is left parses. For "120px" that stops at
        // digits = 3, leaving a tail of 2 bytes, and the last 2 bytes of the value, "px", are
        // quoted. Counting from the end keeps this right after the 0x rewrite: "0x1Fpx" is one
        // byte longer than "$1Fpx", but the tail is the same. If no beginning parses, digits
        // reaches 0 and the remark is left out.
        std::size_t digits = text.size();
        while (digits > 0 && !parse_integer(text.substr(0, digits))) --digits;
        why = "'" + std::string(*value) + "' is not a valid integer";
        if (digits > 0) {
            why += " ('" + std::string(value->substr(value->size() - (text.size() - digits))) +
                   "' follows the number)";
        }
    }
    add(Severity::Warning, section, key,
        why + ": the program uses the default " + std::to_string(default_value) +
            " in its place; write the number alone");
}

void Checker::check_integers() {
    // A default-constructed config supplies the numbers the messages quote, so they follow a
    // change of those defaults. The zeros passed below for BackdropStretch and the element keys
    // are written out by hand and do not.
    const SkinConfig defaults;
    check_integer("Common", "GameHeight", defaults.common.GameHeight);
    check_integer("Common", "GameWidth", defaults.common.GameWidth);
    check_integer("Fullscreen", "BackdropStretch", 0);
    check_integer("Fullscreen", "LogoPosition", defaults.fullscreen.LogoPosition);
    for (int n = 1; n <= kSkinElementCount; ++n) {
        for (std::string_view key : {"Left", "Top", "Width", "Height"}) {
            check_integer(image_section_name(n), key, 0);
        }
    }
    check_integer("Manual", "ManualHeight", defaults.manual.ManualHeight);
    check_integer("Manual", "ManualWidth", defaults.manual.ManualWidth);

    const Common& c = m_config.common;
    // Looks at the values as read, after defaults have been filled in. When both sides are wrong
    // there is still one finding, at GameWidth, whose text shows both: 0 and -5 give "0 x -5".
    if (c.GameWidth < 1 || c.GameHeight < 1) {
        add(Severity::Error, "Common", c.GameWidth < 1 ? "GameWidth" : "GameHeight",
            "the face is " + std::to_string(c.GameWidth) + " x " + std::to_string(c.GameHeight) +
                " pixels: it needs at least 1 x 1 (the window keeps its first size)");
    }
}

void Checker::check_colour(std::string_view section, std::string_view key,
                           std::string_view default_text, std::string_view mode) {
    // The default text goes in with the key, and the result is converted afterwards, so the text
    // stays at hand for the message. The highest byte is tested only once the conversion has
    // worked, since an error holds no value: "$01FF0000" shifted right by 24 gives 1 and is
    // reported, "$00FF00FF" gives 0 and passes.
    const ColourText text = read_colour(m_ini, section, key, default_text);
    const Result<Colour> colour = text.colour();
    if (!colour) {
        add(Severity::Error, section, key,
            colour.error().message + ": " + std::string(mode) +
                " the program stops loading the skin here and the face stays blank; write the "
                "colour as $00BBGGRR (blue, green, red in hexadecimal)");
    } else if (colour->value >> 24 != 0) {
        add(Severity::Warning, section, key,
            "'" + text.text + "' has a highest byte other than 00; write the colour as $00BBGGRR");
    }
}

void Checker::check_offset(std::string_view key, const std::optional<std::int32_t>& offset,
                           int face_side, int screen_side, std::string_view axis) {
    // No offset means that the face is centred. That is a finding only if the text is neither a
    // number nor "center" in some letter case, so "CENTER" passes and "Centre" is reported.
    if (const auto value = m_ini.find("Fullscreen", key)) {
        if (!offset && !parse_integer(*value) && lower(*value) != "center") {
            add(Severity::Warning, "Fullscreen", key,
                "'" + std::string(*value) +
                    "' is not a valid integer: the face is centred; write a number of pixels "
                    "or Center");
        }
    }
    const std::string screen =
        std::to_string(kCheckScreenWidth) + " x " + std::to_string(kCheckScreenHeight);
    if (offset) {
        // Computed in 64 bits because an offset near the 32-bit limit plus the face's side would
        // overflow. The end is exclusive, so a face that ends exactly at screen_side fits. With a
        // side of 1920, a face of 800 at 1500 runs to 2300 and is reported.
        const std::int64_t start = *offset;
        const std::int64_t end = start + face_side;
        if (start < 0 || end > screen_side) {
            add(Severity::Warning, "Fullscreen", key,
                "on a " + screen + " screen the face runs from " + std::string(axis) + " = " +
                    std::to_string(start) + " to " + std::to_string(end) +
                    ", off the screen's edge (0 to " + std::to_string(screen_side) + ")");
        }
    } else if (face_side > screen_side) {
        add(Severity::Warning, "Fullscreen", key,
            "the face is larger than a " + screen + " screen along " + std::string(axis) +
                ": fullscreen cuts it at both sides");
    }
}

void Checker::check_fullscreen() {
    const Fullscreen& f = m_config.fullscreen;
    check_colour("Fullscreen", "BgColor", "$00000000", "in fullscreen");
    check_colour("VideoMode", "TranspColor", "$00ff00ff", "in the window");
    check_offset("GameOffsetX", f.GameOffsetX, m_config.common.GameWidth, kCheckScreenWidth, "x");
    check_offset("GameOffsetY", f.GameOffsetY, m_config.common.GameHeight, kCheckScreenHeight, "y");
    // The position matters only when a logo is named; a strange number without a logo is left
    // alone.
    if (f.LogoFile.names_picture() && (f.LogoPosition < 0 || f.LogoPosition > 3)) {
        add(Severity::Warning, "Fullscreen", "LogoPosition",
            std::to_string(f.LogoPosition) +
                " is no corner: the logo stays in the top-left corner; write 0 (top left), 1 "
                "(top right), 2 (bottom left) or 3 (bottom right)");
    }

    // With neither picture named, BackdropDir is not used, so a folder that is missing is not
    // reported.
    if (!f.BackdropFile.names_picture() && !f.LogoFile.names_picture()) return;
    const std::optional<fs::path> folder = check_folder("Fullscreen", "BackdropDir", f.BackdropDir,
                                                        "the backdrop and the logo cannot load");
    if (f.BackdropFile.names_picture()) {
        // Whether it decodes is all there is to know of a backdrop here, and
        // it is the largest picture of a skin: a small copy of it is read,
        // which a JPEG decoder makes without the whole picture in memory.
        const ShownArea shown{QSize(kCheckScreenWidth, kCheckScreenHeight) / 8, true};
        (void)check_picture("Fullscreen", "BackdropFile", f.BackdropDir, folder,
                            f.BackdropFile.text, false, "fullscreen shows no backdrop", m_budget,
                            shown);
    }
    // Comes after the backdrop because both draw on m_budget. The logo is decoded as transparent,
    // so a bitmap loses the colour of its bottom-left pixel.
    if (f.LogoFile.names_picture()) {
        (void)check_picture("Fullscreen", "LogoFile", f.BackdropDir, folder, f.LogoFile.text, true,
                            "fullscreen shows no logo", m_budget);
    }
}

// A configured folder that is not there: one finding for it, not one for
// each picture it should hold.
std::optional<fs::path> Checker::check_folder(std::string_view section, std::string_view key,
                                              const std::string& folder_text,
                                              std::string_view holds, Severity severity) {
    const fs::path base = m_request.config_folder;
    // The usual case ends here. The walk below serves only to find a hint for the message.
    if (auto found = resolve_existing_folder(base, folder_text)) return found;

    // The deepest part of it that is there, and what it holds instead.
    std::string there;
    std::string missing = folder_text;
    std::string hint;
    std::string prefix;
    std::size_t start = 0;
    // Tries the path one part at a time; prefix holds the parts already passed, and the first one
    // not found is compared with the folders beside it. For "Skins\Bleu\Pics", where Skins holds
    // "Blue", the second round finds "Skins\Bleu\" missing and suggests "Skins\Blue\Pics", the
    // rest of the path being added back from end on.
    while (start < folder_text.size()) {
        std::size_t end = folder_text.find_first_of("\\/", start);
        if (end == std::string::npos) end = folder_text.size();
        const std::string part = folder_text.substr(start, end - start);
        const std::string next = prefix + part + "\\";
        // Empty parts, from a doubled or leading separator, are not looked up by themselves; they
        // just lengthen the prefix.
        if (!part.empty() && !resolve_existing_folder(base, next)) {
            const fs::path in = prefix.empty() ? base : *resolve_existing_folder(base, prefix);
            std::vector<std::string> names;
            for (const fs::path& name : entries_of(in, true)) names.push_back(name_of(name));
            if (auto near = nearest(part, names)) {
                hint = " (did you mean " + prefix + *near + folder_text.substr(end) + "?)";
            }
            break;
        }
        prefix = next;
        start = end + 1;
    }
    add(severity, section, key,
        "the folder '" + folder_text + "' is not there (looked for " +
            shown_path(path_in(base, folder_text)) + ")" + hint + ": " + std::string(holds));
    return std::nullopt;
}

// What lies near a missing file: the same name with another extension, a
// name one or two letters off, the same name in a neighbouring folder.
std::string Checker::near_miss(const fs::path& folder, const std::string& name) const {
    // Three searches, from the likeliest cause to the least likely; the first that finds something
    // gives the hint. Names are compared without regard to ASCII letter case, and an empty result
    // means nothing similar was found.
    const std::string stem = lower(name_of(files::path_from_text(name).stem()));
    const std::vector<fs::path> files = entries_of(folder, false);
    for (const fs::path& file : files) {
        if (lower(name_of(file.stem())) == stem) {
            return " (there is '" + name_of(file) +
                   "': another extension; name that file, or save the picture as the name says)";
        }
    }
    std::vector<std::string> names;
    for (const fs::path& file : files) names.push_back(name_of(file));
    // Compares whole names with their extensions, so "buton.bmp" finds "button.bmp" at one edit.
    if (auto near = nearest(name, names)) return " (did you mean '" + *near + "'?)";

    // The parent, the config folder, the subfolders and the siblings, one level deep. The folder
    // itself turns up among its parent's subfolders, hence the test in the loop. A folder listed
    // twice does no harm, since the first match returns.
    std::vector<fs::path> neighbours{folder.parent_path(), m_request.config_folder};
    for (const fs::path& sub : entries_of(folder, true)) neighbours.push_back(folder / sub);
    for (const fs::path& sub : entries_of(folder.parent_path(), true)) {
        neighbours.push_back(folder.parent_path() / sub);
    }
    for (const fs::path& other : neighbours) {
        if (other == folder) continue;
        for (const fs::path& file : entries_of(other, false)) {
            if (lower(name_of(file)) == lower(name)) {
                return " (a file of that name is in " + shown_path(other) + ")";
            }
        }
    }
    return {};
}

std::optional<Picture> Checker::check_picture(std::string_view section, std::string_view key,
                                              const std::string& folder_text,
                                              const std::optional<fs::path>& folder,
                                              const std::string& name, bool transparent,
                                              std::string_view instead, PixelBudget& budget,
                                              std::optional<ShownArea> shown) {
    if (!folder) return std::nullopt;  // said once, at the folder
    const fs::path base = m_request.config_folder;
    const auto file = resolve_existing_file(base, folder_text, name);
    if (!file) {
        // The configured name may have a folder part of its own. For "Btn\ok.bmp" the search for
        // similar names runs in Btn below the configured folder; if Btn is missing there is
        // nothing to list, and the message says so instead.
        const auto [sub, file_name] = split_name(name);
        const auto in = sub.empty() ? folder : resolve_existing_folder(*folder, sub);
        std::string text =
            "'" + name + "' not found in " + shown_path(in ? *in : path_in(*folder, sub));
        if (!in) {
            text += " (no such folder)";
        } else {
            text += near_miss(*in, file_name);
        }
        add(Severity::Error, section, key, text + ": " + std::string(instead));
        return std::nullopt;
    }
    // A file that is there but cannot be decoded, or does not fit the budget, has other
    // consequences than a missing one: the program stops loading there, so the message does not
    // use `instead`. The check itself goes on, and later pictures are still looked at. What
    // load_picture takes from the budget stays taken.
    Result<Picture> picture = load_picture(*file, transparent, budget, shown);
    if (!picture) {
        add(Severity::Error, section, key,
            picture.error().message +
                "; the program stops loading the skin at this picture, and what comes after it "
                "stays blank");
        return std::nullopt;
    }
    return *picture;
}

void Checker::check_elements() {
    const std::string& dir = m_config.common.SkinDir;
    // SkinDir is looked up only if some element names a picture. Otherwise folder stays empty,
    // which does no harm as check_picture is then not called for an element.
    const bool any_picture =
        std::any_of(m_config.images.begin(), m_config.images.end(),
                    [](const Image& image) { return image.Filename.names_picture(); });
    std::optional<fs::path> folder;
    if (any_picture)
        folder = check_folder("Common", "SkinDir", dir,
                              "every element with a picture shows a red square");

    for (int n = 1; n <= kSkinElementCount; ++n) {
        const std::string section = image_section_name(n);
        const Image& image = m_config.image(n);
        const std::string element(skin_element_name(n));
        if (m_sections.find(lower(section)) == m_sections.end()) {
            add(Severity::Warning, section, {},
                "no such section: element " + std::to_string(n) + " (" + element +
                    ") is 0 x 0 and never shows");
            continue;
        }
        // A negative size counts as 0, so the rectangle is empty rather than reversed, and the
        // messages show 0 instead of a negative number.
        const QRect rect(image.Left, image.Top, std::max(0, image.Width),
                         std::max(0, image.Height));
        m_rects[static_cast<std::size_t>(n)] = rect;
        const bool button = n >= kFirstButton && n <= kLastButton;

        std::optional<Picture> picture;
        // Loaded before the element's size is looked at, so a damaged file is reported, and its
        // pixels are counted, even for an element that never shows.
        if (image.Filename.names_picture()) {
            picture =
                check_picture(section, "Filename", dir, folder, image.Filename.text,
                              transparent_element(n), "the element shows a red square", m_budget);
        }
        if (rect.isEmpty()) {
            if (image.Filename.names_picture()) {
                add(Severity::Warning, section, image.Width <= 0 ? "Width" : "Height",
                    "the element is " + size_text(rect.size()) + ": its picture never shows");
            }
            continue;
        }
        // Wholly outside is tested before partly outside, since both fail contains(). On a 400 x
        // 300 face, a 50 x 20 element at (380, 10) covers columns 380 to 429 and is partly cut; at
        // (400, 10) it starts just past the last column, 399, and never shows.
        if (!m_face.isEmpty() && !m_face.intersects(rect)) {
            add(Severity::Warning, section, "Left",
                "the element (" + rect_text(rect) + ") lies wholly outside the " +
                    size_text(m_face.size()) + " face: it never shows" +
                    (button ? " and cannot be pressed" : ""));
        } else if (!m_face.isEmpty() && !m_face.contains(rect)) {
            add(Severity::Warning, section, "Left",
                "the element (" + rect_text(rect) + ") lies partly outside the " +
                    size_text(m_face.size()) + " face: the part outside is cut off");
        }
        if (!picture) continue;
        const QSize size = picture->image.size();
        // Too large on one side is enough, so a picture both wider and lower than its element gets
        // just this finding. Too small is reported for buttons alone, where an area without a
        // picture still reacts to presses.
        if (size.width() > rect.width() || size.height() > rect.height()) {
            add(Severity::Warning, section, "Filename",
                "the picture is " + size_text(size) + " pixels, its element " +
                    size_text(rect.size()) +
                    ": only its top-left corner shows (make Width and Height the picture's size)");
        } else if (button && (size.width() < rect.width() || size.height() < rect.height())) {
            add(Severity::Warning, section, "Filename",
                "the picture is " + size_text(size) + " pixels, smaller than its button element " +
                    size_text(rect.size()) +
                    ": the rest of the button shows nothing but still takes presses");
        }
        if (picture->alpha_ignored) {
            add(Severity::Warning, section, "Filename",
                "a bitmap with an alpha channel: bitmaps are drawn without their alpha" +
                    std::string(transparent_element(n)
                                    ? ", and the colour of their bottom-left pixel is left out"
                                    : "") +
                    "; save the picture as PNG to keep its transparency");
        }
    }
}

void Checker::check_buttons_apart() {
    for (int a = kFirstButton; a <= kLastButton; ++a) {
        // Starting at a + 1 compares a pair once and puts the finding at the higher-numbered
        // element. The rectangles come from check_elements, which has to run first.
        for (int b = a + 1; b <= kLastButton; ++b) {
            const QRect& ra = m_rects[static_cast<std::size_t>(a)];
            const QRect& rb = m_rects[static_cast<std::size_t>(b)];
            // The raised and pressed pictures of one button share a number, as 10 and 11 do, and
            // may overlap.
            if (button_of(a) == button_of(b) || !ra.intersects(rb)) continue;
            add(Severity::Warning, image_section_name(b), "Left",
                std::string(skin_element_name(b)) + " (" + rect_text(rb) + ") overlaps " +
                    std::string(skin_element_name(a)) + " of [" + image_section_name(a) + "] (" +
                    rect_text(ra) + "): a press where they meet goes to one of them only");
        }
    }
}

void Checker::check_manual() {
    const Manual& m = m_config.manual;
    const std::optional<fs::path> folder =
        check_folder("Manual", "ManualDir", m.ManualDir,
                     "every page of the manual shows a red square", Severity::Warning);
    if (!folder) return;
    PixelBudget budget;  // the manual's own
    const QSize page_size(std::max(0, m.ManualWidth), std::max(0, m.ManualHeight));
    for (int n = 1; n <= Manual::kPageCount; ++n) {
        const std::string file = Manual::page_file(n);
        // Looked up here first because check_picture would report a missing page as an error. A
        // missing page is a warning and the loop goes on, whereas a page that fails to decode ends
        // it. The page names come from Manual::page_file and not from the config, so findings
        // point at ManualDir.
        if (!resolve_existing_file(m_request.config_folder, m.ManualDir, file)) {
            add(Severity::Warning, "Manual", "ManualDir",
                "manual page " + std::to_string(n) + ": '" + file + "' not found in " +
                    shown_path(*folder) + near_miss(*folder, file) +
                    ": the page shows a red square");
            continue;
        }
        const auto picture = check_picture("Manual", "ManualDir", m.ManualDir, folder, file, false,
                                           "the page shows a red square", budget);
        if (!picture) return;  // the viewer's pass stops there too
        const QSize size = picture->image.size();
        if (size.width() > page_size.width() || size.height() > page_size.height()) {
            add(Severity::Warning, "Manual", "ManualDir",
                "manual page " + std::to_string(n) + " is " + size_text(size) +
                    " pixels, the viewer " + size_text(page_size) +
                    " (ManualWidth x ManualHeight): only its top-left corner shows");
        }
    }
}

void Checker::check_sounds() {
    const fs::path& skin = m_request.config_folder;
    const fs::path& own = m_request.program_folder;
    // The program's own folder counts as a second place only if it is given and differs from the
    // skin's. lexically_normal compares the paths as text, with "." and ".." worked out; links are
    // not followed.
    const bool fallback =
        !own.empty() && fs::path(own).lexically_normal() != fs::path(skin).lexically_normal();
    int from_program = 0;
    // The order of sound_files matters: a missing first sound is an error because it ends the
    // program, a later one just stays silent. The skin's folder is searched before the program's.
    for (std::size_t i = 0; i < m_request.sound_files.size(); ++i) {
        const std::string_view name = m_request.sound_files[i];
        if (resolve_existing_file(skin, name)) continue;
        if (fallback && resolve_existing_file(own, name)) {
            ++from_program;
            continue;
        }
        std::string where = shown_path(skin);
        if (fallback) where += " nor in " + shown_path(own);
        add_file(path_in(skin, name), i == 0 ? Severity::Error : Severity::Warning,
                 "not found in " + where +
                     (i == 0 ? ": the program ends when sound is switched on (\"Sound folder "
                               "unproperly installed\")"
                             : ": this effect stays silent"));
    }
    // Sounds found in the program's folder are counted and told in one note, not in one finding
    // for each file.
    if (from_program > 0) {
        add_file(path_in(skin, "Sound"), Severity::Note,
                 std::to_string(from_program) + " of the " +
                     std::to_string(m_request.sound_files.size()) +
                     " sounds are not in the skin's folder: the program plays its own from " +
                     shown_path(path_in(own, "Sound")));
    }
}

Findings Checker::run() {
    const fs::path& folder = m_request.config_folder;
    if (!is_folder(folder)) {
        add_file(folder, Severity::Error, "the skin folder is not there");
        return std::move(m_other_findings);
    }
    m_config_file = config_path_in(folder);
    if (!file_exists(m_config_file)) {
        std::string text = std::string(kConfigFileName) + " not found in " + shown_path(folder);
        // The names arrive sorted, so the file suggested is the same each time. "config" anywhere
        // in the name or an .ini extension is enough, and the first such file ends the search.
        for (const fs::path& file : entries_of(folder, false)) {
            const std::string name = name_of(file);
            if (lower(name).find("config") != std::string::npos ||
                lower(name_of(file.extension())) == ".ini") {
                text += " (there is '" + name + "': name it " + std::string(kConfigFileName) + ")";
                break;
            }
        }
        add_file(m_config_file, Severity::Error, text);
        // The sounds do not depend on the config, so they are checked even when it is missing or
        // cannot be read.
        check_sounds();
        return std::move(m_other_findings);
    }
    m_ini = IniFile::load(m_config_file);
    if (!m_ini.was_read()) {
        // Called for its error message. It opens the file again and could succeed this time, so
        // there is a general text to fall back on.
        const Result<SkinConfig> read = read_skin_config(m_config_file);
        add_file(m_config_file, Severity::Error,
                 read ? std::string("cannot be read") : read.error().message);
        check_sounds();
        return std::move(m_other_findings);
    }
    m_config = SkinConfig::read(m_ini);
    m_face = QRect(0, 0, std::max(0, m_config.common.GameWidth),
                   std::max(0, m_config.common.GameHeight));
    // Before the checks, because add() looks up its lines in these maps and check_structure quotes
    // the line of the first occurrence from them.
    index_lines();

    check_structure();
    check_integers();
    check_fullscreen();
    check_elements();
    check_buttons_apart();
    check_manual();
    check_sounds();

    // In the order of the file's lines; what is of no line after them.
    std::stable_sort(m_config_findings.begin(), m_config_findings.end(),
                     [](const Finding& a, const Finding& b) {
                         return (a.line == 0 ? INT_MAX : a.line) < (b.line == 0 ? INT_MAX : b.line);
                     });
    Findings all = std::move(m_config_findings);
    all.insert(all.end(), m_other_findings.begin(), m_other_findings.end());
    return all;
}

}  // namespace

// The Checker lives for this one call, so neither the index nor the spent budget carries over to
// another request.
Findings check_skin(const SkinCheckRequest& request) {
    return Checker(request).run();
}

}  // namespace tamarind::skin
