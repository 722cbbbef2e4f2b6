/*
 * Checks the ways to reach objects and components: by name, path, tag or type, by a method's name,
 * through events and through handles. By default the world's lookups skip inactive objects but do
 * return disabled components. Probes are the usual targets, and since they add up the arguments
 * they receive, a call that is missed or made twice shows in the total.
 */
#include "platform/core/Event.h"
#include "platform/core/SceneEvent.h"
#include "tests/platform/core/Probe.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing_support::Journal;
using testing_support::WorldTest;

namespace {

class Lookups : public WorldTest {
protected:
};

TEST_F(Lookups, FindSeesActiveObjectsOnlyInCreationOrder) {
    // The oldest object of this name is hidden, so a lookup that ignored the active state would
    // return it instead of the second.
    auto& hiddenFirst = world.createObject("Spawn");
    hiddenFirst.setActive(false);
    auto& second = world.createObject("Spawn");
    auto& third = world.createObject("Spawn");
    second.setTag("EnemyPoint");
    third.setTag("EnemyPoint");
    auto& child = world.createObject("Head", &third);

    EXPECT_EQ(world.find("Spawn"), &second);
    EXPECT_EQ(world.findWithTag("EnemyPoint"), &second);
    EXPECT_THAT(world.findAllWithTag("EnemyPoint"), ElementsAre(&second, &third));
    // The first active Spawn has no Head, so the path has to be tried on the later one too.
    EXPECT_EQ(world.find("Spawn/Head"), &child);
    EXPECT_EQ(world.find("Head"), &child);
    EXPECT_EQ(world.find("Nothing"), nullptr);
    // Hiding the parent takes the child out of the lookup, though the child was never hidden
    // itself.
    third.setActive(false);
    EXPECT_EQ(world.find("Head"), nullptr);
}

TEST_F(Lookups, TypeLookupsFindDisabledComponentsOfActiveObjects) {
    auto& a = world.createObject("A");
    auto& b = world.createObject("B");
    auto& c = world.createObject("C");
    // Added to B before A on purpose: the results follow the order of the objects, not that of the
    // components.
    Probe& pb = addProbe(b, j, "b");
    Probe& pa = addProbe(a, j, "a");
    Probe& pc = addProbe(c, j, "c");
    pa.setEnabled(false);
    c.setActive(false);
    EXPECT_EQ(world.findObjectOfType<Probe>(), &pa);
    EXPECT_THAT(world.findObjectsOfType<Probe>(), ElementsAre(&pa, &pb));
    EXPECT_THAT(world.findObjectsOfType<Probe>(eng::Include::Inactive), ElementsAre(&pa, &pb, &pc));
    // Base-class look-ups see every subclass.
    EXPECT_EQ(world.findObjectsOfType<eng::Component>().size(), 2u);
    world.destroy(a);
    world.frame();
    EXPECT_EQ(world.findObjectOfType<Probe>(), &pb);
}

TEST_F(Lookups, QueriesOnOneObjectSeeDisabledComponentsAndInactiveChildrenOnRequest) {
    auto& root = world.createObject("Root");
    auto& kid = world.createObject("Kid", &root);
    Probe& pk = addProbe(kid, j, "k");
    pk.setEnabled(false);
    EXPECT_EQ(root.getComponentInChildren<Probe>(), &pk);
    kid.setActive(false);
    EXPECT_EQ(root.getComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Probe>(eng::Include::Inactive), &pk);
    // The upward search starts at the object itself and finds its probe, although the object is
    // inactive and the probe disabled.
    EXPECT_EQ(kid.getComponentInParent<Probe>(), &pk);
}

TEST_F(Lookups, MessagesCallEveryComponentWithTheMethod) {
    auto& o = world.createObject("O");
    Probe& a = addProbe(o, j, "a");
    o.addComponent<Quiet>();
    Probe& b = addProbe(o, j, "b");
    b.setEnabled(false); // disabled components get messages too
    o.sendMessage("Add", 3);
    EXPECT_EQ(a.lastArg, 3);
    EXPECT_EQ(b.lastArg, 3);
    o.sendMessage("Missing");
    EXPECT_TRUE(log.contains("SendMessage Missing has no receiver on 'O'"));
    // With false as the last argument a message nobody takes is accepted quietly, so the count of
    // the warning stays at one.
    o.sendMessage("Missing", {}, false);
    EXPECT_EQ(log.countOf("SendMessage Missing has no receiver on 'O'"), 1u);
    // A call by name on one component reports a missing method twice over, by returning false and
    // in the log.
    EXPECT_FALSE(a.callMethod("Missing"));
    EXPECT_TRUE(log.contains("Probe: no method 'Missing' (called by name on 'O')"));
}

class Chooser : public eng::Component {
    ENG_CLASS(Chooser, eng::Component)
public:
    // -2 means that neither form was called, -1 the one without an argument, and other values are
    // the index passed in.
    int chosen = -2;
    void Choose() { chosen = -1; }
    void Choose(int index) { chosen = index; }
    static void bindMethods(eng::MethodTable<Chooser>& t) {
        // The casts pick one overload each; the bare name would be ambiguous here.
        t.bindOverloads("Choose", static_cast<void (Chooser::*)()>(&Chooser::Choose),
                        static_cast<void (Chooser::*)(int)>(&Chooser::Choose));
    }
};

TEST_F(Lookups, AnOverloadedNameReachesTheFormTheCallsArgumentFits) {
    Chooser& c = world.createObject("O").addComponent<Chooser>();
    ASSERT_TRUE(c.callMethod("Choose", 3));
    EXPECT_EQ(c.chosen, 3);
    ASSERT_TRUE(c.callMethod("Choose"));
    EXPECT_EQ(c.chosen, -1);
    c.gameObject().sendMessage("Choose", 1.f);
    EXPECT_EQ(c.chosen, 1) << "numbers convert as for any argument";
}

TEST_F(Lookups, SceneEventsKeepBoundListenersWhenRunTimeOnesAreRemoved) {
    auto& o = world.createObject("O");
    Probe& p = addProbe(o, j, "p");
    eng::SceneEvent<> click;
    click.bind(p, "Ping");
    click.bind(p, "Add", 5);
    int runtime = 0;
    click.addListener([&] { ++runtime; });
    click.invoke();
    click.removeAllListeners();
    click.invoke();
    // Both bound calls ran on each invoke, giving two pings and 5 + 5 = 10. The run-time listener
    // counted only the invoke before the removal.
    EXPECT_EQ(p.pings, 2);
    EXPECT_EQ(p.lastArg, 10);
    EXPECT_EQ(runtime, 1);

    eng::SceneEvent<int> changed;
    changed.bind(p, "Add"); // no fixed argument: the event's own is passed
    changed.invoke(7);
    // The event's 7 is added to the 10 from before.
    EXPECT_EQ(p.lastArg, 17);

    world.destroy(o);
    world.frame();
    click.invoke(); // gone target: skipped
}

TEST_F(Lookups, CodeEventsAddRemoveAndSkipGoneTargets) {
    auto& o = world.createObject("O");
    Probe& p = addProbe(o, j, "p");
    eng::Event<int> died;
    int seen = 0;
    // A lambda cannot be compared with another, so it is removed by the token returned here. A
    // method is removed by its target and name.
    auto token = died.add([&](int v) { seen += v; });
    died.add(p, &Probe::Add);
    died.raise(2);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(p.lastArg, 2);
    died.remove(p, &Probe::Add);
    died.remove(p, &Probe::Add); // absent: no-op
    died.remove(token);
    died.remove(token);
    // Nobody listens any more, so both totals stay at 2.
    died.raise(2);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(p.lastArg, 2);

    died.add(p, &Probe::Add);
    world.destroy(o);
    world.frame();
    died.raise(1); // the destroyed listener is skipped
}

TEST_F(Lookups, HandlesReadEmptyAfterDestroyAndCompareByTarget) {
    auto& o = world.createObject("O");
    Probe& p = addProbe(o, j, "p");
    eng::Ref<eng::Component> base(&p);
    // The cast gives a handle to the same target if the type fits and an empty one if it does not,
    // as with Quiet below.
    eng::Ref<Probe> typed = base.as<Probe>();
    EXPECT_TRUE(typed == base);
    EXPECT_FALSE(base.as<Quiet>());
    world.destroy(p);
    world.frame();
    EXPECT_FALSE(base);
    EXPECT_FALSE(typed);
    EXPECT_TRUE(typed == nullptr);
    // Only the component was destroyed, so its object can still be found.
    EXPECT_NE(world.find("O"), nullptr);
}

} // namespace
