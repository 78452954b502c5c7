// What a skin maker works with, in the real window: --watch laying the skin
// out again after each save.

#include <gtest/gtest.h>

#include <QImage>

#include <optional>

#include "tests/e2e/session_fixture.h"

namespace tamarind::e2e {
namespace {

namespace fs = std::filesystem;

// A sanitized build reloads several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr auto kShowsWithin = 1500ms;
#else
constexpr auto kShowsWithin = 500ms;
#endif

class SkinMakerOnX : public SessionOnX {
protected:
    // A copy of the shipped skin, the program started on it with `args`.
    void start_on_copy(std::vector<std::string> args) {
        for (const char* part : {"Config.ini", "Graphics", "Sound"}) {
            fs::copy(kAppDir / part, m_skin_dir.path() / part, fs::copy_options::recursive);
        }
        m_body = QImage(QString::fromStdString(body_file().string()));
        ASSERT_FALSE(m_body.isNull());
        args.insert(args.begin(), {"--skin", m_skin_dir.path().string()});
        start(args);
    }

    fs::path body_file() const { return m_skin_dir.path() / "Graphics/Skin/im_background.bmp"; }
    fs::path config_file() const { return m_skin_dir.path() / "Config.ini"; }

    // A plain strip of the body above the screen, on the screen.
    QRect body_strip() const { return QRect(150, 12, 200, 8).translated(m_face); }

    // The body's colour there in `shot`, against the shipped body's.
    bool body_as_shipped(const QImage& shot) const {
        return testing::mean_difference(shot.copy(body_strip()),
                                        m_body.copy(body_strip().translated(-m_face))) < kSame;
    }

    // How long after `since` the first screenshot for which `shows` holds
    // was taken; nullopt if none does within five seconds.
    template <typename Shows>
    std::optional<std::chrono::milliseconds> shown_after(Clock::time_point since, Shows shows) {
        while (Clock::now() < since + 5s) {
            const auto taken = Clock::now();
            if (shows(shot())) {
                return std::chrono::duration_cast<std::chrono::milliseconds>(taken - since);
            }
        }
        return std::nullopt;
    }

    bool notice_shown() const {
        return xdotool({"search", "--onlyvisible", "--name", "^Tamarind notice$"}).status == 0;
    }

    testing::TempDir m_skin_dir;
    QImage m_body;  // the shipped body picture
};

TEST_F(SkinMakerOnX, WatchShowsEachSaveAndKeepsTheLastGoodFace) {
    start_on_copy({"--watch"});
    ASSERT_FALSE(m_window.empty());
    ASSERT_TRUE(body_as_shipped(shot()));
    const std::string config = text_of(config_file());
    QImage inverted = m_body;
    inverted.invertPixels();
    ASSERT_TRUE(inverted.save(
        QString::fromStdString((m_skin_dir.path() / "Graphics/Skin/inverted.bmp").string())));
    const auto with_body = [&](std::string_view file) {
        std::string text = config;
        const std::string from = "Filename=im_background.bmp";
        text.replace(text.find(from), from.size(), "Filename=" + std::string(file));
        return text;
    };

    // A picture written in place.
    auto since = Clock::now();
    ASSERT_TRUE(inverted.save(QString::fromStdString(body_file().string())));
    auto shown = shown_after(since, [&](const QImage& s) { return !body_as_shipped(s); });
    ASSERT_TRUE(shown) << "the edited picture never showed";
    EXPECT_LE(*shown, kShowsWithin);

    // Config.ini written in place, naming another picture.
    fs::copy_file(kAppDir / "Graphics/Skin/im_background.bmp",
                  m_skin_dir.path() / "Graphics/Skin/shipped.bmp");
    since = Clock::now();
    m_skin_dir.write("Config.ini", with_body("shipped.bmp"));
    shown = shown_after(since, [&](const QImage& s) { return body_as_shipped(s); });
    ASSERT_TRUE(shown) << "the edited Config.ini never showed";
    EXPECT_LE(*shown, kShowsWithin);

    // A colour that is no number: the face stays, a notice names it.
    std::string broken = with_body("inverted.bmp");
    broken.replace(broken.find("TranspColor=$00FF00FF"), 21, "TranspColor=$00FF00FG");
    m_skin_dir.write("Config.ini", broken);
    const auto deadline = Clock::now() + 5s;
    while (!notice_shown() && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(notice_shown());
    EXPECT_TRUE(body_as_shipped(shot())) << "the last good face went";
    EXPECT_NE(text_of(log_file()).find("'$00FF00FG' is not a valid integer value"),
              std::string::npos)
        << text_of(log_file());
    EXPECT_TRUE(m_program->running());

    // Mended, saved by writing a new file and renaming it over the old.
    since = Clock::now();
    m_skin_dir.write("Config.ini.new", with_body("inverted.bmp"));
    fs::rename(m_skin_dir.path() / "Config.ini.new", config_file());
    shown = shown_after(since, [&](const QImage& s) { return !body_as_shipped(s); });
    ASSERT_TRUE(shown) << "the save by rename never showed";
    EXPECT_LE(*shown, kShowsWithin);
    EXPECT_FALSE(notice_shown());

    // A picture saved by rename, twice: the watch is armed again after each.
    for (int i = 0; i < 2; ++i) {
        const bool shipped = i == 0;
        const fs::path fresh = m_skin_dir.path() / "Graphics/Skin/inverted.bmp~";
        (shipped ? m_body : inverted).save(QString::fromStdString(fresh.string()), "BMP");
        since = Clock::now();
        fs::rename(fresh, m_skin_dir.path() / "Graphics/Skin/inverted.bmp");
        shown = shown_after(since, [&](const QImage& s) { return body_as_shipped(s) == shipped; });
        ASSERT_TRUE(shown) << "picture renamed over, time " << i + 1;
        EXPECT_LE(*shown, kShowsWithin);
    }
}

}  // namespace
}  // namespace tamarind::e2e
