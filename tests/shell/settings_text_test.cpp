// The settings file's text, against QSettings, which wrote these files in
// earlier versions and must read what this program writes.

#include "shell/settings_text.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

namespace tamarind::shell {
namespace {

// Files as QSettings wrote them, as people edit them, and odder ones.
const char* const kFiles[] = {
    "",
    "[General]\nKey1=5\n",
    "[general]\nKey1=5\n",
    "Key1=6\n[Other]\nKey1=9\n",
    "[Other]\nKey1=9\n",
    "[%General]\nKey1=13\n",
    "[General]\nKey1=5\nKey1=7\n",
    "Key1=14\n[General]\nKey2=1\nKey1=15\n",
    "[General]\n  Key1  =  \"8\"  \n",
    "[General]\nKey1=@String(9)\n",
    "[General]\nKey1=@@9\n",
    "[General]\nKey1=@ByteArray(5)\n",
    "[General]\nKey1=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n",
    "[General]\r\nKey1=10\r\nKey2=3\r\n",
    "[General]\n;Key1=3\n#x\nKey1=11 ; comment\n",
    "[General]\nKey1=1\\\n2\nKey2=4\n",
    "[General]\nKey1=5, 6\n",
    "[General]\nKey1=\"5, 6\"\n",
    "[General]\nKey1=\"1\"5\n",
    "[General]\nKey1=\\x35\n",
    "[General]\nKey1=\n",
    "[General]\nKey1 5\nKey1\n",
    "[General]\nKey1=-39\nHiScore1=12\n\n[Zeta]\nA=1\n",
    "; settings\n\n[Zeta]\nA=1\n[General]\nKey2=3",
    "[General]\nkey1=3\n",
    "[General]\nKey2=3\\\n",
    "[General]\nKey2=3\\",
    "[General]\nKey2=3\\\r",
    "[General]\nKey2=3\t\\",
    "[General]\nKey2=3\t\\\n\t\n",
    "[General]\nKey2=3\\\\",
    "[General]\nKey2=3\\\\\nKey1=7\n",
    "[General]\nKey2=3\\\\\\\nKey1=7\n",
};

// Gives a value only where QSettings sees a plain string. A missing key has no type, and Key1=5, 6
// comes back as a list, so both give nothing; the quoted "5, 6" is one string and is returned.
std::optional<std::string> read_by_qsettings(const QString& path, const char* key) {
    QSettings settings(path, QSettings::IniFormat);
    const QVariant value = settings.value(key);
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString().toStdString();
}

class SettingsText : public ::testing::Test {
protected:
    // Returns the path, not the open file: the QFile is closed on return, so its bytes are on disk
    // before anyone reads them.
    QString put(const std::string& text) {
        // A new name each time: QSettings keeps what it read of a file.
        const QString path = m_dir.filePath(QString::number(++m_files) + ".conf");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

// QSettings is the reference here, so the expected values are nowhere spelled out. A new odd file
// only needs a line in kFiles.
TEST_F(SettingsText, ReadsEachValueAsQSettingsDoes) {
    for (const char* file : kFiles) {
        SCOPED_TRACE(file);
        const QString path = put(file);
        for (const char* key : {"Key1", "Key2"})
            EXPECT_EQ(stored_text(file, key), read_by_qsettings(path, key)) << key;
    }
}

TEST_F(SettingsText, WritesWhatQSettingsReadsBackAndKeepsTheRest) {
    // Key1 occurs in many of the files and Key4 in none, so both replacing and adding are tried.
    const SettingText values[] = {{"Key1", "5"}, {"Key4", "-39"}};
    for (const char* file : kFiles) {
        SCOPED_TRACE(file);
        const std::string written = with_texts(file, values);
        const QString before = put(file);
        const QString after = put(written);
        EXPECT_EQ(read_by_qsettings(after, "Key1"), "5") << written;
        EXPECT_EQ(read_by_qsettings(after, "Key4"), "-39") << written;
        EXPECT_EQ(stored_text(written, "Key1"), "5");
        // Both versions are opened side by side to show that the other entries survive. The two
        // written keys are taken out of the list because they are meant to differ.
        QSettings old_settings(before, QSettings::IniFormat);
        QSettings new_settings(after, QSettings::IniFormat);
        QStringList keys = old_settings.allKeys();
        keys.removeAll("Key1");
        keys.removeAll("Key4");
        for (const QString& key : keys)
            EXPECT_EQ(new_settings.value(key), old_settings.value(key)) << key.toStdString();
        // Catches a writer that adds a line, a blank or a section on every save.
        EXPECT_EQ(with_texts(written, values), written) << "a second write changes nothing";
    }
}

TEST(SettingsTextForm, NewValuesJoinTheGeneralSectionAndOldOnesChangeInPlace) {
    const SettingText key1{"Key1", "5"};
    // A changed entry keeps its place and line ending but loses its trailing comment. Of a
    // repeated key one line remains: Key1=2, Key2=3, Key1=4 becomes Key1=5, Key2=3. A value
    // continued on a second line is replaced with both its lines. A new entry goes at the end of
    // [General], before the blank line, and a missing [General] is put first.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"", "[General]\nKey1=5\n"},
        {"[General]\nKey2=3", "[General]\nKey2=3\nKey1=5\n"},
        {"[General]\nKey2=3\n\n[Zeta]\nA=1\n", "[General]\nKey2=3\nKey1=5\n\n[Zeta]\nA=1\n"},
        {"[Zeta]\nA=1\n", "[General]\nKey1=5\n\n[Zeta]\nA=1\n"},
        {"; mine\n[General]\nKey1 = 2 ; two\r\nKey2=3\n", "; mine\n[General]\nKey1=5\r\nKey2=3\n"},
        {"[General]\nKey1=2\nKey2=3\nKey1=4\n", "[General]\nKey1=5\nKey2=3\n"},
        {"[General]\nKey1=1\\\n2\nKey2=4\n", "[General]\nKey1=5\nKey2=4\n"},
    };
    // The braces pass the single value as a sequence of length one.
    for (const auto& c : cases) EXPECT_EQ(with_texts(c.before, {&key1, 1}), c.after) << c.before;
}

}  // namespace
}  // namespace tamarind::shell
