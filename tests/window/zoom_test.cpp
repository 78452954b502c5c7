// What each zoom choice comes to on screens of several sizes, its steps,
// and the mapping between face and window positions.

#include <gtest/gtest.h>

#include "window/zoom.h"

namespace tamarind::window {
namespace {

constexpr QSize kFace{564, 372};
constexpr QSize kFullHd{1920, 1080};    // fits 2.90x: 1080 / 372
constexpr QSize kUhd{3840, 2160};       // fits 5.81x
constexpr QSize kSmall{800, 600};       // fits 1.42x
constexpr QSize kNetbookAt2{512, 300};  // 1024 x 600 at Qt's scale 2: fits 0.81x

TEST(Zoom, ChoicesComeToTheLargestThatFits) {
    const double full_hd_fit = 1080.0 / 372;
    struct Case {
        int choice;
        QSize face, screen;
        bool fullscreen;
        double scale;
    } cases[] = {
        {1, kFace, kFullHd, false, 1},
        {2, kFace, kFullHd, false, 2},
        {4, kFace, kFullHd, false, 2},  // 3x would not fit: the window stays whole
        {kZoomFit, kFace, kFullHd, false, 2},
        {kZoomFit, kFace, kUhd, false, 4},  // the window goes no further than 4x
        {kZoomFit, kFace, kSmall, false, 1},
        {2, kFace, kFullHd, true, 2},
        {4, kFace, kFullHd, true, full_hd_fit},
        {kZoomFit, kFace, kFullHd, true, full_hd_fit},
        {kZoomFit, kFace, kUhd, true, 2160.0 / 372},
        {kZoomFit, kFace, kSmall, true, 800.0 / 564},
        // A face larger than the screen at 1x: every choice, windowed or
        // not, comes to the largest factor that fits (a netbook at scale 2).
        {kZoomFit, kFace, kNetbookAt2, true, 300.0 / 372},
        {1, kFace, kNetbookAt2, true, 300.0 / 372},
        {1, kFace, kNetbookAt2, false, 300.0 / 372},
        {3, kFace, kNetbookAt2, false, 300.0 / 372},
        {1, kFace, kFace, false, 1},         // just fits: 1x
        {1, kFace * 20, kFullHd, false, 1},  // no face at all: left to the layout to cut
        {3, {}, kFullHd, false, 1},
        {kZoomFit, kFace, {}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.choice << " on " << c.screen.width() << " x "
                                        << c.screen.height() << (c.fullscreen ? " full" : ""));
        EXPECT_DOUBLE_EQ(zoom_scale(c.choice, c.face, c.screen, c.fullscreen), c.scale);
    }
}

TEST(Zoom, StepsGoThroughWholeFactorsThenFitAndStopAtEitherEnd) {
    struct Case {
        int choice, direction;
        QSize screen;
        bool fullscreen;
        int after;
    } cases[] = {
        {1, -1, kFullHd, false, 1},
        {1, +1, kFullHd, false, 2},
        {2, +1, kFullHd, false, 2},
        {4, -1, kFullHd, false, 1},                // shown at 2x: one step below that
        {kZoomFit, +1, kFullHd, false, kZoomFit},  // at the end the choice stays
        {kZoomFit, -1, kFullHd, false, 1},
        {2, +1, kFullHd, true, kZoomFit},
        {kZoomFit, -1, kFullHd, true, 2},
        {3, -1, kFullHd, true, 2},
        {4, +1, kUhd, false, 4},
        {4, +1, kUhd, true, kZoomFit},
        // Where only "fit" fits, it is the one step and the choice stays.
        {1, +1, kNetbookAt2, true, 1},
        {2, -1, kNetbookAt2, false, 2},
        {kZoomFit, +1, kNetbookAt2, false, kZoomFit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.choice << (c.direction < 0 ? " F5" : " F6") << " on "
                                        << c.screen.width() << (c.fullscreen ? " full" : ""));
        EXPECT_EQ(zoom_step(c.choice, c.direction, kFace, c.screen, c.fullscreen), c.after);
    }
}

TEST(Zoom, StoredValuesOutsideTheChoicesMeanOneTimes) {
    // The values just past each end, -1 and 5, pin the accepted range; 0 must survive as itself
    // and not fall back to 1.
    for (const int v : {0, 1, 4}) EXPECT_EQ(zoom_choice_from_stored(v), v);
    for (const int v : {-1, 5, 400}) EXPECT_EQ(zoom_choice_from_stored(v), 1);
}

TEST(Zoom, RectanglesCoverWhatTheyTouchAndPointsFallOnTheirPixel) {
    EXPECT_EQ(face_to_window(QRect(10, 20, 5, 6), 2), QRect(20, 40, 10, 12));
    EXPECT_EQ(window_to_face(QRect(21, 41, 3, 3), 2), QRect(10, 20, 2, 2));
    EXPECT_EQ(window_to_face(QRect(0, 0, 1920, 1080), 1080.0 / 372), QRect(0, 0, 662, 372));
    EXPECT_EQ(window_to_face(QPointF(5.9, 3.9), 2), QPoint(2, 1));
    EXPECT_EQ(window_to_face(QPointF(-0.5, 7), 4), QPoint(-1, 1));
    EXPECT_EQ(zoom_notice(2, 2), "Zoom 2x (F5, F6)");
    EXPECT_EQ(zoom_notice(kZoomFit, 1080.0 / 372), "Zoom to fit, 2.9x (F5, F6)");
    EXPECT_EQ(zoom_notice(1, 300.0 / 372), "Zoom to fit, 0.8x (F5, F6)");
}

}  // namespace
}  // namespace tamarind::window
