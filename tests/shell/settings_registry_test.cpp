// The settings store against the Windows registry (run under Wine on the
// build machine): values are REG_SZ text, other value types read as
// missing, and a second instance's writes are seen at once.

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/message_box.h"
#include "shell/settings_store.h"

namespace tamarind::shell {
namespace {

// Checks SettingsStore against the registry itself, under the one key in HKEY_CURRENT_USER named
// here. raw_value and put_raw go round the store, so reading is tried on values of foreign types
// and writing is checked without the store's own reader. The key is deleted before each test and
// shared by all of them, so two runs at once would disturb each other. Errors go to a recording
// box, whose list must stay empty throughout.
constexpr wchar_t kKey[] = L"Software\\Corvenna\\Tamarind50";

class RecordingBox final : public ErrorMessageBox {
public:
    void show_error(const std::string& text) override { errors.push_back(text); }
    std::vector<std::string> errors;
};

// The raw registry value: its type and, for text, the text.
struct RawValue {
    DWORD type = REG_NONE;
    std::wstring text;
};

// Empty when the key or the value is missing, and also when the data does not fit the buffer.
std::optional<RawValue> raw_value(const wchar_t* name) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    RawValue value;
    wchar_t data[256] = {};
    // One character of the zeroed array is held back, so 510 of its 512 bytes can be filled and
    // even a text stored without its end mark is terminated.
    DWORD size = sizeof(data) - sizeof(wchar_t);
    const LONG rc =
        ::RegQueryValueExW(key, name, nullptr, &value.type, reinterpret_cast<BYTE*>(data), &size);
    ::RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return std::nullopt;
    if (value.type == REG_SZ) value.text = data;
    return value;
}

// Creates the key if need be, since SetUp has just deleted it.
void put_raw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(::RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    ::RegCloseKey(key);
}

void put_text(const wchar_t* name, const std::wstring& text) {
    // The size is in bytes and includes the end mark: "5" takes (1 + 1) * 2 = 4.
    put_raw(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// Each test starts without the key; the last one's values stay for
// whoever looks with `reg query` afterwards.
class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // On a first run there is no key to delete, which is as good as having deleted it.
        const LONG rc = ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
        ASSERT_TRUE(rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND) << rc;
    }
    RecordingBox m_box;
};

TEST_F(RegistryStoreTest, StoredTextsAreReadByTheRulesOtherTypesAsMissing) {
    put_text(L"SplashScreen", L"5");
    put_text(L"SoundMode", L"7");
    put_text(L"Key1", L"abc");
    put_text(L"Key2", L"+12");
    const DWORD number = 5;
    put_raw(L"Key3", REG_DWORD, &number, sizeof(number));
    // The same bytes that the text "5" would have, so only the type can make the store refuse it.
    put_raw(L"Key4", REG_BINARY, L"5", sizeof(L"5"));
    // The compiler adds a last zero to the literal, which gives the double zero that ends a list
    // of strings.
    const wchar_t several[] =
        L"5\0"
        L"6\0";
    put_raw(L"Key5", REG_MULTI_SZ, several, sizeof(several));

    SettingsStore store(m_box);
    // Any default here differs from what is stored, so the result shows which of the two was used.
    // The text 5 counts as true.
    EXPECT_TRUE(store.read_boolean(kSplashScreen, false));
    EXPECT_EQ(store.read_integer(kSoundMode, -1), 7);
    EXPECT_EQ(store.read_integer("Key1", 2), 2);
    // A leading plus sign is not accepted as part of a number, so the default comes back.
    EXPECT_EQ(store.read_integer("Key2", 3), 3);
    EXPECT_EQ(store.read_integer("Key3", 4), 4);
    EXPECT_EQ(store.read_integer("Key4", 39), 39);
    EXPECT_EQ(store.read_integer("Key5", 40), 40);
    EXPECT_TRUE(m_box.errors.empty());
}

TEST_F(RegistryStoreTest, HighScoreNeverLowersTheStoredOne) {
    SettingsStore mine(m_box);
    SettingsStore other(m_box);
    EXPECT_EQ(other.write_high_score(kHiScore1, 80), 80);
    // The 80 was written through the other store after this one was made, so it has to be looked
    // up again. The lower 50 is dropped and the score that stands is returned.
    EXPECT_EQ(mine.write_high_score(kHiScore1, 50), 80);
    EXPECT_EQ(mine.write_high_score(kHiScore1, 81), 81);
    EXPECT_EQ(other.read_integer(kHiScore1, 0), 81);
    EXPECT_TRUE(m_box.errors.empty());
}

// Last, so that its values are what the key holds afterwards.
TEST_F(RegistryStoreTest, FirstStartReadsDefaultsAndWritesText) {
    SettingsStore store(m_box);
    EXPECT_EQ(store.location(), "\\HKEY_CURRENT_USER\\Software\\Corvenna\\Tamarind50");
    // With the key gone, each setting has to give back the default it is asked with.
    for (const SettingDefinition& s : kSettings) {
        if (s.kind == SettingKind::Boolean)
            EXPECT_EQ(store.read_boolean(s.name, s.default_value != 0), s.default_value != 0);
        else
            EXPECT_EQ(store.read_integer(s.name, s.default_value), s.default_value);
    }
    EXPECT_FALSE(raw_value(L"SoundMode")) << "reading must not create values";

    store.write_integer("Key4", 39);
    store.write_integer(kSoundMode, -1);
    store.write_boolean(kFullscreenMode, false);
    store.write_boolean(kSplashScreen, true);
    EXPECT_TRUE(m_box.errors.empty());

    // In the registry as soon as each write returns, every one as text.
    const struct {
        const wchar_t* name;
        const wchar_t* text;
    } stored[] = {{L"Key4", L"39"},
                  {L"SoundMode", L"-1"},
                  {L"FullscreenMode", L"0"},
                  {L"SplashScreen", L"1"}};
    for (const auto& s : stored) {
        // Read straight from the registry while the store is still open, so a write held back
        // until its end would be missed here.
        const std::optional<RawValue> value = raw_value(s.name);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(value->text, s.text);
    }
    // The default is the opposite of what was stored, so false can only come from the registry.
    EXPECT_FALSE(store.read_boolean(kFullscreenMode, true));
}

}  // namespace
}  // namespace tamarind::shell
