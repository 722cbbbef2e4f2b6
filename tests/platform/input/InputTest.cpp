/*
 * Checks when fed input becomes visible to components and for how long. Input is fed between
 * frames, takes effect at the start of the next one, and is then the same for the fixed steps and
 * the update of that frame. Small watcher components record what they see, so a whole run can be
 * compared with a short string such as 'DHHU.'. Tests at the default step count in frames of 1/60
 * s, so 0.05 s means three frames.
 */
#include "platform/input/Input.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using testing_support::WorldTest;

namespace {

// Writes one letter per frame for a button, as a component sees it during the frame:
// D down this frame, H held, U up this frame, . up.
class ButtonWatch : public eng::Component {
    ENG_CLASS(ButtonWatch, eng::Component)
    std::string button;
    // Grows by one letter per update while a button name is set.
    std::string trace;
    std::string axis;
    // Grows by one value per update while an axis name is set.
    std::vector<float> axisTrace;

    void update() override {
        const eng::Input& in = world().system<eng::Input>();
        if (!button.empty()) {
            trace += letter(in.getButton(button), in.getButtonDown(button), in.getButtonUp(button));
        }
        if (!axis.empty()) {
            axisTrace.push_back(in.getAxis(axis));
        }
    }
    // An exclamation mark stands for a contradiction: down without held, or up while still held.
    // No expected trace contains one, so such a state always fails the comparison. It is static so
    // that the pointer test can use it without a component.
    static char letter(bool held, bool down, bool up) {
        if (down) {
            return held ? 'D' : '!';
        }
        if (up) {
            return held ? '!' : 'U';
        }
        return held ? 'H' : '.';
    }
};

// The frames in which the fixed steps and the every-frame step saw "Fire" go down.
class FixedWatch : public eng::Component {
    ENG_CLASS(FixedWatch, eng::Component)
    std::vector<std::uint64_t> fixedDowns;
    std::vector<std::uint64_t> updateDowns;
    void fixedUpdate() override { note(fixedDowns); }
    void update() override { note(updateDowns); }
    // Fixed steps may call this several times in a frame, so one frame number can appear more than
    // once in the list.
    void note(std::vector<std::uint64_t>& into) {
        if (world().system<eng::Input>().getButtonDown("Fire")) {
            into.push_back(world().time().frameCount());
        }
    }
};

class InputEdges : public WorldTest {
protected:
    eng::Input& input = world.system<eng::Input>();

    // An empty name switches that half of the watcher off. The reference stays usable because the
    // object belongs to the world.
    ButtonWatch& watch(std::string button, std::string axis = {}) {
        auto& w = world.createObject("Watch").addComponent<ButtonWatch>();
        w.button = std::move(button);
        w.axis = std::move(axis);
        return w;
    }
    // Reads the pointer after each frame has run, which works because its edges stay set until the
    // next frame replaces them.
    std::string pointerFrames(int frames) {
        std::string out;
        for (int i = 0; i < frames; ++i) {
            world.frame();
            out += ButtonWatch::letter(input.getPointerButton(), input.getPointerButtonDown(),
                                       input.getPointerButtonUp());
        }
        return out;
    }
};

TEST_F(InputEdges, PressFedBeforeAFrameIsDownForExactlyThatFrameAndUpTheNext) {
    ButtonWatch& w = watch("Fire");
    world.stepFrames(2);
    input.press("Fire");
    EXPECT_FALSE(input.getButton("Fire")) << "a feed waits for the next frame";
    world.stepFrames(4);
    // Two idle frames, then the press: down in frame 3, up in frame 4, idle after that.
    EXPECT_EQ(w.trace, "..DU..");
}

TEST_F(InputEdges, EachPressIsItsOwnDownEdgeWithAnUpFrameBetween) {
    ButtonWatch& w = watch("Fire");
    input.press("Fire");
    input.press("Fire");
    world.stepFrames(2);
    input.press("Fire"); // fed while held: waits for an up frame
    // The second press is still queued at this point. It plays as DU in frames 3 and 4, and the
    // third follows in frames 5 and 6, so no press is merged with another or lost.
    world.stepFrames(5);
    EXPECT_EQ(w.trace, "DUDUDU.");
}

TEST_F(InputEdges, HoldKeepsTheButtonDownForItsSecondsOfRealTime) {
    struct Case {
        double seconds;
        float timeScale;
        std::string trace;
    };
    const Case cases[] = {
        {0.1, 1.f, "DHHHHHU."}, // 6 frames of 1/60 s
        {0.1, 0.f, "DHHHHHU."}, // real time: a paused game still sees the hold end
        {0.01, 1.f, "DU.."},    // shorter than a frame: still one frame
        {0.05, 1.f, "DHHU.."},  // 3 frames
    };
    for (const Case& c : cases) {
        // A fresh world for each case keeps holds and the time scale of one from reaching the
        // next.
        eng::World w;
        w.time().setTimeScale(c.timeScale);
        auto& watcher = w.createObject("Watch").addComponent<ButtonWatch>();
        watcher.button = "Jump";
        w.system<eng::Input>().hold("Jump", c.seconds);
        // Runs one frame per expected letter, so the two strings have the same length.
        w.stepFrames(static_cast<int>(c.trace.size()));
        EXPECT_EQ(watcher.trace, c.trace) << c.seconds << " s at time scale " << c.timeScale;
    }
}

TEST_F(InputEdges, AHoldStartedLaterInTheRunCountsFromItsOwnFeed) {
    ButtonWatch& w = watch("Crouch");
    // A second passes before the feed. If the hold were measured from the start of the run, its
    // 0.05 s would already be over.
    world.step(1.0);
    w.trace.clear();
    input.hold("Crouch", 0.05);
    input.hold("Crouch", 0.02); // a shorter hold does not cut the running one
    world.stepFrames(5);
    EXPECT_EQ(w.trace, "DHHU.");
}

// The press is fed after one frame of a three-frame hold. It neither shortens the hold nor
// vanishes: the button goes up in frame 4, then down again for frame 5 alone.
TEST_F(InputEdges, APressDuringAHoldWaitsUntilTheHoldHasEnded) {
    ButtonWatch& w = watch("Fire");
    input.hold("Fire", 0.05);
    world.stepFrames(1);
    input.press("Fire");
    world.stepFrames(6);
    EXPECT_EQ(w.trace, "DHHUDU.");
}

TEST_F(InputEdges, AxisHasItsValueForItsSecondsThenReadsZero) {
    ButtonWatch& w = watch({}, "Joystick Move X");
    input.setAxis("Joystick Move X", 0.75f, 0.05);
    world.stepFrames(5);
    // As with a button hold, 0.05 s covers three frames. The value then drops straight to zero,
    // with no fading.
    EXPECT_EQ(w.axisTrace, (std::vector<float>{0.75f, 0.75f, 0.75f, 0.f, 0.f}));
}

TEST_F(InputEdges, AxisValuesAreClampedAndANewValueReplacesTheOld) {
    input.setAxis("Mouse X", 3.f, 1.0);
    input.setAxis("Mouse Y", -2.5f, 1.0);
    world.frame();
    EXPECT_EQ(input.getAxis("Mouse X"), 1.f);
    EXPECT_EQ(input.getAxis("Mouse Y"), -1.f);
    input.setAxis("Mouse X", -0.25f);
    EXPECT_EQ(input.getAxis("Mouse X"), 1.f) << "the new value waits for the next frame";
    // Runs well past the one second given to the old value, to show that its end does not cut off
    // the value that replaced it.
    world.step(5.0);
    EXPECT_EQ(input.getAxis("Mouse X"), -0.25f) << "no seconds: kept until replaced";
}

TEST_F(InputEdges, UnknownNamesReadUpAndZeroWithoutLogging) {
    input.press("Fire");
    world.frame();
    EXPECT_FALSE(input.getButton("Reload"));
    EXPECT_FALSE(input.getButtonDown("fire")) << "button names keep their case";
    EXPECT_FALSE(input.getButtonUp("Nothing"));
    EXPECT_EQ(input.getAxis("Xbox R Trigger"), 0.f);
    EXPECT_FALSE(input.getKeyDown("Q"));
    // Asking for a name that was never fed is normal for a game, so it must not fill the log.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(InputEdges, KeyIsDownForOneFrameWhateverTheCaseOfItsName) {
    input.key("K");
    EXPECT_FALSE(input.getKeyDown("K"));
    world.frame();
    EXPECT_TRUE(input.getKeyDown("K"));
    // Key names ignore case, unlike button names.
    EXPECT_TRUE(input.getKeyDown("k"));
    EXPECT_FALSE(input.getKeyDown("J"));
    world.frame();
    EXPECT_FALSE(input.getKeyDown("K"));
}

TEST_F(InputEdges, PointerButtonHasTheSameEdgesAsNamedButtons) {
    input.pressPointer();
    EXPECT_EQ(pointerFrames(3), "DU.");
    // The second run starts from a released pointer, so its trace again begins with a down edge.
    input.holdPointer(0.05);
    EXPECT_EQ(pointerFrames(5), "DHHU.");
}

TEST_F(InputEdges, PointerPositionAndScrollTakeEffectAtTheNextFrameAndScrollIsPerFrame) {
    input.setPointerPosition({120.f, 40.f});
    input.scroll({0.f, 1.f});
    // Scrolls fed before the same frame add up, 1 + 0.5 = 1.5, where a second position would
    // replace the first.
    input.scroll({0.f, 0.5f});
    EXPECT_EQ(input.pointerPosition(), glm::vec2(0.f));
    world.frame();
    EXPECT_EQ(input.pointerPosition(), glm::vec2(120.f, 40.f));
    EXPECT_EQ(input.scrollDelta(), glm::vec2(0.f, 1.5f));
    world.frame();
    EXPECT_EQ(input.pointerPosition(), glm::vec2(120.f, 40.f)) << "the pointer stays where it was";
    EXPECT_EQ(input.scrollDelta(), glm::vec2(0.f));
}

TEST_F(InputEdges, EdgesAreReadyBeforeTheFixedSteps) {
    // A fixed-step callback of the frame that sees a press must see it as down too.
    auto& f = world.createObject("F").addComponent<FixedWatch>();
    // A frame of 1/60 s holds at least three steps of 0.005 s.
    world.time().setFixedDeltaTime(0.005f); // several fixed steps every frame
    world.stepFrames(1);
    input.press("Fire");
    world.stepFrames(3);
    // Asserted before the loop, which reads element 0. The next check matters too: with no fixed
    // steps recorded the loop would pass without testing anything.
    ASSERT_EQ(f.updateDowns.size(), 1u);
    ASSERT_FALSE(f.fixedDowns.empty());
    for (std::uint64_t frame : f.fixedDowns) {
        EXPECT_EQ(frame, f.updateDowns[0]);
    }
}

} // namespace
