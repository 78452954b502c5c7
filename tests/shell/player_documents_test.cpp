// What a player reads keeps up with what the program does: every key the
// program handles and every option its --help shows are named in
// Readme.txt, in the manual page tamarind(6) and in --help itself. The keys
// come from the program's own tables, the options from its --help, so a
// new key or option fails here until the documents name it.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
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

// The page's text as a reader sees it: groff's escaped hyphens and font
// changes taken out.
std::string man_text(std::string page) {
    page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
    return std::regex_replace(page, std::regex(R"(\\f[BIRP])"), "");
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
        std::string text(input::key_row(binding.index)->list_text);
        text = std::regex_replace(text, std::regex(R"(^<?(\w+).*)"), "$1");
        keys.insert(text);
    }
    const window::CommandTable commands;
    for (const window::CommandEntry& entry : commands.entries()) {
        if (entry.shortcut != Qt::Key_unknown) keys.insert(key_name(entry.shortcut));
    }
    for (Qt::Key key : window::own_key_codes()) keys.insert(key_name(key));
    return keys;
}

bool names(const std::string& text, const std::string& word) {
    const std::regex whole("(^|[^A-Za-z0-9-])" + word + "([^A-Za-z0-9]|$)", std::regex::icase);
    return std::regex_search(text, whole);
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
    const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
         it != std::sregex_iterator(); ++it) {
        options.insert(it->str());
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
