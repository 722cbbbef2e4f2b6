/*
 * Checks the order in which a world runs the life-cycle steps of components as objects are shown,
 * hidden, enabled, updated and destroyed. Probes write entries such as "p.awake" into a journal,
 * and comparing the whole list catches an extra or missing step as well as a misplaced one. Tests
 * clear the journal once the setup steps no longer matter. Some hang a callback on a probe to
 * change the world in the middle of a step, and eng::Ref handles show when an object is really
 * gone.
 */
#include "tests/platform/core/Probe.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>

using testing::ElementsAre;
using testing_support::Journal;
using testing_support::WorldTest;

namespace {

int g_leftover = 0;
// Constructing this registers the lambda, which each new world then runs.
const eng::StaticsReset kStaticsReset([] { g_leftover = 0; });

class Lifecycle : public WorldTest {
protected:
    // Built outside any frame, the way a scene builder would, with the life cycle held until it is shown.
    eng::GameObject& hidden(const std::string& name, eng::GameObject* parent = nullptr) {
        // The object is created active and hidden while it still has no components, so probes
        // added later stay silent until it is shown.
        eng::GameObject& o = world.createObject(name, parent);
        o.setActive(false);
        return o;
    }
};

TEST_F(Lifecycle, ShowRunsCreatedAndEnabledStepsInsideTheCallChildrenIncluded) {
    auto& parent = hidden("P");
    // The child is active itself but sits under a hidden parent, so its probes are held back too.
    auto& child = world.createObject("C", &parent);
    addProbe(parent, j, "p");
    auto& off = addProbe(child, j, "c");
    off.setEnabled(false);
    addProbe(child, j, "c2");
    EXPECT_TRUE(j.empty());

    parent.setActive(true);
    // A disabled component is created but not enabled.
    EXPECT_THAT(j, ElementsAre("p.awake", "p.enable", "c.awake", "c2.awake", "c2.enable"));
}

TEST_F(Lifecycle, ShowingAnActiveObjectOrEnablingAnEnabledComponentDoesNothing) {
    auto& o = world.createObject("O");
    Probe& p = addProbe(o, j, "o");
    j.clear();
    o.setActive(true);
    p.setEnabled(true);
    EXPECT_TRUE(j.empty());
    o.setActive(false);
    o.setActive(false);
    // Hiding has already disabled the probe, so turning off its own switch adds no second disable.
    p.setEnabled(false);
    EXPECT_THAT(j, ElementsAre("o.disable"));
    o.setActive(true); // still disabled: created once, no enable
    EXPECT_THAT(j, ElementsAre("o.disable"));
}

TEST_F(Lifecycle, NestedShowAndHideInsideEnableSteps) {
    auto& a = hidden("A");
    auto& b = hidden("B");
    Probe& pa = addProbe(a, j, "a");
    addProbe(b, j, "b");
    // Showing A shows B from inside A's enable step; B's enable hides A again.
    pa.onEnableFn = [&](Probe&) { b.setActive(true); };
    b.getComponent<Probe>()->onEnableFn = [&](Probe&) { a.setActive(false); };

    a.setActive(true);
    // The hide takes effect while A's setActive(true) is still running, and a.enable gets its
    // matching a.disable. B stays shown because it is not a child of A.
    EXPECT_THAT(j, ElementsAre("a.awake", "a.enable", "b.awake", "b.enable", "a.disable"));
    EXPECT_FALSE(a.activeInHierarchy());
    EXPECT_FALSE(pa.isActiveAndEnabled());
    EXPECT_TRUE(b.activeInHierarchy());
}

TEST_F(Lifecycle, HidingAChildInsideItsParentsEnableStepSkipsTheChild) {
    auto& parent = hidden("P");
    auto& child = world.createObject("C", &parent);
    addProbe(parent, j, "p").onEnableFn = [&](Probe&) { child.setActive(false); };
    addProbe(child, j, "c");
    parent.setActive(true);
    // The child was hidden before its turn came, so it was not even created; both of its steps run
    // at its first real show.
    EXPECT_THAT(j, ElementsAre("p.awake", "p.enable"));
    child.setActive(true);
    EXPECT_THAT(j, ElementsAre("p.awake", "p.enable", "c.awake", "c.enable"));
}

TEST_F(Lifecycle, BeforeFirstFrameRunsOnceBeforeTheFirstUpdateAndOnlyWhileEnabled) {
    auto& o = hidden("O");
    addProbe(o, j, "a");
    Probe& never = addProbe(o, j, "never");
    never.setEnabled(false);
    Probe& late = addProbe(o, j, "late");
    late.setEnabled(false);
    o.setActive(true);
    // Disabled components on a shown object are created but not enabled.
    EXPECT_THAT(j, ElementsAre("a.awake", "a.enable", "never.awake", "late.awake"));
    j.clear();

    world.frame();
    EXPECT_THAT(j, ElementsAre("a.start", "a.update"));
    j.clear();
    late.setEnabled(true);
    world.frame();
    world.frame();
    // The enable step runs inside setEnabled, while the start waits for the next frame and comes
    // ahead of that frame's updates, a.update included. The second frame has no start.
    EXPECT_THAT(
        j, ElementsAre("late.enable", "late.start", "a.update", "late.update", "a.update", "late.update"));
    EXPECT_FALSE(never.started());
}

TEST_F(Lifecycle, EnabledThenDisabledOrHiddenBeforeItsFirstFrameItGetsNoStart) {
    // beforeFrame may switch the probe off and on again; undo then leaves it off before any frame
    // has run.
    struct Case {
        const char* name;
        std::function<void(eng::GameObject&, Probe&)> beforeFrame;
        std::function<void(eng::GameObject&, Probe&)> undo;
    };
    const Case cases[] = {
        {"disabled", [](eng::GameObject&, Probe&) {},
         [](eng::GameObject&, Probe& p) { p.setEnabled(false); }},
        {"hidden", [](eng::GameObject&, Probe&) {}, [](eng::GameObject& o, Probe&) { o.setActive(false); }},
        {"re-enabled then disabled",
         [](eng::GameObject&, Probe& p) {
             p.setEnabled(false);
             p.setEnabled(true);
         },
         [](eng::GameObject&, Probe& p) { p.setEnabled(false); }},
        {"shown then hidden",
         [](eng::GameObject& o, Probe&) {
             o.setActive(false);
             o.setActive(true);
         },
         [](eng::GameObject& o, Probe&) { o.setActive(false); }},
    };
    for (const Case& c : cases) {
        // The case's name is used for the object and its probe, so each case's entries can be told
        // apart in the shared journal.
        auto& o = world.createObject(c.name);
        Probe& p = addProbe(o, j, c.name);
        c.beforeFrame(o, p);
        c.undo(o, p);
        // Two frames, so that a start that came one frame late would show as well.
        world.stepFrames(2);
        EXPECT_FALSE(p.started()) << c.name;
        // Its first frame comes once it is enabled and active again: then it starts, once.
        p.setEnabled(true);
        // A case may have turned off either switch, so both are set; the one already on does
        // nothing.
        o.setActive(true);
        world.stepFrames(2);
        EXPECT_TRUE(p.started()) << c.name;
        // Enabling a probe several times before its first frame must not queue several starts.
        EXPECT_EQ(std::count(j.begin(), j.end(), std::string(c.name) + ".start"), 1) << c.name;
    }
}

TEST_F(Lifecycle, AComponentDestroyedBeforeItsFirstFrameNeverStarts) {
    auto& o = world.createObject("O");
    Probe& p = addProbe(o, j, "p");
    world.destroy(p);
    world.frame();
    // The object is live, so adding the probe creates and enables it at once. It is therefore
    // disabled before it is destroyed, though it never started.
    EXPECT_THAT(j, ElementsAre("p.awake", "p.enable", "p.disable", "p.destroy"));
    // Only the component is gone; its object lives on.
    EXPECT_EQ(o.getComponent<Probe>(), nullptr);
}

TEST_F(Lifecycle, ComponentsAddedDuringUpdateStartNextFrame) {
    auto& o = world.createObject("O");
    Probe& p = addProbe(o, j, "p");
    bool added = false;
    p.onUpdateFn = [&](Probe&) {
        // The callback runs on each update, and without the flag the second frame would add
        // another object.
        if (!added) {
            added = true;
            addProbe(world.createObject("N"), j, "n");
        }
    };
    world.frame();
    // The new probe is created and enabled inside p.update but gets neither start nor update in
    // this frame.
    EXPECT_THAT(j, ElementsAre("p.awake", "p.enable", "p.start", "p.update", "n.awake", "n.enable"));
    j.clear();
    world.frame();
    // The start comes before all updates, even that of the older p.
    EXPECT_THAT(j, ElementsAre("n.start", "p.update", "n.update"));
}

TEST_F(Lifecycle, UpdatesRunInObjectCreationOrderThenComponentOrder) {
    auto& first = world.createObject("First");
    auto& second = world.createObject("Second");
    addProbe(second, j, "s1");
    addProbe(first, j, "f1");
    addProbe(second, j, "s2");
    world.frame();
    j.clear();
    addProbe(first, j, "f2"); // added later to the older object: still runs with it
    // This frame also starts f2, so the journal is cleared once more to leave only updates in the
    // frame that is checked.
    world.frame();
    j.clear();
    world.frame();
    EXPECT_THAT(j, ElementsAre("f1.update", "f2.update", "s1.update", "s2.update"));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadEmptyAfter) {
    auto& victim = world.createObject("Victim");
    auto& child = world.createObject("Child", &victim);
    Probe& pv = addProbe(victim, j, "v");
    addProbe(child, j, "c");
    auto& killer = world.createObject("Killer");
    Probe& pk = addProbe(killer, j, "k");
    eng::Ref<eng::GameObject> hv(&victim), hc(&child);
    eng::Ref<Probe> hp(&pv);
    world.frame();
    j.clear();

    pk.onUpdateFn = [&](Probe&) { world.destroy(victim); };
    world.frame();
    // The victim (created first) updated before the killer; destroy steps come at the end of the frame.
    EXPECT_THAT(j, ElementsAre("v.update", "c.update", "k.update", "v.disable", "c.disable", "v.destroy",
                               "c.destroy"));
    EXPECT_FALSE(hv);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hp);
    EXPECT_EQ(world.find("Victim"), nullptr);
    // The callback holds a reference to the victim, which no longer exists, so it must not run
    // again.
    pk.onUpdateFn = nullptr;
    world.frame(); // nothing dangling in the dispatch lists
}

TEST_F(Lifecycle, DestroyedObjectIsStillThereForTheRestOfTheFrame) {
    auto& o = world.createObject("O");
    Probe& p = addProbe(o, j, "p");
    eng::Ref<Probe> h(&p);
    world.destroy(o);
    world.destroy(o); // twice is once
    // Outside a frame too, destroy only marks the object; the handle stays good until the next
    // frame ends.
    EXPECT_TRUE(h);
    world.frame();
    EXPECT_FALSE(h);
    EXPECT_EQ(std::count(j.begin(), j.end(), "p.destroy"), 1);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForScaledTime) {
    auto& o = world.createObject("O");
    eng::Ref<eng::GameObject> h(&o);
    world.destroy(o, 0.5f);
    world.step(0.4);
    EXPECT_TRUE(h);
    // 0.6 s in all, past the delay of 0.5 s.
    world.step(0.2);
    EXPECT_FALSE(h);
}

TEST_F(Lifecycle, WorldDestructionRunsDestroySteps) {
    // Declared outside the block so that it outlives the world, whose destructor still writes to
    // it through the probe.
    Journal jj;
    {
        eng::World w;
        addProbe(w.createObject("O"), jj, "o");
    }
    // No frame ran, so there is no start, yet the probe is still disabled before it is destroyed.
    EXPECT_THAT(jj, ElementsAre("o.awake", "o.enable", "o.disable", "o.destroy"));
}

// A static registered from a file's scope is cleared by every new world, so no test sees another's value.
TEST_F(Lifecycle, EveryNewWorldRunsTheStaticsResets) {
    // Set after the fixture's own world was made, so only the next world can clear it.
    g_leftover = 5;
    {
        eng::World next;
        EXPECT_EQ(g_leftover, 0);
        g_leftover = 6;
    }
    EXPECT_EQ(g_leftover, 6); // ending a world resets nothing
}

// A component not yet on an object has no object, transform, world or name: reaching one stops the program
// with a line that names the class, rather than reading through no owner.
TEST(LifecycleDeathTest, AComponentWithoutAnObjectStopsOnItsFirstReachForOne) {
    // In this style the child process runs the test binary afresh up to the death statement,
    // instead of going on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::function<void(Probe&)> reaches[] = {
        [](Probe& p) { (void)p.gameObject(); },
        [](Probe& p) { (void)p.transform(); },
        [](Probe& p) { (void)p.world(); },
        [](Probe& p) { (void)p.name(); },
    };
    for (const auto& reach : reaches) {
        // Built directly rather than through an object, so it has no owner.
        Probe loose;
        // The statement runs in a child process, so the test survives to try the next case. The
        // expected text is matched against the child's stderr, which is why the log is sent there
        // first.
        EXPECT_DEATH(
            {
                eng::Log::get().setStderr(true);
                reach(loose);
            },
            "Probe: used before it was added to an object");
    }
}

} // namespace
