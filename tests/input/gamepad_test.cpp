// Game controllers on SDL's virtual joysticks: found when plugged in before
// the start or, through the device folder, after it; what each control
// presses; unplugging; and no timer running while none is connected.

#include <QTest>

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "input/gamepad.h"
#include "tests/common/temp_dir.h"

namespace tamarind::input {
namespace {

using core::Button;
using Press = std::pair<Button, bool>;

constexpr GamepadTiming kQuick{std::chrono::milliseconds(5), std::chrono::milliseconds(100)};

// A controller with every standard button and axis, plugged in while it
// lives unless unplugged before.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        m_joystick = SDL_JoystickOpen(index);
        EXPECT_NE(m_joystick, nullptr) << SDL_GetError();
    }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(m_joystick, b, down ? 1 : 0);
    }
    void stick_x(Sint16 value) {
        SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_LEFTX, value);
    }

    void unplug() {
        if (!m_joystick) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(m_joystick);
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
    }

private:
    SDL_Joystick* m_joystick = nullptr;
};

class GamepadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Virtual joysticks need SDL's joysticks up before any gamepad is.
        SDL_SetMainReady();
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    }

    Gamepad make_gamepad() {
        return Gamepad([this](Button b, bool down) { presses.emplace_back(b, down); },
                       [this] { return accepting; }, devices.path(), kQuick);
    }

    // Waits until `count` presses have arrived, and a little longer for any
    // that should not.
    void wait_for(std::size_t count) {
        static_cast<void>(QTest::qWaitFor([&] { return presses.size() >= count; }, 2000));
        QTest::qWait(30);
    }

    testing::TempDir devices;
    bool accepting = true;
    std::vector<Press> presses;
};

TEST_F(GamepadTest, PluggedInAfterTheStartIsFoundWhenTheDeviceFolderChanges) {
    Gamepad gamepad = make_gamepad();
    gamepad.start();
    EXPECT_FALSE(gamepad.polling());

    VirtualPad pad;
    QTest::qWait(50);
    EXPECT_EQ(gamepad.connected(), 0u) << "nothing looks without a change in the folder";

    devices.write("event7");
    ASSERT_TRUE(QTest::qWaitFor([&] { return gamepad.connected() == 1; }, 2000));
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    wait_for(1);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    wait_for(2);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    wait_for(3);

    pad.unplug();
    wait_for(4);
    EXPECT_EQ(presses, (std::vector<Press>{{Button::Left, true},
                                           {Button::Left, false},
                                           {Button::GameA, true},
                                           {Button::GameA, false}}));
    EXPECT_EQ(gamepad.connected(), 0u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !gamepad.polling(); }, 2000))
        << "no controller left: the timer stops";
}

TEST_F(GamepadTest, EachControlPressesItsButton) {
    VirtualPad pad;  // there before the start
    Gamepad gamepad = make_gamepad();
    gamepad.load_in_background();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gamepad.connected() == 1; }, 5000));

    const std::vector<std::pair<SDL_GameControllerButton, Button>> cases{
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Button::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Button::Right},
        {SDL_CONTROLLER_BUTTON_A, Button::GameA},
        {SDL_CONTROLLER_BUTTON_B, Button::GameB},
        {SDL_CONTROLLER_BUTTON_X, Button::Time},
        {SDL_CONTROLLER_BUTTON_Y, Button::Time},
    };
    for (const auto& [control, button] : cases) {
        presses.clear();
        pad.button(control, true);
        wait_for(1);
        pad.button(control, false);
        wait_for(2);
        EXPECT_EQ(presses, (std::vector<Press>{{button, true}, {button, false}})) << control;
    }
    // Nothing else on the pad does anything.
    presses.clear();
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    QTest::qWait(50);
    EXPECT_TRUE(presses.empty());
}

TEST_F(GamepadTest, TheStickPressesPastHalfwayAndLetsGoNearTheMiddle) {
    VirtualPad pad;
    Gamepad gamepad = make_gamepad();
    gamepad.start();

    // Each position with the presses it adds.
    const std::vector<std::pair<Sint16, std::vector<Press>>> steps{
        {12000, {}},
        {20000, {{Button::Right, true}}},
        {12000, {}},  // still held
        {4000, {{Button::Right, false}}},
        {-32768, {{Button::Left, true}}},
        {32767, {{Button::Left, false}, {Button::Right, true}}},
        {0, {{Button::Right, false}}},
    };
    for (const auto& [x, added] : steps) {
        std::vector<Press> expected = presses;
        expected.insert(expected.end(), added.begin(), added.end());
        pad.stick_x(x);
        wait_for(expected.size());
        EXPECT_EQ(presses, expected) << "stick at " << x;
    }
}

TEST_F(GamepadTest, ButtonsOfTwoPadsAndOfAWindowNotTakingInput) {
    VirtualPad first;
    VirtualPad second;
    Gamepad gamepad = make_gamepad();
    gamepad.start();
    ASSERT_EQ(gamepad.connected(), 2u);

    // Held on both: one press, let go of when neither holds it, the last
    // one by being unplugged.
    first.button(SDL_CONTROLLER_BUTTON_B, true);
    wait_for(1);
    second.button(SDL_CONTROLLER_BUTTON_B, true);
    QTest::qWait(30);
    second.button(SDL_CONTROLLER_BUTTON_B, false);
    QTest::qWait(30);
    EXPECT_EQ(presses, (std::vector<Press>{{Button::GameB, true}}));
    first.unplug();
    wait_for(2);
    EXPECT_EQ(presses, (std::vector<Press>{{Button::GameB, true}, {Button::GameB, false}}));

    // While the window takes no input a press is lost, but one made
    // before is still let go of; a control held on presses when it does.
    presses.clear();
    second.button(SDL_CONTROLLER_BUTTON_A, true);
    wait_for(1);
    accepting = false;
    second.button(SDL_CONTROLLER_BUTTON_X, true);
    second.button(SDL_CONTROLLER_BUTTON_A, false);
    wait_for(2);
    EXPECT_EQ(presses, (std::vector<Press>{{Button::GameA, true}, {Button::GameA, false}}));
    accepting = true;
    wait_for(3);
    EXPECT_EQ(presses.back(), (Press{Button::Time, true}));
}

}  // namespace
}  // namespace tamarind::input
