/*
 * Tests the animator against a small controller built in code. Setters and play() place requests
 * on it; stepping the world then advances the current state, takes transitions whose conditions
 * hold and calls events by name on the EventSink of the same object. The fixture makes the object,
 * the sink and the animator, so a test starts in Idle with no parameter set. State times are
 * normalised: 1 is one full length of the state, so seconds have to be divided by that length.
 */
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing_support::Journal;
using testing_support::WorldTest;

namespace {

// Receives animation events and journals its frame steps, to see where in the frame events land.
class EventSink : public eng::Component {
    ENG_CLASS(EventSink, eng::Component)

public:
    Journal* j = nullptr;
    bool journalFrames = false;
    int halfway = 0;
    int loops = 0;
    int lastStage = 0;

    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void OnFireHalf() {
        ++halfway;
        j->push_back("event.OnFireHalf");
    }
    void OnLoop() { ++loops; }
    void Stage(int s) { lastStage = s; }

    // Events find their method by these names, so they must match the ones given to addEvent.
    static void bindMethods(eng::MethodTable<EventSink>& t) {
        t.bind("OnFireHalf", &EventSink::OnFireHalf);
        t.bind("OnLoop", &EventSink::OnLoop);
        t.bind("Stage", &EventSink::Stage);
    }

private:
    void note(const char* step) {
        if (journalFrames) {
            j->push_back(step);
        }
    }
};

// A gun-like controller: idle loops; "Fire" plays a half-second shot that returns to idle at its end; a walk
// bool; an int that sends any state to "Death"; and an upper-body layer that starts with no weight.
eng::AnimatorControllerPtr gunController() {
    auto c = std::make_shared<eng::AnimatorController>("Gun");
    c->addBool("IsWalking").addTrigger("Fire").addInt("AnimState").addFloat("Speed");
    c->addState("Idle", 1.f, true);
    c->addState("Fire", 0.5f);
    c->addState("Walk", 1.f, true);
    c->addState("Death", 2.f);
    // Idle is the one state with a way into Fire, so a trigger set in Walk has to wait for the
    // return to Idle.
    c->addTransition("Idle", "Fire").whenTrigger("Fire");
    c->addTransition("Fire", "Idle").afterExitTime(1.f);
    c->addTransition("Idle", "Walk").whenBool("IsWalking", true);
    c->addTransition("Walk", "Idle").whenBool("IsWalking", false);
    c->addAnyStateTransition("Death").when("AnimState", eng::ConditionMode::Equals, 100.f);
    // Half of the 0.5 s shot, so the call comes 0.25 s after the state starts.
    c->addEvent("Fire", 0.5f, "OnFireHalf");
    c->addEvent("Idle", 0.5f, "OnLoop");
    c->addEvent("Walk", 0.25f, "Stage", 3);
    // States added from here on belong to the new layer, which is why Strike is not found on layer
    // 0.
    c->addLayer("Body Top Layer", 0.f);
    c->addState("Empty", 1.f, true);
    c->addState("Strike", 1.f);
    return c;
}

class AnimatorTest : public WorldTest {
protected:
    AnimatorTest() : obj(world.createObject("Soldier")) {
        sink = &obj.addComponent<EventSink>();
        // Needed before the first shot: OnFireHalf writes through this pointer without checking
        // it.
        sink->j = &j;
        anim = &obj.addComponent<eng::Animator>();
        anim->setController(gunController());
    }

    std::size_t warnings() const { return log.countLevel(eng::LogLevel::Warning); }

    eng::GameObject& obj;
    EventSink* sink = nullptr;
    eng::Animator* anim = nullptr;
};

// Setters and getters share one warning for a name: eleven calls on "Nope" log one. An unknown
// parameter reads as false or 0.
TEST_F(AnimatorTest, MissingOrMistypedParametersAreNoOpsWithOneWarningPerName) {
    for (int i = 0; i < 3; ++i) {
        anim->setBool("Nope", true);
        anim->setTrigger("Nope");
        anim->setFloat("Nope", 2.f);
    }
    EXPECT_FALSE(anim->getBool("Nope"));
    EXPECT_EQ(anim->getFloat("Nope"), 0.f);
    EXPECT_EQ(warnings(), 1u);

    // "Fire" is a trigger: as a bool it is another name's worth of warning, once, and changes nothing.
    anim->setBool("Fire", true);
    anim->setBool("Fire", true);
    world.stepFrames(3);
    EXPECT_EQ(warnings(), 2u);
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnAnimatorWithoutControllerTakesCallsQuietlyAfterOneWarning) {
    auto& bare = world.createObject("Bare").addComponent<eng::Animator>();
    bare.setTrigger("Attack");
    bare.setTrigger("Attack");
    bare.play("Run");
    world.stepFrames(2);
    EXPECT_EQ(bare.currentStateName(), "");
    EXPECT_FALSE(bare.isInitialized());
    EXPECT_EQ(warnings(), 2u); // the parameter and the state, once each
}

TEST_F(AnimatorTest, ATriggerIsConsumedOnceByTheTransitionThatUsesIt) {
    anim->setTrigger("Fire");
    anim->setTrigger("Fire");
    world.frame();
    EXPECT_EQ(anim->currentStateName(), "Fire");
    world.step(0.6); // the shot plays out and returns to idle
    EXPECT_EQ(anim->currentStateName(), "Idle");
    // A queued second shot could start and end within this second, so the state name alone would
    // miss it; the halfway count of 1 rules it out.
    world.step(1.0);
    EXPECT_EQ(anim->currentStateName(), "Idle") << "the second set did not queue a second shot";
    EXPECT_EQ(sink->halfway, 1);
}

TEST_F(AnimatorTest, ATriggerNoTransitionUsesStaysSetUntilUsedOrReset) {
    struct Case {
        bool reset;
        const char* after;
    };
    for (const Case c : {Case{false, "Fire"}, Case{true, "Idle"}}) {
        // Puts the animator back in its starting state, as the first case ends in Fire.
        anim->rebind();
        anim->setBool("IsWalking", true);
        world.frame();
        ASSERT_EQ(anim->currentStateName(), "Walk");
        anim->setTrigger("Fire"); // walking has no way to fire
        world.stepFrames(5);
        EXPECT_EQ(anim->currentStateName(), "Walk");
        if (c.reset) {
            anim->resetTrigger("Fire");
        }
        anim->setBool("IsWalking", false);
        world.stepFrames(2); // back to idle, then the kept trigger (if any) fires
        EXPECT_EQ(anim->currentStateName(), c.after) << "reset " << c.reset;
    }
}

// step() takes real seconds, so at scale 0.5 the 0.5 s become 0.25 of the 1 s loop, and at speed
// 1.5 they become 0.75. With UnscaledTime the world's time scale is left out, and a scale of 0
// still gives 0.5.
TEST_F(AnimatorTest, NormalisedTimeFollowsScaledTimeTimesSpeed) {
    struct Case {
        float timeScale;
        float speed;
        eng::Animator::UpdateMode mode;
        float expected; // after 0.5 s of real time in the 1 s idle loop
    };
    const Case cases[] = {
        {1.f, 1.f, eng::Animator::UpdateMode::Normal, 0.5f},
        {0.5f, 1.f, eng::Animator::UpdateMode::Normal, 0.25f},
        {1.f, 1.5f, eng::Animator::UpdateMode::Normal, 0.75f},
        {0.f, 1.f, eng::Animator::UpdateMode::Normal, 0.f},
        {0.f, 1.f, eng::Animator::UpdateMode::UnscaledTime, 0.5f},
        {1.f, 0.f, eng::Animator::UpdateMode::Normal, 0.f},
    };
    for (const Case& c : cases) {
        // Giving a time of 0 restarts the loop, so no case carries over the last one's progress.
        anim->play("Idle", 0, 0.f);
        anim->speed = c.speed;
        anim->updateMode = c.mode;
        world.time().setTimeScale(c.timeScale);
        world.step(0.5);
        EXPECT_NEAR(anim->normalizedTime(), c.expected, 1e-3) << c.timeScale << " x " << c.speed;
    }
}

TEST_F(AnimatorTest, NormalisedTimeCountsLoopsAndPassesOneOnAStateThatDoesNotLoop) {
    // Passes the event at 0.5, 1.5 and 2.5 loops, hence three calls. The time keeps its whole
    // loops and is not wrapped to 0.6.
    world.step(2.6);
    EXPECT_NEAR(anim->normalizedTime(), 2.6f, 1e-3);
    EXPECT_EQ(sink->loops, 3) << "the idle event at 0.5 fires once per loop";

    anim->play("Death");
    world.step(3.0); // 1.5 of a 2 s state that does not loop
    EXPECT_EQ(anim->currentStateName(), "Death");
    EXPECT_NEAR(anim->normalizedTime(), 1.5f, 1e-3);
}

TEST_F(AnimatorTest, PlayByNameKeepsOrRestartsTheStateAndSearchesLayers) {
    // Without the bool, Walk's own transition would send it back to Idle on the next frame.
    anim->setBool("IsWalking", true);
    anim->play("Walk");
    world.step(0.5);
    anim->play("Walk"); // already playing: keeps its time
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-3);
    anim->play("Walk", 0, 0.25f);
    EXPECT_NEAR(anim->normalizedTime(), 0.25f, 1e-6);

    // With no layer given, the layers are searched by name; the base layer is left as it was.
    anim->play("Strike"); // only the upper layer has it
    EXPECT_EQ(anim->currentStateName(1), "Strike");
    EXPECT_EQ(anim->currentStateName(0), "Walk");

    anim->play("Dance");
    anim->play("Dance");
    EXPECT_EQ(anim->currentStateName(0), "Walk");
    EXPECT_EQ(warnings(), 1u);
}

TEST_F(AnimatorTest, LayersAreFoundByNameAndTheirWeightsClamp) {
    EXPECT_EQ(anim->layerCount(), 2);
    EXPECT_EQ(anim->getLayerIndex("Body Top Layer"), 1);
    EXPECT_EQ(anim->getLayerIndex("Attack hand"), -1);
    EXPECT_EQ(anim->getLayerWeight(1), 0.f);
    anim->setLayerWeight(1, 1.5f);
    EXPECT_EQ(anim->getLayerWeight(1), 1.f);
    anim->setLayerWeight(1, 0.f);
    EXPECT_EQ(anim->getLayerWeight(1), 0.f);

    // There are two layers, so index 4 is out of range: setting it logs an error, and reading it
    // gives 0.
    anim->setLayerWeight(4, 1.f);
    EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 1u);
    EXPECT_EQ(anim->getLayerWeight(4), 0.f);
}

TEST_F(AnimatorTest, EventsCallTheirMethodByNameOnTheObjectAtTheirTime) {
    anim->setTrigger("Fire");
    world.frame();
    world.step(0.2); // 0.4 of the half-second shot
    EXPECT_EQ(sink->halfway, 0);
    world.step(0.1);
    EXPECT_EQ(sink->halfway, 1);

    anim->setBool("IsWalking", true);
    anim->play("Walk", 0, 0.f);
    world.step(0.3);
    EXPECT_EQ(sink->lastStage, 3) << "the event's argument reaches the method";
}

TEST_F(AnimatorTest, EventsAndTriggersAreHandledAfterTheEveryFramePassAndBeforeLateUpdate) {
    // 0.49 of the 0.5 s shot is 0.005 s before the event, so one frame is enough to cross it.
    anim->play("Fire", 0, 0.49f);
    sink->journalFrames = true;
    world.frame();
    EXPECT_THAT(j, ElementsAre("update", "event.OnFireHalf", "late"));
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsAndReturnsToItsDefaultsWhenEnabledAgain) {
    anim->setBool("IsWalking", true);
    world.step(0.5);
    ASSERT_EQ(anim->currentStateName(), "Walk");

    // Disabling resets state and parameters at once, not on the next enable. That is why a trigger
    // set while disabled survives and fires in the first frame afterwards.
    anim->setEnabled(false);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_FALSE(anim->getBool("IsWalking"));
    anim->setTrigger("Fire");
    world.step(0.5);
    EXPECT_EQ(anim->currentStateName(), "Idle") << "nothing moves while disabled";
    EXPECT_EQ(anim->normalizedTime(), 0.f);

    anim->setEnabled(true);
    world.frame();
    EXPECT_EQ(anim->currentStateName(), "Fire") << "the trigger set meanwhile is still there";
}

TEST_F(AnimatorTest, KeepingStateOnDisableKeepsStateAndParameters) {
    anim->keepStateOnDisable = true;
    anim->setBool("IsWalking", true);
    world.frame();
    // Switching the object off disables the animator as well; with keepStateOnDisable on, the
    // reset is skipped.
    obj.setActive(false);
    obj.setActive(true);
    EXPECT_EQ(anim->currentStateName(), "Walk");
    EXPECT_TRUE(anim->getBool("IsWalking"));
}

// The fade length is a share of the current state: 0.25 of the 1 s Idle is 0.25 s, so it is still
// running at 0.2 s and over at 0.3. Death plays from the fade's start, and 0.3 s of its 2 s gives
// 0.15.
TEST_F(AnimatorTest, CrossFadeRunsATransitionThatEndsInTheTargetState) {
    EXPECT_TRUE(anim->hasState(0, "Base Layer.Walk"));
    EXPECT_TRUE(anim->hasState(0, "Walk"));
    EXPECT_FALSE(anim->hasState(0, "Strike"));
    EXPECT_FALSE(anim->hasState(7, "Walk"));

    // A quarter of the 1 s idle state, into the 2 s death state.
    anim->crossFade("Death", 0.25f, 0, 0.f);
    EXPECT_TRUE(anim->isInTransition(0));
    EXPECT_TRUE(anim->currentStateInfo(0).isName("Idle"));
    EXPECT_TRUE(anim->nextStateInfo(0).isName("Base Layer.Death"));
    world.step(0.2);
    EXPECT_TRUE(anim->isInTransition(0));
    world.step(0.1);
    EXPECT_FALSE(anim->isInTransition(0));
    EXPECT_EQ(anim->currentStateName(), "Death");
    EXPECT_NEAR(anim->normalizedTime(), 0.15f, 0.01f) << "the target played during the fade";
}

TEST_F(AnimatorTest, AnIntConditionSendsAnyStateToItsTargetOnce) {
    anim->setBool("IsWalking", true);
    world.frame();
    anim->setInteger("AnimState", 100);
    world.frame();
    EXPECT_EQ(anim->currentStateName(), "Death");
    // AnimState is still 100, so the condition still holds. Re-entering Death each frame would pin
    // its time near 0; 0.5 s of its 2 s gives 0.25.
    world.step(0.5);
    EXPECT_NEAR(anim->normalizedTime(), 0.25f, 0.01f) << "no re-entry into the state it is in";
}

// Both animators hold the same controller object, but parameters and current state are their own:
// clearing the bool on the copy leaves the original walking.
TEST_F(AnimatorTest, ACopiedAnimatorSharesTheControllerButNotTheState) {
    anim->setBool("IsWalking", true);
    world.frame();
    eng::GameObject& copy = world.clone(obj);
    auto* other = copy.getComponent<eng::Animator>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->controller(), anim->controller());
    other->setBool("IsWalking", false);
    world.frame();
    EXPECT_EQ(other->currentStateName(), "Idle");
    EXPECT_EQ(anim->currentStateName(), "Walk");
}

} // namespace
