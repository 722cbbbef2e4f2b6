#pragma once

#include "flow/PrefKeys.h"
#include "hideseek/GameplayTimerController.h"
#include "hideseek/QuellarySingleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace hideseek_test {

// Counts the expiry listener calls the scene wires.
class ExpiryProbe : public eng::Component {
    ENG_CLASS(ExpiryProbe, eng::Component)

    int lost = 0;
    void Lost() { ++lost; }
    static void bindMethods(eng::MethodTable<ExpiryProbe>& t) { t.bind("Lost", &ExpiryProbe::Lost); }
};

// Another component that wants time running: sets the time scale to 1 in every frame step.
class TimeResumer : public eng::Component {
    ENG_CLASS(TimeResumer, eng::Component)

    void update() override { world().time().setTimeScale(1.f); }
};

// A hide-mode round built in code: the timer (created first, so it hides the controls before the round
// control starts play), the round control, the panels, the clock label with its tick target and the three
// audio sources. Everything is built inactive so a test can change fields before the created step.
class RoundTest : public testing_support::WorldTest {
protected:
    eng::KeyValueStore& store() { return world.store(); }
    eng::AudioSystem& audio() { return world.system<eng::AudioSystem>(); }
    std::size_t plays(const std::string& clip) { return audio().countOf(clip); }
    float timeScale() const { return world.time().timeScale(); }

    void build() {
        eng::GameObject& timerObj = world.createObject("Round Timer");
        timerObj.setActive(false);
        timerHolder = &timerObj;
        timer = &timerObj.addComponent<GameplayTimerController>();

        eng::GameObject& roundObj = world.createObject("Round Control");
        roundObj.setActive(false);
        roundHolder = &roundObj;
        round = &roundObj.addComponent<QuellarySingleton>();

        eng::GameObject& hud = world.createObject("HUD");
        indicator = &world.createObject("Indicator Canvas", &hud).addComponent<eng::Canvas>();
        indicator->setEnabled(false);
        choice = &world.createObject("Choice Panel", &hud);
        killAll = &world.createObject("Kill All Monster Panel", &hud);
        joystick = &world.createObject("Joystick", &hud);
        lookPad = &world.createObject("Look Pad", &hud);
        eng::GameObject& clock = world.createObject("Timer Text", &hud);
        label = &clock.addComponent<eng::Text>();
        tickRect = &clock.addComponent<eng::RectTransform>();

        tickSource = &source("Tick Audio");
        uiSource = &source("UI Audio");
        doorSource = &source("Door Audio");

        timer->quellarySingleton = round;
        timer->joystickPanel = joystick;
        timer->lookPadPanel = lookPad;
        timer->timerText = label;
        timer->tickTarget = tickRect;
        timer->tickAudioSource = tickSource;
        timer->tickClip = tick;
        timer->lastcountDownClip = lastSeconds;
        timer->roundStartClip = roundStart;

        round->gameplayTimerController = timer;
        round->indicatorCanvas = indicator;
        round->choicePanel = choice;
        round->killAllMonsterPanel = killAll;
        round->uiAudioSource = uiSource;
        round->doorAudioSource = doorSource;
        round->winAudioClip = win;
        round->doorOpenClip = door;
        round->keyPickupClip = key;
    }

    // Created steps now, before-first-frame steps in the next frame.
    void activate() {
        timerHolder->setActive(true);
        roundHolder->setActive(true);
    }

    // Built, created and through its first frame.
    void startRound(PlayerRole role = PlayerRole::Human) {
        store().setInt(keys::PrefRole, static_cast<int>(role));
        build();
        activate();
        world.frame();
    }

    // A round of `roundSeconds` in `role`, started and through its countdown.
    void playToRound(PlayerRole role, float roundSeconds) {
        store().setInt(keys::PrefRole, static_cast<int>(role));
        build();
        timer->roundDurationSeconds = roundSeconds;
        activate();
        world.frame();
        finishCountdown();
    }

    // From the first frame on, the countdown's end: its length plus a frame of slack.
    void finishCountdown() { world.step(static_cast<double>(timer->initialCountdownSeconds) + 0.05); }

    ExpiryProbe& wireExpiry() {
        ExpiryProbe& probe = world.createObject("Lost Round").addComponent<ExpiryProbe>();
        timer->OnTimerExpired.bind(probe, "Lost");
        return probe;
    }

    eng::AudioSource& source(const std::string& objName) {
        eng::GameObject& obj = world.createObject(objName);
        obj.setActive(false);
        eng::AudioSource& s = obj.addComponent<eng::AudioSource>();
        s.setPlayOnAwake(false);
        obj.setActive(true);
        return s;
    }

    eng::AudioClip tick{"tick", 0.1f};
    eng::AudioClip lastSeconds{"last seconds", 2.f};
    eng::AudioClip roundStart{"round start", 1.f};
    eng::AudioClip win{"win", 1.f};
    eng::AudioClip door{"door", 1.f};
    eng::AudioClip key{"key", 1.f};

    eng::Ref<eng::GameObject> timerHolder;
    eng::Ref<eng::GameObject> roundHolder;
    eng::Ref<GameplayTimerController> timer;
    eng::Ref<QuellarySingleton> round;
    eng::Ref<eng::Canvas> indicator;
    eng::Ref<eng::GameObject> choice;
    eng::Ref<eng::GameObject> killAll;
    eng::Ref<eng::GameObject> joystick;
    eng::Ref<eng::GameObject> lookPad;
    eng::Ref<eng::Text> label;
    eng::Ref<eng::RectTransform> tickRect;
    eng::Ref<eng::AudioSource> tickSource;
    eng::Ref<eng::AudioSource> uiSource;
    eng::Ref<eng::AudioSource> doorSource;
};

} // namespace hideseek_test
