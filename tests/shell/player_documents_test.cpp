// What a player reads keeps up with what the program does: every key the
// program handles and every option its --help shows are named in
// Readme.txt, in the manual page tamarind(6) and in --help itself. The keys
// come from the program's own tables, the options from its --help, so a
// new key or option fails here until the documents name it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "input/key_bindings.h"
#include "input/key_table.h"
#include "window/command_table.h"
#include "window/own_keys.h"

namespace tamarind {
namespace {

std::string read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string help_text() {
    std::string out;
    if (FILE* pipe = ::popen(TAMARIND_PROGRAM " --help", "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            out.append(buffer, n);
        }
        EXPECT_EQ(::pclose(pipe), 0) << "tamarind --help failed";
    }
    return out;
}

void replace_all(std::string& text, std::string_view what, std::string_view with) {
    for (auto at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

// The page's text as a reader sees it: groff's escaped hyphens and font
// changes taken out.
std::string man_text(std::string page) {
    replace_all(page, "\\-", "-");
    for (std::string_view font : {"\\fB", "\\fI", "\\fR", "\\fP"}) replace_all(page, font, "");
    return page;
}

std::string lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

struct Document {
    const char* name;
    std::string text;
};

const std::vector<Document>& documents() {
    static const std::vector<Document> all{
        {"Readme.txt", read_file(TAMARIND_README)},
        {"tamarind.6", man_text(read_file(TAMARIND_MAN_PAGE))},
        {"--help", help_text()},
    };
    return all;
}

std::string key_name(Qt::Key key) {
    if (key == Qt::Key_Escape) return "Esc";
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return "F" + std::to_string(key - Qt::Key_F1 + 1);
    ADD_FAILURE() << "a key without a name here: " << key;
    return {};
}

// Every key the program takes: the default key of each of the five device
// buttons, the menu's shortcuts and the program's own keys.
std::set<std::string> handled_keys() {
    std::set<std::string> keys;
    for (const input::BindingDefault& binding : input::kBindingDefaults) {
        // "1", or the first word of "<LEFT ARROW>": what a reader looks for.
        std::string_view text = input::key_row(binding.index)->list_text;
        if (text.starts_with('<')) text = text.substr(1, text.find_first_of(" >") - 1);
        keys.insert(std::string(text));
    }
    const window::CommandTable commands;
    for (const window::CommandEntry& entry : commands.entries()) {
        if (entry.shortcut != Qt::Key_unknown) keys.insert(key_name(entry.shortcut));
    }
    for (Qt::Key key : window::own_key_codes()) keys.insert(key_name(key));
    return keys;
}

// Whether `text` holds `word` whole, in any letter case: "F1" is not in
// "F12", nor "--skin" in "--check-skin".
bool names(const std::string& text, const std::string& word) {
    const std::string haystack = lower(text), needle = lower(word);
    for (auto at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + 1)) {
        const auto end = at + needle.size();
        const bool starts =
            at == 0 || !(std::isalnum(static_cast<unsigned char>(haystack[at - 1])) ||
                         haystack[at - 1] == '-');
        const bool ends =
            end == haystack.size() || !std::isalnum(static_cast<unsigned char>(haystack[end]));
        if (starts && ends) return true;
    }
    return false;
}

TEST(PlayerDocuments, NameEveryKeyTheProgramHandles) {
    const std::set<std::string> keys = handled_keys();
    ASSERT_TRUE(keys.contains("F12") && keys.contains("F8") && keys.contains("Esc"));
    for (const Document& document : documents()) {
        for (const std::string& key : keys) {
            EXPECT_TRUE(names(document.text, key)) << document.name << " does not name " << key;
        }
    }
}

TEST(PlayerDocuments, ReadmeAndManualPageNameEveryOptionOfHelp) {
    const std::string help = documents()[2].text;
    std::set<std::string> options;
    for (auto at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
        auto end = at + 2;
        if (end >= help.size() || !std::islower(static_cast<unsigned char>(help[end]))) continue;
        while (end < help.size() &&
               (std::islower(static_cast<unsigned char>(help[end])) || help[end] == '-'))
            ++end;
        options.insert(help.substr(at, end - at));
        at = end - 2;
    }
    ASSERT_TRUE(options.contains("--help") && options.contains("--skin")) << help;
    for (const Document& document : {documents()[0], documents()[1]}) {
        for (const std::string& o : options) {
            EXPECT_TRUE(names(document.text, o)) << document.name << " does not name " << o;
        }
    }
}

}  // namespace
}  // namespace tamarind
