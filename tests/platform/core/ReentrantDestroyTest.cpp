#include "tests/platform/core/Probe.h"

#include <gmock/gmock.h>

#include <algorithm>

using testing::ElementsAre;
using testing_support::Journal;
using testing_support::WorldTest;

namespace {

// Runs a callback inside its disable or destroy step.
class OnTeardown : public eng::Component {
    ENG_CLASS(OnTeardown, eng::Component)
    std::function<void(OnTeardown&)> disableFn, destroyFn;
    void onDisable() override {
        if (disableFn) {
            disableFn(*this);
        }
    }
    void onDestroy() override {
        if (destroyFn) {
            destroyFn(*this);
        }
    }
};

// Loads a scene "now" from inside its every-frame step; reports through statics only, as it may be gone
// by the time the call returns.
eng::Ref<eng::Component> g_caller;
bool g_callerAliveAfterLoad = false;
class LoadsNow : public eng::Component {
    ENG_CLASS(LoadsNow, eng::Component)
    void update() override {
        eng::World& w = world();
        g_caller = eng::Ref<eng::Component>(this);
        w.loadSceneNow("Level");
        g_callerAliveAfterLoad = g_caller.alive();
        g_caller.reset();
    }
};

// Told that an ancestor goes; moves its object under `shelter` when one is set.
class Keeper : public eng::Component {
    ENG_CLASS(Keeper, eng::Component)
    eng::Ref<eng::GameObject> shelter;
    int* warned = nullptr;
    void onAncestorDestroyed() override {
        ++*warned;
        if (shelter) {
            transform().setParent(&shelter->transform());
        }
    }
};

// Destroys `target` from a delayed call.
class Remover : public eng::Component {
    ENG_CLASS(Remover, eng::Component)
    eng::Ref<eng::GameObject> target;
    void Remove() { world().destroy(*target); }
    static void bindMethods(eng::MethodTable<Remover>& t) { t.bind("Remove", &Remover::Remove); }
};

using ReentrantDestroy = WorldTest;

TEST_F(ReentrantDestroy, AComponentWhoseDestroyStepDestroysItsObjectGetsOneDestroyStep) {
    auto& o = world.createObject("O");
    auto& c = o.addComponent<OnTeardown>();
    int destroySteps = 0;
    c.destroyFn = [&o, &destroySteps](OnTeardown& self) {
        ++destroySteps;
        self.world().destroy(o);
    };
    world.destroy(c);
    world.frame();
    EXPECT_EQ(destroySteps, 1) << "the component's destroy step ran again when its object went";
}

TEST_F(ReentrantDestroy, AChildMovedOutInItsParentsDisableStepIsNotLeftDangling) {
    auto& parent = world.createObject("P");
    auto& child = world.createObject("C", &parent);
    auto& keeper = world.createObject("Q");
    eng::Ref<eng::GameObject> hc(&child);
    // The usual "keep the camera when the player dies" move, done from the player's disable step.
    parent.addComponent<OnTeardown>().disableFn = [&](OnTeardown&) {
        child.transform().setParent(&keeper.transform());
    };
    world.destroy(parent);
    world.frame();
    // Either the child was saved (alive under Q) or it went with P and Q does not list it.
    EXPECT_EQ(keeper.transform().childCount(), hc ? 1u : 0u) << "Q lists a child that has been freed";
}

TEST_F(ReentrantDestroy, AChildMovedOutAfterItsParentsDestroyIsEitherDestroyedOrLive) {
    auto& parent = world.createObject("P");
    auto& child = world.createObject("C", &parent);
    Probe& pc = addProbe(child, j, "c");
    eng::Ref<eng::GameObject> hc(&child);
    world.frame();
    world.destroy(parent);
    child.transform().setParent(nullptr);
    world.frame();
    j.clear();
    world.frame();
    if (hc) {
        // Kept: then it is an ordinary live object again.
        EXPECT_FALSE(hc->destroying()) << "C is never destroyed, never found, yet still updates";
        EXPECT_EQ(world.find("C"), hc.get());
        EXPECT_EQ(world.findObjectOfType<Probe>(), &pc);
    }
}

TEST_F(ReentrantDestroy, AChildMadeInADestroyStepDoesNotOutliveItsParentWithADanglingLink) {
    auto& parent = world.createObject("P");
    eng::Ref<eng::GameObject> hp(&parent), spark;
    parent.addComponent<OnTeardown>().destroyFn = [&](OnTeardown& self) {
        spark = eng::Ref<eng::GameObject>(&self.world().createObject("Spark", &self.gameObject()));
    };
    world.destroy(parent);
    world.frame();
    EXPECT_FALSE(hp);
    ASSERT_FALSE(spark && spark->parent() != nullptr) << "Spark lives on with a parent that has been freed";
}

TEST_F(ReentrantDestroy, WorldTeardownRunsTheDestroyStepsOfObjectsMadeDuringIt) {
    Journal jj;
    {
        eng::World w;
        // A lazily made manager, the common pattern: asked for in a destroy step, it is made then.
        w.createObject("O").addComponent<OnTeardown>().destroyFn = [&jj](OnTeardown& self) {
            addProbe(self.world().createObject("Late"), jj, "late");
        };
    }
    EXPECT_THAT(jj, ElementsAre("late.awake", "late.enable", "late.disable", "late.destroy"));
}

TEST_F(ReentrantDestroy, LoadSceneNowFromInsideAFrameDoesNotFreeTheCallerInsideItsStep) {
    world.registerScene("Menu", [](eng::World& w) { w.createObject("MenuRoot"); });
    world.registerScene("Level", [](eng::World& w) { w.createObject("LevelRoot"); });
    world.loadSceneNow("Menu");
    world.createObject("Caller").addComponent<LoadsNow>();
    g_callerAliveAfterLoad = false;
    world.frame();
    EXPECT_TRUE(g_callerAliveAfterLoad) << "the load ran inside the caller's step and freed it mid-call";
}

// However the destroy comes, a component below the destroyed object is told first and may take its object out
// of the way; one that stays goes with the rest, and neither the destroyed object's own components nor an
// object destroyed by itself are told.
TEST_F(ReentrantDestroy, ChildrenAreToldOfAnAncestorsDestroyAndMayLeaveIt) {
    enum class How { Now, Delayed, FromADelayedCall };
    for (How how : {How::Now, How::Delayed, How::FromADelayedCall}) {
        SCOPED_TRACE(static_cast<int>(how));
        int told[3] = {0, 0, 0}; // the body's own, the limb's that stays, the pooled copy's that leaves
        eng::GameObject& shelter = world.createObject("Shelter");
        eng::GameObject& body = world.createObject("Body");
        Keeper& own = body.addComponent<Keeper>();
        own.warned = &told[0];
        eng::GameObject& limb = world.createObject("Limb", &body);
        Keeper& stays = limb.addComponent<Keeper>();
        stays.warned = &told[1];
        eng::GameObject& pooled = world.createObject("Pooled", &limb);
        Keeper& leaves = pooled.addComponent<Keeper>();
        leaves.warned = &told[2];
        leaves.shelter = &shelter;
        eng::GameObject& gone = world.createObject("Gone by itself", &limb);
        gone.addComponent<Keeper>().warned = &told[0];
        world.destroy(gone);
        world.frame();
        switch (how) {
        case How::Now:
            world.destroy(body);
            break;
        case How::Delayed:
            world.destroy(body, 0.1f);
            break;
        case How::FromADelayedCall: {
            Remover& remover = shelter.addComponent<Remover>();
            remover.target = &body;
            remover.invoke(&Remover::Remove, 0.1f);
            break;
        }
        }
        eng::Ref<Keeper> ownRef(&own);
        eng::Ref<Keeper> staysRef(&stays);
        world.step(0.2);
        EXPECT_FALSE(ownRef);
        EXPECT_FALSE(staysRef);
        EXPECT_EQ(told[0], 0) << "the body's own, and the object destroyed by itself";
        EXPECT_EQ(told[1], 1) << "told, stayed, gone with the body";
        EXPECT_EQ(told[2], 1);
        ASSERT_EQ(pooled.parent(), &shelter);
        EXPECT_FALSE(pooled.destroying());
        world.destroy(shelter);
        world.frame();
    }
}

} // namespace
