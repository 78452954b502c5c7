// What a skin maker works with, in the real window: --watch laying the skin
// out again after each save, F9's map of the elements.

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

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

    // The program's visible windows.
    std::vector<std::string> windows() const {
        const Output r =
            xdotool({"search", "--onlyvisible", "--pid", std::to_string(m_program->pid())});
        std::vector<std::string> ids;
        std::istringstream in(r.out);
        for (std::string id; std::getline(in, id);) ids.push_back(id);
        return ids;
    }

    QRect geometry_of(const std::string& window) const {
        std::istringstream in(xdotool({"getwindowgeometry", "--shell", window}).out);
        int v[4] = {0, 0, 0, 0};
        for (std::string line; std::getline(in, line);) {
            for (const auto& [key, i] :
                 {std::pair{"X=", 0}, {"Y=", 1}, {"WIDTH=", 2}, {"HEIGHT=", 3}}) {
                if (line.starts_with(key)) v[i] = std::atoi(line.c_str() + std::strlen(key));
            }
        }
        return QRect(v[0], v[1], v[2], v[3]);
    }

    // The pointer rested on `at`: the hint that comes up within two
    // seconds, as a window of its own; empty if none does.
    QRect hint_at(QPoint at) const {
        const std::vector<std::string> before = windows();
        xdotool({"mousemove", std::to_string(at.x() - 1), std::to_string(at.y())});
        xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y())});
        const auto deadline = Clock::now() + 2s;
        while (Clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            for (const std::string& w : windows()) {
                if (std::find(before.begin(), before.end(), w) == before.end()) {
                    return geometry_of(w);
                }
            }
        }
        return {};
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

// The map's outlines lie on each element's outermost window pixels, in its
// group's colour, at 1x, at 2x and in fullscreen; its hint is several lines
// where a button's own is one.
TEST_F(SkinMakerOnX, F9MapsTheElementsAtEveryZoom) {
    start({});
    ASSERT_FALSE(m_window.empty());
    const QRect button_hint = hint_at(rect_of("btn_game_a_top").center());
    ASSERT_FALSE(button_hint.isEmpty()) << "no hint over GAME A";
    xdotool({"mousemove", std::to_string(m_face.x() + 30), std::to_string(m_face.y() + 30)});
    xdotool({"key", "F9"});
    std::this_thread::sleep_for(300ms);

    struct Edge {
        const char* element;
        QColor colour;  // its group's
    };
    const Edge edges[] = {
        {"btn_game_a_top", QColor(255, 40, 40)},
        {"im_panel_time_1", QColor(0, 110, 255)},
        {"im_hero_11", QColor(255, 140, 0)},
    };
    // `origin`: where face pixel (0, 0) lies on the screen; `scale` window
    // pixels a face pixel.
    const auto expect_outlines = [&](QPoint origin, int scale) {
        const QImage s = shot();
        for (const Edge& e : edges) {
            SCOPED_TRACE(::testing::Message() << e.element << " at " << scale << "x");
            const QRect face = rect_of(e.element).translated(-m_face);
            const QRect r(origin + face.topLeft() * scale, face.size() * scale);
            const int y = r.center().y();
            EXPECT_EQ(s.pixelColor(r.left(), y), e.colour);
            EXPECT_EQ(s.pixelColor(r.right(), y), e.colour);
            EXPECT_EQ(s.pixelColor(r.center().x(), r.bottom()), e.colour);
            EXPECT_NE(s.pixelColor(r.left() + 1, y), e.colour);
        }
    };
    expect_outlines(m_face, 1);
    const QRect map_hint = hint_at(rect_of("btn_game_a_top").center());
    EXPECT_GT(map_hint.height(), 2 * button_hint.height()) << "the map's hint is not the button's";

    xdotool({"mousemove", std::to_string(m_face.x() + 30), std::to_string(m_face.y() + 30)});
    xdotool({"key", "F6"});
    std::this_thread::sleep_for(500ms);
    const QRect zoomed = geometry_of(m_window);
    ASSERT_EQ(zoomed.size(), QSize(2 * 564, 2 * 372));
    expect_outlines(zoomed.topLeft(), 2);

    // Fullscreen at 2x: the face centred on a screen half the size.
    const QPoint centred = QPoint(XServer::kWidth / 2 - 564, XServer::kHeight / 2 - 372) / 2 * 2;
    xdotool({"key", "F12"});
    std::this_thread::sleep_for(800ms);
    expect_outlines(centred, 2);

    xdotool({"key", "F9"});
    std::this_thread::sleep_for(300ms);
    const QImage off = shot();
    const QRect face = rect_of("btn_game_a_top").translated(-m_face);
    EXPECT_NE(off.pixelColor(centred.x() + face.left() * 2, centred.y() + face.center().y() * 2),
              QColor(255, 40, 40))
        << "F9 again takes the map away";
}

}  // namespace
}  // namespace tamarind::e2e
