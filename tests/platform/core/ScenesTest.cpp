/*
 * Checks when scene loads, unloads, templates and clones change the world, and which objects
 * remain afterwards. The fixture registers three scenes that each build one root with a probe,
 * loads Menu at once and clears the journal, so a test begins with MenuRoot in place and no
 * entries. Loads and unloads asked for in a test are queued, so a frame has to pass before their
 * result is looked up by object name, scene name or journal.
 */
#include "tests/platform/core/Probe.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::UnorderedElementsAre;
using testing_support::Journal;
using testing_support::WorldTest;

namespace {

class Scenes : public WorldTest {
protected:
    void SetUp() override {
        for (const char* name : {"Menu", "Level", "Env"}) {
            // Runs at each load, long after this loop has moved on, so the name is captured by
            // value. It points to a string literal, which stays valid.
            world.registerScene(name, [this, name](eng::World& w) {
                auto& root = w.createObject(std::string(name) + "Root");
                addProbe(root, j, name);
            });
        }
        world.loadSceneNow("Menu");
        j.clear();
    }
};

TEST_F(Scenes, SingleLoadTakesEffectAtTheEndOfTheFrame) {
    auto& caller = world.createObject("Caller");
    Probe& p = addProbe(caller, j, "caller");
    // Gets both probes past their start step, so the journal compared below holds only updates and
    // the teardown.
    world.frame();
    j.clear();
    p.onUpdateFn = [&](Probe& self) {
        world.loadScene("Level");
        // Nothing changes inside the call.
        EXPECT_EQ(world.activeSceneName(), "Menu");
        EXPECT_NE(world.find("MenuRoot"), nullptr);
        self.onUpdateFn = nullptr;
    };
    world.frame();
    EXPECT_EQ(world.activeSceneName(), "Level");
    EXPECT_EQ(world.find("MenuRoot"), nullptr);
    EXPECT_EQ(world.find("Caller"), nullptr);
    ASSERT_NE(world.find("LevelRoot"), nullptr);
    // Created and enabled at the load; the first frame step before the next every-frame pass.
    EXPECT_THAT(j, ElementsAre("Menu.update", "caller.update", "Menu.disable", "Menu.destroy", "caller.disable",
                               "caller.destroy", "Level.awake", "Level.enable"));
    j.clear();
    world.frame();
    EXPECT_THAT(j, ElementsAre("Level.start", "Level.update"));
}

TEST_F(Scenes, AdditiveLoadsAndUnloadsWaitForTheEndOfTheFrame) {
    world.loadScene("Env", eng::LoadMode::Additive);
    EXPECT_EQ(world.find("EnvRoot"), nullptr);
    world.frame();
    EXPECT_NE(world.find("EnvRoot"), nullptr);
    EXPECT_EQ(world.find("EnvRoot")->sceneName(), "Env");
    EXPECT_EQ(world.activeSceneName(), "Menu");
    EXPECT_THAT(world.loadedScenes(), ElementsAre("Menu", "Env"));

    world.unloadScene("Env");
    EXPECT_NE(world.find("EnvRoot"), nullptr);
    world.frame();
    EXPECT_EQ(world.find("EnvRoot"), nullptr);
    EXPECT_NE(world.find("MenuRoot"), nullptr);
    EXPECT_THAT(world.loadedScenes(), ElementsAre("Menu"));
}

TEST_F(Scenes, ObjectsMarkedToSurviveOutliveSingleLoads) {
    auto& keeper = world.createObject("Keeper");
    // Not marked itself; it has to survive through its parent.
    world.createObject("KeeperChild", &keeper);
    addProbe(keeper, j, "keeper");
    world.markSurvivesLoads(keeper);
    eng::Ref<eng::GameObject> h(&keeper);
    world.loadScene("Level");
    world.frame();
    // A second load shows that the mark is not used up by the first one.
    world.loadScene("Env");
    world.frame();
    EXPECT_TRUE(h);
    EXPECT_NE(world.find("Keeper/KeeperChild"), nullptr);
    EXPECT_EQ(keeper.sceneName(), "DontDestroyOnLoad");
    EXPECT_EQ(std::count(j.begin(), j.end(), "keeper.destroy"), 0);
}

TEST_F(Scenes, UnknownScenesLogAndDoNothing) {
    world.loadScene("Nowhere");
    // Level is registered by the fixture but not loaded, so this reaches the "not loaded" message
    // and not the "not registered" one.
    world.unloadScene("Level");
    world.frame();
    EXPECT_EQ(world.activeSceneName(), "Menu");
    EXPECT_TRUE(log.contains("World: scene 'Nowhere' is not registered; load ignored"));
    EXPECT_TRUE(log.contains("World: scene 'Level' is not loaded; unload ignored"));
}

TEST_F(Scenes, InstantiatedTemplatesRunTheirStepsInsideTheCall) {
    eng::Template tmpl = [this](eng::World& w) -> eng::GameObject& {
        auto& root = w.createObject("Bullet");
        auto& tip = w.createObject("Tip", &root);
        // The tip gets its probe before the root does, yet the root's steps are expected first:
        // they wait until the tree is built and then run from parent to child.
        addProbe(tip, j, "tip");
        addProbe(root, j, "root");
        return root;
    };
    auto& parent = world.createObject("Gun");
    auto& made = world.instantiate(tmpl, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0), &parent);
    EXPECT_THAT(j, ElementsAre("root.awake", "root.enable", "tip.awake", "tip.enable"));
    EXPECT_EQ(made.parent(), &parent);
    EXPECT_EQ(made.sceneName(), "Menu");
    EXPECT_FLOAT_EQ(made.transform().position().y, 2.f);
}

TEST_F(Scenes, CloneCopiesTheTreeAndComponentValues) {
    auto& src = world.createObject("Crate");
    src.setTag("Prop");
    src.setLayer(1);
    world.createObject("Lid", &src);
    Probe& p = addProbe(src, j, "crate");
    // Set after construction, so the copy must take over the current value; a newly built probe
    // would hold 0.
    p.lastArg = 42;
    auto& copy = world.clone(src);
    EXPECT_EQ(copy.name(), "Crate(Clone)");
    EXPECT_EQ(copy.tag(), "Prop");
    EXPECT_EQ(copy.layer(), 1);
    ASSERT_NE(copy.getComponent<Probe>(), nullptr);
    EXPECT_EQ(copy.getComponent<Probe>()->lastArg, 42);
    EXPECT_NE(copy.transform().find("Lid"), nullptr);
}

} // namespace

namespace {

TEST_F(Scenes, LevelClockRestartsOnSingleLoadsOnly) {
    world.step(3.0);
    // Menu was loaded in SetUp before any frame ran, so here the level clock has counted all the
    // time so far.
    EXPECT_NEAR(world.time().timeSinceLevelLoad(), 3.0, 1e-6);
    world.loadScene("Level");
    world.frame();
    // The load took effect at the end of the frame just run, so this moment is the zero of the new
    // level clock.
    const double loadedAt = world.time().time();
    world.loadScene("Env", eng::LoadMode::Additive);
    world.step(2.0);
    // Compared with the difference of two clock readings, as the additive load also uses up part
    // of the step. Had that load restarted the clock, the two sides would differ.
    EXPECT_NEAR(world.time().timeSinceLevelLoad(), world.time().time() - loadedAt, 1e-6)
        << "an additive load leaves the level clock running";
    // Without the restart by the single load, the clock would read about 5 here: 3 before the load
    // and 2 after it.
    EXPECT_LT(world.time().timeSinceLevelLoad(), 2.1);
    world.time().setTimeScale(0.5f);
    world.step(2.0);
    // At half speed the 2 s step adds about 1 s to both sides, so the level clock reads about 3
    // and not 4.
    EXPECT_NEAR(world.time().timeSinceLevelLoad(), world.time().time() - loadedAt, 1e-6)
        << "it runs on scaled time";
}

} // namespace
