// The small scene utilities: delayed hide and show, the animator switches, the time freeze and global mute
// while shown, and the frame-time overlay's label.
#include "flow/AnimOff.h"
#include "flow/AnimatorOff.h"
#include "flow/AutoDisableObject.h"
#include "flow/FPSDisplay.h"
#include "flow/OnNextObject.h"
#include "flow/TimeStopAtEnable.h"
#include "flow/TurnAudioSourceOff.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/ui/Gui.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using SceneUtilities = testing_support::WorldTest;

TEST_F(SceneUtilities, TimeStopAtEnableFreezesAndThenRunsAtFullSpeed) {
    world.time().setTimeScale(0.5f);
    eng::GameObject& panel = world.createObject("Panel");
    // Hidden first, so that the freeze comes from the show below and not from adding the
    // component.
    panel.setActive(false);
    panel.addComponent<TimeStopAtEnable>();
    panel.setActive(true);
    EXPECT_EQ(world.time().timeScale(), 0.f);
    panel.setActive(false);
    EXPECT_EQ(world.time().timeScale(), 1.f) << "not back to 0.5";
}

TEST_F(SceneUtilities, TurnAudioSourceOffMutesEverythingWhileShown) {
    eng::GameObject& panel = world.createObject("Panel");
    // Added to a shown object, so the enable runs inside addComponent and the mute is in force
    // without stepping a frame.
    panel.addComponent<TurnAudioSourceOff>();
    EXPECT_EQ(eng::AudioListener::volume(world), 0.f);
    panel.setActive(false);
    EXPECT_EQ(eng::AudioListener::volume(world), 1.f);
}

TEST_F(SceneUtilities, AutoDisableObjectHidesAfterEachEnableOnGameTime) {
    eng::GameObject& obj = world.createObject("Toast");
    obj.setActive(false);
    // The delay is set while the object is hidden, so the first enable already finds it.
    obj.addComponent<AutoDisableObject>().Time = 1.f;
    obj.setActive(true);
    world.step(0.9);
    EXPECT_TRUE(obj.activeSelf());
    world.time().setTimeScale(0.f);
    // Two seconds of stepping at time scale 0 use up none of the delay: 0.1 s is still left, which
    // the 0.2 s step below covers.
    world.step(2.0);
    EXPECT_TRUE(obj.activeSelf()) << "held at time scale 0";
    world.time().setTimeScale(1.f);
    world.step(0.2);
    EXPECT_FALSE(obj.activeSelf());
    obj.setActive(true);
    world.step(1.1);
    EXPECT_FALSE(obj.activeSelf());

    // Hidden and shown again within its time (a second kill message): the new show gets the whole second.
    obj.setActive(true);
    // The first show's hide would come 0.4 s after the second show, and the second show's own
    // after 1 s. Still shown at 0.6 s means the old one was cancelled; hidden at 1.1 s means the
    // new one ran.
    world.step(0.6);
    obj.setActive(false);
    obj.setActive(true);
    world.step(0.6);
    EXPECT_TRUE(obj.activeSelf()) << "the first show's hide is dropped";
    world.step(0.5);
    EXPECT_FALSE(obj.activeSelf());
}

TEST_F(SceneUtilities, OnNextObjectShowsTheNextAndHidesItself) {
    eng::GameObject& next = world.createObject("Next");
    next.setActive(false);
    eng::GameObject& obj = world.createObject("Intro");
    // Hidden while the fields are filled in, so the show below starts the delay with the delay,
    // the target and the self-hide flag all in place.
    obj.setActive(false);
    auto& c = obj.addComponent<OnNextObject>();
    c._timeToOnNextObject = 1.f;
    c._objectToOn = &next;
    c.isDeActivateThisObject = true;
    obj.setActive(true);
    // The checks at 0.9 s and 1.1 s enclose the one-second delay; by the second, both the show and
    // the self-hide must have happened.
    world.step(0.9);
    EXPECT_FALSE(next.activeSelf());
    world.step(0.2);
    EXPECT_TRUE(next.activeSelf());
    EXPECT_FALSE(obj.activeSelf());
}

TEST_F(SceneUtilities, TheAnimatorSwitchesTurnOffTheAnimatorAndABool) {
    auto controller = std::make_shared<eng::AnimatorController>("Door");
    // The bool starts true, otherwise the check after TurnOff would pass without the call doing
    // anything.
    controller->addBool("Open", true);
    controller->addLayer("Base Layer");
    controller->addState("Idle", 1.f, true);
    eng::GameObject& obj = world.createObject("Door");
    auto& animator = obj.addComponent<eng::Animator>();
    animator.setController(controller);
    obj.addComponent<AnimOff>().animator = &animator;
    obj.getComponent<AnimOff>()->callMethod("TurnOff", std::string("Open"));
    EXPECT_FALSE(animator.getBool("Open"));
    // Added only now, so its half second runs from here: the animator is still on at 0.4 s and off
    // at 0.6 s.
    obj.addComponent<AnimatorOff>().TimeToOffAnimator = 0.5f;
    world.step(0.4);
    EXPECT_TRUE(animator.enabled());
    world.step(0.2);
    EXPECT_FALSE(animator.enabled());
}

TEST_F(SceneUtilities, FPSDisplaySizesItsLabelFromTheScreenHeight) {
    world.system<eng::Screen>().setSize(1920, 1080);
    world.createObject("FPS").addComponent<FPSDisplay>();
    world.stepFrames(2);
    // The label is looked up by a piece of its text, the end of the "(60 fps)" form, because the
    // figures before it vary.
    const eng::Gui::Label* label = world.system<eng::Gui>().findLabel("fps)");
    ASSERT_NE(label, nullptr);
    // For a height of 1080, 36 is exactly a thirtieth, while 21 is the whole number below 21.6,
    // two hundredths of it. The width is the full screen's.
    EXPECT_EQ(label->style.fontSize, 36);
    EXPECT_EQ(label->rect.height, 21.f);
    EXPECT_EQ(label->rect.width, 1920.f);
    EXPECT_EQ(label->rect.x, 0.f);
    EXPECT_EQ(label->rect.y, 0.f);
    EXPECT_EQ(label->style.alignment, eng::TextAnchor::UpperLeft);
}

TEST_F(SceneUtilities, FPSDisplaySmoothsTheUnscaledFrameTimeAndFormatsIt) {
    auto& fps = world.createObject("FPS").addComponent<FPSDisplay>();
    world.time().setTimeScale(0.f);
    world.stepFrames(1);
    // The smoothed value starts at 0 and moves a tenth of the way to the frame's time: 0 + (1/60 -
    // 0) * 0.1, about 0.00167 s.
    EXPECT_NEAR(fps.deltaTime, 0.1f / 60.f, 1e-7) << "unscaled: a frozen game still counts";
    struct Case {
        float dt;
        const char* text;
    };
    // Milliseconds keep one decimal and the rate is rounded to a whole number: 0.0333 s is 33.3
    // ms, and 1 / 0.0333 = 30.03 shows as 30.
    for (const Case& c : {Case{1.f / 60.f, "16.7 ms (60 fps)"}, Case{0.02f, "20.0 ms (50 fps)"},
                          Case{0.0333f, "33.3 ms (30 fps)"}, Case{0.004f, "4.0 ms (250 fps)"}}) {
        std::string text;
        FPSDisplay::formatText(text, c.dt);
        EXPECT_EQ(text, c.text);
    }
}

} // namespace
