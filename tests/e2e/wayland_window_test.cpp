// The device window on a Wayland compositor alone (weston, headless): the
// fullscreen view is the compositor's fullscreen, over its panel, and the
// switch back (what F12 does: the mode set, the window laid out again)
// leaves it for a window of the face's size, the panel back on view. In
// the process, since weston's headless back end takes no key from outside.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/device.h"
#include "input/key_bindings.h"
#include "skin/skin_paths.h"
#include "tests/common/quiet_host.h"
#include "tests/e2e/weston.h"
#include "window/main_window.h"

namespace tamarind::e2e {
namespace {

Weston* g_weston = nullptr;

// Mean difference per channel of two pictures of the same size.
double difference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

TEST(WaylandWindow, FullscreenIsTheCompositorsAndTheSwitchBackAWindowAgain) {
    ASSERT_EQ(QGuiApplication::platformName(), "wayland");
    testing::QuietHost host;
    core::Device device(host);
    input::KeyBindings keys;
    window::MainWindow window(device, keys);
    const std::filesystem::path config = skin::config_path_in(TAMARIND_APP_DIR);
    // The band along the top that weston's panel takes, clear of its clock.
    const QRect band(320, 2, 640, 20);

    window.set_fullscreen(true);
    ASSERT_EQ(window.lay_out(config).status, skin::LayoutOutcome::Status::Done);
    window.show();
    QImage screen;
    QImage own;
    for (int tries = 0; tries < 50; ++tries) {
        QTest::qWait(100);
        own = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        screen = g_weston->screenshot();
        if (!screen.isNull() && difference(own.copy(band), screen.copy(band)) < 3) break;
    }
    EXPECT_TRUE(window.windowHandle()->windowStates() & Qt::WindowFullScreen);
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen.size(), QSize(1280, 1024));
    // What the window paints at its top is what the screen shows there.
    EXPECT_LT(difference(own.copy(band), screen.copy(band)), 3) << "the panel is over it";

    window.set_fullscreen(false);
    ASSERT_EQ(window.lay_out(config).status, skin::LayoutOutcome::Status::Done);
    for (int tries = 0; tries < 50 && window.size() != QSize(564, 372); ++tries) QTest::qWait(100);
    QTest::qWait(300);
    EXPECT_FALSE(window.windowHandle()->windowStates() & Qt::WindowFullScreen);
    EXPECT_EQ(window.size(), QSize(564, 372));
    const QImage after = g_weston->screenshot();
    ASSERT_FALSE(after.isNull());
    EXPECT_GT(difference(own.copy(band), after.copy(band)), 6) << "still fullscreen";
}

}  // namespace
}  // namespace tamarind::e2e

// Qt's Wayland plugin leaves allocations of libwayland-client behind at
// the end; the window's own code is checked for leaks in window_tests, on
// the offscreen platform.
extern "C" int __lsan_is_turned_off() {
    return 1;
}

// The compositor first, then the application that connects to it.
int main(int argc, char** argv) {
    tamarind::e2e::Weston weston;
    for (const std::string& entry : weston.client_environment()) {
        const auto eq = entry.find('=');
        ::setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
    }
    ::setenv("QT_QPA_PLATFORM", "wayland", 1);
    ::unsetenv("DISPLAY");
    tamarind::e2e::g_weston = &weston;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
