/*
 * Checks how scripted buttons and axes turn into the fields of InputControl. A test schedules
 * input for some seconds on the world's input system, steps frames, and reads the fields either
 * from a Reader's lateUpdate, which notes one result per frame, or directly after a frame. The
 * cases of a test share one world, so each loop over cases steps past the end of its own input
 * before the next case begins; a button still down would give no new press.
 */
#include "player/InputControl.h"
#include "platform/input/Input.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testing_support::WorldTest;

namespace {

using BoolField = bool InputControl::*;

// Ties a button name to a pointer to member, so one loop can check many fields and name the button
// when a check fails.
struct Binding {
    const char* button;
    BoolField field;
};

// Every bool the controller fills from a button: presses first, then holds.
const std::vector<Binding> kPresses = {
    {"Fire", &InputControl::firePress},
    {"Reload", &InputControl::reloadPress},
    {"Fire Mode", &InputControl::fireModePress},
    {"Melee Attack", &InputControl::meleePress},
    {"Toggle Flashlight", &InputControl::flashlightPress},
    {"Zoom", &InputControl::zoomPress},
    {"Throw Grenade", &InputControl::grenadePress},
    {"Select Next Grenade", &InputControl::selectGrenPress},
    {"Select Next Weapon", &InputControl::selectNextPress},
    {"Select Previous Weapon", &InputControl::selectPrevPress},
    {"Holster Weapon", &InputControl::holsterPress},
    {"Drop Weapon", &InputControl::dropPress},
    {"Jump", &InputControl::jumpPress},
    {"Crouch", &InputControl::crouchPress},
    {"Prone", &InputControl::pronePress},
    {"Use", &InputControl::usePress},
    {"Toggle Camera", &InputControl::toggleCameraPress},
    {"Toggle Deadzone Aiming", &InputControl::deadzonePress},
    {"Bullet Time", &InputControl::bulletTimePress},
    {"Pause", &InputControl::pausePress},
    {"Main Menu", &InputControl::menuPress},
    {"Help", &InputControl::helpPress},
    {"Test", &InputControl::testPress},
};
// Most of these names are in kPresses too, because one button drives both a press and a hold
// field. Code that looks for stray fields must therefore compare names, not table entries.
const std::vector<Binding> kHolds = {
    {"Fire", &InputControl::fireHold},
    {"Zoom", &InputControl::zoomHold},
    {"Throw Grenade", &InputControl::grenadeHold},
    {"Jump", &InputControl::jumpHold},
    {"Crouch", &InputControl::crouchHold},
    {"Lean Left", &InputControl::leanLeftHold},
    {"Lean Right", &InputControl::leanRightHold},
    {"Use", &InputControl::useHold},
};

// Reads the controller after every component's every-frame step, as the weapon and the camera do.
class Reader : public eng::Component {
    ENG_CLASS(Reader, eng::Component)
public:
    // Both callbacks may stay empty, and calling an empty std::function throws, hence the checks
    // below. The tests' lambdas capture locals by reference, so a callback set in a loop has to be
    // replaced before the next iteration steps a frame.
    std::function<void()> onUpdate;
    std::function<void()> onLate;
    void update() override {
        if (onUpdate) {
            onUpdate();
        }
    }
    void lateUpdate() override {
        if (onLate) {
            onLate();
        }
    }
};

// The references are initialised from the base class's world, which C++ constructs first. The
// controller is created before the reader.
class InputControlTest : public WorldTest {
protected:
    eng::Input& input = world.system<eng::Input>();
    InputControl& in = world.createObject("FPS Player").addComponent<InputControl>();
    Reader& reader = world.createObject("Reader").addComponent<Reader>();
};

TEST_F(InputControlTest, EachButtonSetsItsPressForTheDownFrameAndItsHoldWhileDown) {
    struct Case {
        Binding binding;
        // One character for each of the five frames: x where the field was true, a dot where it
        // was false.
        const char* expected; // a 3-frame hold, then released
    };
    std::vector<Case> cases;
    for (const Binding& b : kPresses) {
        cases.push_back({b, "x...."});
    }
    for (const Binding& b : kHolds) {
        cases.push_back({b, "xxx.."});
    }
    for (const Case& c : cases) {
        input.hold(c.binding.button, 0.05);
        std::string seen;
        std::string strays; // any other field lighting up: a wrong name or a wrong field
        reader.onLate = [&] {
            // The member access binds tighter than the pointer-to-member operator, so this reads
            // the field of in that c.binding.field points to.
            seen += in.*c.binding.field ? 'x' : '.';
            for (const std::vector<Binding>* list : {&kPresses, &kHolds}) {
                for (const Binding& other : *list) {
                    // Entries with the same button are skipped, since Fire rightly lights both
                    // firePress and fireHold. Making a std::string compares the text; two const
                    // char pointers would compare addresses.
                    if (std::string(other.button) != c.binding.button && in.*other.field) {
                        strays += other.button;
                    }
                }
            }
        };
        // Three frames down and two released. The released frames show that the hold ends, and
        // they leave the button up for the next case.
        world.stepFrames(5);
        EXPECT_EQ(seen, c.expected) << c.binding.button;
        EXPECT_EQ(strays, "") << c.binding.button;
    }
}

TEST_F(InputControlTest, AnotherButtonLightsNoOtherField) {
    // These buttons and this axis feed fields outside the two tables, so holding all four at once
    // must leave every field in the tables false.
    const std::vector<const char*> elsewhere = {"Forward", "Sprint", "Select Weapon 4", "Mouse X"};
    for (const char* name : elsewhere) {
        input.hold(name, 0.05);
    }
    std::string strays;
    reader.onLate = [&] {
        for (const std::vector<Binding>* list : {&kPresses, &kHolds}) {
            for (const Binding& b : *list) {
                if (in.*b.field) {
                    strays += b.button;
                }
            }
        }
    };
    world.stepFrames(4);
    EXPECT_EQ(strays, "");
}

// Buttons pressed together are settled by number, not by order: 7 is pressed before 3 and the
// result is 3. Since 0 is a real weapon number, a frame without a key is reported as kNoWeaponKey.
TEST_F(InputControlTest, WeaponNumberKeysGiveTheLowestNumberDownThisFrame) {
    struct Case {
        std::vector<const char*> buttons;
        int expected;
    };
    const Case cases[] = {
        {{"Select Weapon 0"}, 0},
        {{"Select Weapon 9"}, 9},
        {{"Select Weapon 7", "Select Weapon 3"}, 3},
        {{}, InputControl::kNoWeaponKey},
    };
    for (const Case& c : cases) {
        for (const char* b : c.buttons) {
            input.press(b);
        }
        std::vector<int> seen;
        reader.onLate = [&] { seen.push_back(in.selectWeaponPress); };
        world.stepFrames(2);
        // The number lasts for one frame, then the field goes back to kNoWeaponKey. With no button
        // both frames hold that value.
        EXPECT_EQ(seen, (std::vector<int>{c.expected, InputControl::kNoWeaponKey})) << c.expected;
        world.stepFrames(1);
    }
}

// Each direction button counts as a full 1 on its axis, added to the stick before the clamp to
// -1..1. Stick 0.5 with Right is 1.5, clamped to 1; 0.5 with Left is -0.5; -0.3 with Forward is
// 0.7. Forward and Back cancel out.
TEST_F(InputControlTest, MoveAddsTheDirectionButtonsToTheStickAndClamps) {
    struct Case {
        float stickX, stickY;
        std::vector<const char*> buttons;
        float moveX, moveY;
    };
    const Case cases[] = {
        {0.5f, 0.f, {}, 0.5f, 0.f},
        {0.5f, 0.f, {"Right"}, 1.f, 0.f},
        {0.5f, 0.f, {"Left"}, -0.5f, 0.f},
        {0.f, -0.3f, {"Forward"}, 0.f, 0.7f},
        {0.f, 0.f, {"Forward", "Back"}, 0.f, 0.f},
        {-1.f, -1.f, {"Back", "Left"}, -1.f, -1.f},
    };
    for (const Case& c : cases) {
        input.setAxis("Joystick Move X", c.stickX, 0.02);
        input.setAxis("Joystick Move Y", c.stickY, 0.02);
        for (const char* b : c.buttons) {
            input.hold(b, 0.02);
        }
        world.frame();
        EXPECT_FLOAT_EQ(in.moveX, c.moveX);
        EXPECT_FLOAT_EQ(in.moveY, c.moveY);
        world.stepFrames(2);
        // Compared exactly: movement stops with the input and no smoothed remainder is left.
        EXPECT_EQ(in.moveX, 0.f);
        EXPECT_EQ(in.moveY, 0.f);
    }
}

// The limit lies between 0.9, which does not sprint, and 0.95, which does. The Forward button
// brings moveY to 1 as well but must not sprint, so the decision has to rest on the stick alone
// and not on the sum. Pulling fully back does not count either.
TEST_F(InputControlTest, OnlyTheStickPushedToItsEdgeAsksToSprint) {
    struct Case {
        float stickY;
        const char* button;
        bool sprint;
    };
    const Case cases[] = {
        {1.f, nullptr, true},    {0.95f, nullptr, true}, {0.9f, nullptr, false},
        {0.f, "Forward", false}, {-1.f, nullptr, false},
    };
    for (const Case& c : cases) {
        input.setAxis("Joystick Move Y", c.stickY, 0.02);
        if (c.button) {
            input.hold(c.button, 0.02);
        }
        world.frame();
        EXPECT_EQ(in.sprintHold, c.sprint) << c.stickY;
        world.stepFrames(2);
    }
}

TEST_F(InputControlTest, LookSumsThePadAndTheStick) {
    input.setAxis("Mouse X", 0.25f, 0.02);
    input.setAxis("Joystick Look X", 0.5f, 0.02);
    input.setAxis("Mouse Y", -0.75f, 0.02);
    input.setAxis("Joystick Look Y", -0.75f, 0.02);
    input.setAxis("Mouse Scroll Wheel", 0.5f, 0.02);
    world.frame();
    EXPECT_FLOAT_EQ(in.lookX, 0.75f);
    EXPECT_FLOAT_EQ(in.lookY, -1.f);
    EXPECT_FLOAT_EQ(in.mouseWheel, 0.5f);
}

// The axis stays at 1 for three frames, yet the press may show only in the first. The down edge
// therefore comes from comparing with the frame before, not from the value itself.
TEST_F(InputControlTest, TriggerAndDpadCountAsButtonsWithTheirOwnDownFrame) {
    input.setAxis("Xbox R Trigger", 1.f, 0.05);
    input.setAxis("Xbox Dpad Y", 1.f, 0.05);
    std::string fire, hold, dpad;
    reader.onLate = [&] {
        fire += in.firePress ? 'x' : '.';
        hold += in.fireHold ? 'x' : '.';
        dpad += in.xboxDpadUpPress ? 'x' : '.';
    };
    world.stepFrames(5);
    EXPECT_EQ(fire, "x....");
    EXPECT_EQ(hold, "xxx..");
    EXPECT_EQ(dpad, "x....");
}

// A component that runs before the controller in the frame asks for the input first; the controller's own
// step must not read the same frame again and lose the trigger's down edge.
TEST_F(InputControlTest, AnEarlyPollAndTheControllersOwnStepSeeTheSameFrame) {
    // Needs its own world, because the fixture's controller already exists and the polling
    // component has to be created ahead of it.
    eng::World w;
    auto& early = w.createObject("Weapon").addComponent<Reader>();
    auto& ctl = w.createObject("FPS Player").addComponent<InputControl>();
    auto& late = w.createObject("Reader").addComponent<Reader>();
    std::string seen;
    // Reads the trigger in the update phase, before the controller's own step. If that step read
    // it again, the trigger would already count as down and the first x would be lost.
    early.onUpdate = [&] { ctl.poll(); };
    late.onLate = [&] { seen += ctl.firePress ? 'x' : '.'; };
    w.system<eng::Input>().setAxis("Xbox R Trigger", 1.f, 0.05);
    w.stepFrames(3);
    EXPECT_EQ(seen, "x..");
}

// The input lasts a full second, so it is still down when the controller is disabled. The fields
// must be cleared by setEnabled itself, before another frame runs, or code reading them would go
// on firing and walking.
TEST_F(InputControlTest, ADisabledControllerLeavesNothingHeld) {
    input.hold("Fire", 1.0);
    input.setAxis("Joystick Move Y", 1.f, 1.0);
    world.frame();
    ASSERT_TRUE(in.fireHold);
    in.setEnabled(false);
    EXPECT_FALSE(in.fireHold);
    EXPECT_EQ(in.moveY, 0.f);
    EXPECT_FALSE(in.sprintHold);
    world.frame();
    EXPECT_FALSE(in.fireHold) << "a disabled controller does not poll";
}

} // namespace
