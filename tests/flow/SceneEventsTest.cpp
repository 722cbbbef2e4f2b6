// The scene's event relay: life-cycle events, the two delayed events and the self-hide after each enable,
// trigger events filtered by tag, and the minimal enable/disable relay.
#include "flow/CustomEvents.h"
#include "flow/OnEnableandDisable.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts each event a relay raises, by the name it is bound under.
class EventProbe : public eng::Component {
    ENG_CLASS(EventProbe, eng::Component)

    static void bindMethods(eng::MethodTable<EventProbe>& t) {
        // These strings are the keys that the relay's events are bound by, in relay() and in the
        // minimal relay's test. A name changed here has to change there too.
        t.bind("Awake", &EventProbe::awakeSeen);
        t.bind("Enable", &EventProbe::enableSeen);
        t.bind("Disable", &EventProbe::disableSeen);
        t.bind("Start", &EventProbe::startSeen);
        t.bind("After", &EventProbe::afterSeen);
        t.bind("GetInGetOut", &EventProbe::getInGetOutSeen);
        t.bind("Enter", &EventProbe::enterSeen);
        t.bind("Stay", &EventProbe::staySeen);
        t.bind("Exit", &EventProbe::exitSeen);
        t.bind("Destroy", &EventProbe::destroySeen);
        t.bind("AnimationEnd", &EventProbe::animationEndSeen);
    }
    void awakeSeen() { ++awake; }
    void enableSeen() { ++enable; }
    void disableSeen() { ++disable; }
    void startSeen() { ++start; }
    void afterSeen() { ++after; }
    // The flag is sampled during the call because the order cannot be seen afterwards: once
    // runTo() returns, the host is already hidden whichever of the two came first.
    void getInGetOutSeen() {
        ++getInGetOut;
        hostShownAtGetInGetOut = host && host->activeSelf();
    }
    void enterSeen() { ++enter; }
    void staySeen() { ++stay; }
    void exitSeen() { ++exit; }
    void destroySeen() { ++destroyed; }
    void animationEndSeen() { ++animationEnd; }

    // Set by relay(). It stays null in the minimal relay's test, which does not bind GetInGetOut.
    eng::GameObject* host = nullptr;
    bool hostShownAtGetInGetOut = false;
    int awake = 0, enable = 0, disable = 0, start = 0, after = 0, getInGetOut = 0, enter = 0, stay = 0,
        exit = 0, destroyed = 0, animationEnd = 0;
};

class SceneEvents : public testing_support::WorldTest {
protected:
    // A hidden object with the relay wired to the probe; shown by the test.
    CustomEvents& relay(bool disableOrNot) {
        // The probe sits on an object of its own, so hiding or destroying the relay leaves its
        // counts readable.
        probe = &world.createObject("Probe").addComponent<EventProbe>();
        host = &world.createObject("Relay");
        // Hidden before the component is added, so that awake and enable wait for the test's
        // setActive(true). On a shown object they would be raised inside addComponent, before the
        // binds below, and go uncounted.
        host->setActive(false);
        auto& c = host->addComponent<CustomEvents>();
        // With true the relay hides its object five seconds after an enable; with false it stays
        // shown and both delayed events can arrive.
        c.DisableOrNot = disableOrNot;
        c.AwakeEvent.bind(*probe, "Awake");
        c.OnEnableEvent.bind(*probe, "Enable");
        c.OnDisableEvent.bind(*probe, "Disable");
        c.OnStartEvent.bind(*probe, "Start");
        c.EventAfterTime.bind(*probe, "After");
        c.EventAfterTimeGetInGetOut.bind(*probe, "GetInGetOut");
        c.OnTriggerEnterEvent.bind(*probe, "Enter");
        c.OnTriggerStayEvent.bind(*probe, "Stay");
        c.OntriggerExitEvent.bind(*probe, "Exit");
        c.OnDestroyEvent.bind(*probe, "Destroy");
        c.OnAnimationEndEvent.bind(*probe, "AnimationEnd");
        probe->host = host;
        return c;
    }
    // The target is a point on the world's clock, not a duration, and one already reached steps
    // nothing. The small tolerance keeps rounding in the summed frame times from costing an extra
    // frame. The clock must be moving, as the loop has no other way out.
    void runTo(double seconds) {
        while (world.time().time() < seconds - 1e-6) {
            world.stepFrames(1);
        }
    }

    EventProbe* probe = nullptr;
    eng::GameObject* host = nullptr;
};

TEST_F(SceneEvents, TheSelfHideComesFiveSecondsAfterEachEnableWithTheDelayedEvent) {
    relay(true);
    host->setActive(true);
    // Awake and enable are raised inside setActive itself; no frame has been stepped yet.
    EXPECT_EQ(probe->awake, 1);
    EXPECT_EQ(probe->enable, 1);
    runTo(4.95);
    EXPECT_TRUE(host->activeSelf());
    EXPECT_EQ(probe->getInGetOut, 0);
    runTo(5.05);
    EXPECT_FALSE(host->activeSelf());
    EXPECT_EQ(probe->getInGetOut, 1);
    EXPECT_TRUE(probe->hostShownAtGetInGetOut) << "raised in the same pass, before the hide";
    EXPECT_EQ(probe->disable, 1);
    EXPECT_EQ(probe->after, 0) << "the first frame's delay ends one frame later and dies with the hide";

    host->setActive(true); // again: a new pair of delays, no second created step
    EXPECT_EQ(probe->awake, 1);
    // The second enable comes at about 5.05 s, so its hide is due at about 10.05 s.
    runTo(10.2);
    EXPECT_FALSE(host->activeSelf());
    EXPECT_EQ(probe->getInGetOut, 2);
    // Start is raised once for the component's life, although the object was enabled twice.
    EXPECT_EQ(probe->start, 1);
}

TEST_F(SceneEvents, AHideThreeSecondsInCancelsBothDelayedEvents) {
    relay(true);
    host->setActive(true);
    runTo(3.0);
    host->setActive(false);
    runTo(3.5);
    host->setActive(true);
    runTo(8.0); // 5 s after the first enable, 4.5 after the second
    EXPECT_TRUE(host->activeSelf());
    EXPECT_EQ(probe->getInGetOut, 0);
    EXPECT_EQ(probe->after, 0);
    // The second enable at 3.5 s puts its hide at 8.5 s, so the checks at 8.0 and 8.6 stand on
    // either side of it.
    runTo(8.6);
    EXPECT_FALSE(host->activeSelf());
    EXPECT_EQ(probe->getInGetOut, 1);
}

TEST_F(SceneEvents, EventAfterTimeFiresOnceAfterTheFirstFrame) {
    relay(false);
    host->setActive(true);
    // Twelve seconds is more than twice the delay, so an event that repeated would be counted
    // twice.
    runTo(12.0);
    EXPECT_TRUE(host->activeSelf());
    EXPECT_EQ(probe->start, 1);
    EXPECT_EQ(probe->after, 1);
    EXPECT_EQ(probe->getInGetOut, 1);
}

TEST_F(SceneEvents, OnlyTheDetectedTagRaisesTriggerEventsAndStayComesEveryPhysicsStep) {
    relay(false);
    auto& zone = host->addComponent<eng::BoxCollider>();
    zone.size = {2.f, 2.f, 2.f};
    zone.isTrigger = true;
    host->setActive(true);

    eng::GameObject& visitor = world.createObject("Visitor");
    // Well outside the zone: the box reaches 1 from its centre and the sphere 0.3, which leaves a
    // gap of 8.7.
    visitor.transform().setPosition({0.f, 0.f, 10.f});
    visitor.setTag("Enemy");
    visitor.addComponent<eng::SphereCollider>().radius = 0.3f;
    // Kinematic, so the visitor moves only where the test puts it and does not fall out of the
    // zone.
    visitor.addComponent<eng::Rigidbody>().isKinematic = true;
    world.step(0.1);
    visitor.transform().setPosition({0.f, 0.f, 0.f});
    world.step(0.5);
    EXPECT_EQ(probe->enter + probe->stay + probe->exit, 0) << "an \"Enemy\" raises nothing";

    // Out and in again under the new tag, because an enter belongs to the start of an overlap;
    // changing the tag inside the zone would not start one.
    visitor.transform().setPosition({0.f, 0.f, 10.f});
    world.step(0.1);
    visitor.setTag("Player");
    visitor.transform().setPosition({0.f, 0.f, 0.f});
    const double before = world.time().fixedTime();
    world.step(1.0);
    // Counts the fixed steps of 0.02 s that really ran, about 50 for one second. Adding 0.5 before
    // the cast rounds, so 49.999 gives 50 and not 49. The lower bound below leaves room for the
    // entering step.
    const int steps = static_cast<int>((world.time().fixedTime() - before) / 0.02 + 0.5);
    EXPECT_EQ(probe->enter, 1);
    EXPECT_GE(probe->stay, steps - 2);
    EXPECT_LE(probe->stay, steps);
    visitor.transform().setPosition({0.f, 0.f, 10.f});
    world.step(0.1);
    EXPECT_EQ(probe->exit, 1);
}

TEST_F(SceneEvents, TheOperationsHideDestroyCopyAndFreeze) {
    auto& c = relay(false);
    // Moved off the origin so that the copy's position tells the relay's place from the place of
    // B, which was not moved.
    host->transform().setPosition({3.f, 0.f, 4.f});
    host->setActive(true);
    eng::GameObject& a = world.createObject("A");
    eng::GameObject& b = world.createObject("B");
    c.callMethod("DisableGameObject", eng::Ref<eng::GameObject>(&a));
    EXPECT_FALSE(a.activeSelf());
    c.callMethod("InstantiatGameobject", eng::Ref<eng::GameObject>(&b));
    eng::GameObject* copy = nullptr;
    for (auto& o : world.objects()) {
        // The copy is recognised by a name that begins with "B" and by not being the source; no
        // other object here has such a name.
        if (o->name().rfind("B", 0) == 0 && o.get() != &b) {
            copy = o.get();
        }
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().position(), glm::vec3(3.f, 0.f, 4.f));
    c.callMethod("DestroyGameobject", eng::Ref<eng::GameObject>(&b));
    c.callMethod("DestroyGameobject"); // nothing to destroy: a no-op
    c.callMethod("OnStoreEnable");
    EXPECT_EQ(world.time().timeScale(), 0.f);
    c.callMethod("OnStoreDisable");
    EXPECT_EQ(world.time().timeScale(), 1.f);
    // For these hooks the test asks only that the name can be called, and that no error is logged
    // by the end.
    for (const char* hook : {"ActionOnStore", "TaskCompleted", "PickGun", "BuyBoostBtn", "CallDialougeFun"}) {
        EXPECT_TRUE(c.callMethod(hook)) << hook;
    }
    EXPECT_TRUE(c.callMethod("giveCommand", std::string("x")));
    EXPECT_TRUE(c.callMethod("HudCanvasToggle", 1));
    // Taken while B still exists, since its destroy waits for the end of the frame. After the next
    // frame the reference must read as empty.
    eng::Ref<eng::GameObject> gone(&b);
    world.stepFrames(1);
    EXPECT_FALSE(gone);
    EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 0u);
}

// An animation's end event names the relay's method; the relay's own destroy raises its destroy event at
// the end of that frame, after its disable event.
TEST_F(SceneEvents, AnAnimationsEndAndTheRelaysDestroyRaiseTheirEvents) {
    auto& c = relay(false);
    host->setActive(true);
    EXPECT_TRUE(c.callMethod("AnimationEndEvent"));
    EXPECT_EQ(probe->animationEnd, 1);
    c.callMethod("DestroyMyself");
    EXPECT_EQ(probe->destroyed, 0) << "a destroy waits for the end of the frame";
    world.stepFrames(1);
    EXPECT_EQ(probe->disable, 1);
    EXPECT_EQ(probe->destroyed, 1);
    EXPECT_EQ(probe->animationEnd, 1);
}

// The relay is added to a shown object, so its first enable passes before anything is bound. The
// three switches that follow are hide, show, hide: one enable and two disables.
TEST_F(SceneEvents, TheMinimalRelayRaisesOnEachShowAndHide) {
    probe = &world.createObject("Probe").addComponent<EventProbe>();
    eng::GameObject& obj = world.createObject("Panel");
    auto& r = obj.addComponent<OnEnableandDisable>();
    r.onEnableEvent.bind(*probe, "Enable");
    r.onDisableEvent.bind(*probe, "Disable");
    obj.setActive(false);
    obj.setActive(true);
    obj.setActive(false);
    EXPECT_EQ(probe->enable, 1);
    EXPECT_EQ(probe->disable, 2);
}

} // namespace
