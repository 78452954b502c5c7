// The settings store of a portable copy (run under Wine on the build
// machine): with "portable.txt" beside the program, the values live as
// text in Tamarind50.ini beside it, the registry is left alone, and a file
// that cannot be replaced is reported by its name.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "files/path_text.h"
#include "shell/message_box.h"
#include "shell/settings_store.h"

namespace tamarind::shell {
namespace {

namespace fs = std::filesystem;

// Keeps each reported text in order, so a test can count the reports and compare their wording
// without a dialog on the screen.
class RecordingBox final : public ErrorMessageBox {
public:
    void show_error(const std::string& text) override { errors.push_back(text); }
    std::vector<std::string> errors;
};

fs::path program_folder() {
    std::error_code error;
    return files::program_file(error).parent_path();
}

// Binary mode leaves line ends as they are on disk, so a "\r\n" in the file would show up in an
// exact comparison. A file that cannot be opened gives an empty string.
std::string text_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every value of the program's registry key, by name: what a portable copy
// must leave as it found it.
std::map<std::wstring, std::wstring> registry_values() {
    std::map<std::wstring, std::wstring> values;
    HKEY key = nullptr;
    // A key that cannot be opened counts as having no values, so the before and after comparison
    // also works where nothing was ever stored.
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Corvenna\\Tamarind50", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return values;
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[256] = {};
        wchar_t data[256] = {};
        // RegEnumValueW overwrites both sizes, so they are set again on each pass. The name size
        // counts characters and the data size counts bytes: 512 - 2 = 510 here, which keeps a zero
        // at the end of the data even if the value was stored without one.
        DWORD name_size = 255;
        DWORD data_size = sizeof(data) - sizeof(wchar_t);
        DWORD type = 0;
        if (::RegEnumValueW(key, i, name, &name_size, nullptr, &type, reinterpret_cast<BYTE*>(data),
                            &data_size) != ERROR_SUCCESS) {
            break;
        }
        // The type number goes in front so that a change of type alone also shows: a REG_SZ value
        // "39" becomes "1:39".
        values[name] = std::to_wstring(type) + L":" + data;
    }
    ::RegCloseKey(key);
    return values;
}

class PortableStoreTest : public ::testing::Test {
protected:
    // Clears first because a run that was stopped early may have left its files. The names are
    // fixed and the folder is shared, so two of these tests must not run there at the same time.
    void SetUp() override {
        clear();
        std::ofstream(m_marker).close();
        ASSERT_TRUE(fs::is_regular_file(m_marker));
    }
    void TearDown() override { clear(); }

    // The read-only attribute comes off first, since Windows refuses to delete a file that has it.
    // remove_all is used because one test puts a folder at this path. Files that are not there are
    // no error.
    void clear() {
        std::error_code ignored;
        ::SetFileAttributesW(m_file.c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(m_file, ignored);
        fs::remove(m_marker, ignored);
        for (const char* name : {"Tamarind50.ini.tmp-Ab12cD", "Tamarind50.ini.backup"}) {
            fs::remove(m_folder / name, ignored);
        }
    }

    // Must stay ahead of the two paths below, which are built from it in declaration order.
    const fs::path m_folder = program_folder();
    const fs::path m_marker = m_folder / "portable.txt";
    const fs::path m_file = m_folder / "Tamarind50.ini";
    RecordingBox m_box;
};

TEST_F(PortableStoreTest, ValuesLiveBesideTheProgramAndTheRegistryIsLeftAlone) {
    // Taken before the store exists, so that a change made by its constructor would show as well.
    const auto registry_before = registry_values();
    SettingsStore store(m_box);
    EXPECT_EQ(store.location(), files::shown_path(m_file));
    EXPECT_EQ(store.read_integer("Key4", 39), 39);
    EXPECT_FALSE(fs::exists(m_file)) << "reading must not create the file";

    store.write_integer("Key4", 12);
    store.write_boolean(kFullscreenMode, false);
    EXPECT_EQ(store.write_high_score(kHiScore1, 80), 80);
    EXPECT_EQ(text_of(m_file), "[General]\nKey4=12\nFullscreenMode=0\nHiScore1=80\n")
        << "the same text as the Linux file";

    // A second instance sees it and never lowers it.
    SettingsStore other(m_box);
    // The default differs from the stored value, so 12 can only have come from the file.
    EXPECT_EQ(other.read_integer("Key4", 39), 12);
    EXPECT_EQ(other.write_high_score(kHiScore1, 50), 80);
    EXPECT_TRUE(m_box.errors.empty());
    EXPECT_EQ(registry_values(), registry_before);
}

TEST_F(PortableStoreTest, WithoutTheMarkerTheRegistryIsUsed) {
    std::error_code ignored;
    fs::remove(m_marker, ignored);
    SettingsStore store(m_box);
    EXPECT_EQ(store.location(), "\\HKEY_CURRENT_USER\\Software\\Corvenna\\Tamarind50");
}

TEST_F(PortableStoreTest, AFileThatCannotBeReplacedIsReportedByName) {
    const struct {
        const char* what;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"a folder", [&] { fs::create_directory(m_file); }, "not a regular file"},
        {"a read-only file",
         [&] {
             std::ofstream(m_file, std::ios::binary) << "[General]\nKey1=7\n";
             ::SetFileAttributesW(m_file.c_str(), FILE_ATTRIBUTE_READONLY);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves a folder where the second needs a file. Clearing also removes the
        // marker, so it is made again before the store.
        clear();
        std::ofstream(m_marker).close();
        c.make();
        const std::string before = fs::is_regular_file(m_file) ? text_of(m_file) : "";
        // The box outlives each case; without this the second one would count two errors.
        m_box.errors.clear();
        SettingsStore store(m_box);
        store.write_integer("Key1", 5);
        ASSERT_EQ(m_box.errors.size(), 1u);
        // Searching backwards from position 0 can match only at the very start, so this tests a
        // prefix.
        EXPECT_EQ(m_box.errors[0].rfind(
                      "Failed to set data for 'Key1'\n" + files::shown_path(m_file) + ": ", 0),
                  0u)
            << m_box.errors[0];
        EXPECT_NE(m_box.errors[0].find(c.reason), std::string::npos) << m_box.errors[0];
        if (!before.empty()) {
            EXPECT_EQ(text_of(m_file), before);
        }
    }
}

TEST_F(PortableStoreTest, StartRemovesAnInterruptedSaveOnly) {
    std::ofstream(m_folder / "Tamarind50.ini.tmp-Ab12cD").close();
    std::ofstream(m_folder / "Tamarind50.ini.backup").close();
    // Constructing the store is enough to trigger the removal; nothing is read or written here.
    SettingsStore store(m_box);
    EXPECT_FALSE(fs::exists(m_folder / "Tamarind50.ini.tmp-Ab12cD"));
    EXPECT_TRUE(fs::exists(m_folder / "Tamarind50.ini.backup"));
}

}  // namespace
}  // namespace tamarind::shell
