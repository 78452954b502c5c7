// The skin watch on real folders: which edits call back, once, a quarter of
// a second after the last of them, and that it follows what Config.ini
// names after each change.

#include "skin/skin_watch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "tests/common/temp_dir.h"

namespace tamarind::skin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view kConfig =
    "[Common]\nSkinDir=Graphics\\Skin\\\n"
    "[Image1]\nFileName=body.png\n"
    "[Image2]\nFileName=missing.png\n"
    "[Image3]\nFileName=nil\n"
    "[Fullscreen]\nBackdropDir=Backdrops\\\nBackdropFile=back.png\n"
    "[Manual]\nManualDir=Pages\\\n";

class SkinWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir.write("Config.ini", kConfig);
        m_dir.write("Graphics/Skin/body.png", "old");
        m_watch = std::make_unique<SkinWatch>(m_dir.path() / "Config.ini", [this] {
            ++m_calls;
            m_last_call.start();
        });
    }

    // Runs the event loop for `span`, or until `done` holds.
    static void run_for(std::chrono::milliseconds span, const std::function<bool()>& done = {}) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < span.count() && !(done && done())) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
    }

    // The calls that `edit` brings: the first within a second and a half, and any
    // more that follow it closely.
    int calls_after(const std::function<void()>& edit) {
        m_calls = 0;
        edit();
        run_for(1500ms, [this] { return m_calls > 0; });
        if (m_calls > 0) run_for(SkinWatch::kSettleTime + 100ms);
        return m_calls;
    }

    fs::path at(const fs::path& relative) const { return m_dir.path() / relative; }

    testing::TempDir m_dir;
    std::unique_ptr<SkinWatch> m_watch;
    int m_calls = 0;
    QElapsedTimer m_last_call;
};

TEST_F(SkinWatchTest, EveryWayOfChangingANamedFileCallsBackOnce) {
    struct Case {
        const char* what;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"Config.ini written in place",
         [this] { m_dir.write("Config.ini", std::string(kConfig) + "\n"); }},
        {"a picture written in place", [this] { m_dir.write("Graphics/Skin/body.png", "new"); }},
        {"a picture saved by renaming a new file over it",
         [this] {
             m_dir.write("Graphics/Skin/body.png.new", "newer");
             fs::rename(at("Graphics/Skin/body.png.new"), at("Graphics/Skin/body.png"));
         }},
        {"a missing picture made, in another letter case",
         [this] { m_dir.write("Graphics/Skin/MISSING.PNG", "x"); }},
        {"a picture removed", [this] { fs::remove(at("Graphics/Skin/MISSING.PNG")); }},
        {"the missing backdrop folder made", [this] { m_dir.make_folder("Backdrops"); }},
        {"the backdrop made in it: watched since the last call",
         [this] { m_dir.write("Backdrops/back.png", "x"); }},
        {"the manual's folder made, then a page in it",
         [this] {
             m_dir.make_folder("Pages");
             m_dir.write("Pages/3.bmp", "x");
         }},
        {"Config.ini replaced by a rename",
         [this] {
             m_dir.write("Config.ini~", kConfig);
             fs::rename(at("Config.ini~"), at("Config.ini"));
         }},
        {"Config.ini written again after that rename",
         [this] { m_dir.write("Config.ini", kConfig); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(calls_after(c.edit), 1) << c.what;
    }
}

TEST_F(SkinWatchTest, FilesTheSkinDoesNotNameChangeNothing) {
    EXPECT_EQ(calls_after([&] {
                  m_dir.write("Graphics/Skin/.body.png.swp", "editor");
                  m_dir.write("Graphics/Skin/other.png", "x");
                  m_dir.write("notes.txt", "x");
                  m_dir.make_folder("Graphics/Other");
              }),
              0);
}

// A burst of saves is one change, taken once it has settled.
TEST_F(SkinWatchTest, CallsBackAQuarterSecondAfterTheLastChange) {
    QElapsedTimer since_last_edit;
    EXPECT_EQ(calls_after([&] {
                  for (int i = 0; i < 5; ++i) {
                      m_dir.write("Graphics/Skin/body.png", std::to_string(i));
                      since_last_edit.start();
                      run_for(100ms);
                  }
              }),
              1);
    // The timer may come a little early (Qt's coarse timers: 5 %).
    EXPECT_GE(since_last_edit.elapsed() - m_last_call.elapsed(), 230);
}

TEST_F(SkinWatchTest, FollowsTheFoldersConfigIniNamesNow) {
    m_dir.write("Other/body.png", "x");
    ASSERT_EQ(calls_after([&] {
                  m_dir.write("Config.ini",
                              "[Common]\nSkinDir=Other\\\n[Image1]\nFileName=body.png\n");
              }),
              1);
    EXPECT_EQ(calls_after([&] { m_dir.write("Other/body.png", "y"); }), 1);
    EXPECT_EQ(calls_after([&] { m_dir.write("Graphics/Skin/body.png", "y"); }), 0);
}

// The skin's folder renamed away and back, as some tools replace a folder.
TEST_F(SkinWatchTest, SeesTheSkinFolderComeBack) {
    const fs::path config = m_dir.path() / "Config.ini";
    testing::TempDir parent;
    const fs::path skin = parent.path() / "skin";
    fs::create_directories(skin);
    fs::copy_file(config, skin / "Config.ini");
    m_watch = std::make_unique<SkinWatch>(skin / "Config.ini", [this] { ++m_calls; });
    EXPECT_EQ(calls_after([&] { fs::rename(skin, parent.path() / "gone"); }), 1);
    EXPECT_EQ(calls_after([&] { fs::rename(parent.path() / "gone", skin); }), 1);
    EXPECT_EQ(calls_after([&] { parent.write("skin/Config.ini", "[Common]\n"); }), 1);
}

TEST(FoldersToWatch, NamesEachFolderOnceWithTheEntriesThatMatter) {
    testing::TempDir dir;
    dir.write("Config.ini",
              "[Common]\nSkinDir=graphics\\SKIN\\\n"
              "[Image1]\nFileName=a.png\n[Image2]\nFileName=A.PNG\n[Image3]\nFileName=sub\\b.png\n"
              "[Fullscreen]\nBackdropDir=nowhere\\deeper\\\nLogoFile=logo.png\n");
    dir.make_folder("Graphics/Skin");
    const std::vector<WatchedFolder> folders = folders_to_watch(dir.path() / "Config.ini");
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0].folder, dir.path());
    // The folder found whatever its letter case; a missing folder below it
    // and one below the skin's folder are watched for by name.
    EXPECT_EQ(folders[0].names, (std::vector<fs::path>{"Config.ini", "nowhere"}));
    EXPECT_EQ(folders[1].folder, dir.path() / "Graphics/Skin");
    EXPECT_EQ(folders[1].names, (std::vector<fs::path>{"a.png", "sub"}));
    // The manual's default folder, not made: its name in the folder above.
    EXPECT_EQ(folders[2].folder, dir.path() / "Graphics");
    EXPECT_EQ(folders[2].names, (std::vector<fs::path>{"Manual"}));
}

}  // namespace
}  // namespace tamarind::skin
