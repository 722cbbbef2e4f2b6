#include "platform/core/Subsystem.h"
#include "platform/time/Routine.h"
#include "platform/time/TweenSystem.h"
#include "tests/platform/core/Probe.h"

#include <gmock/gmock.h>

#include <string>

using testing::ElementsAre;
using testing_support::Journal;
using testing_support::WorldTest;

namespace {

// Journals every engine-system phase of the frame loop.
struct PhaseSystem : eng::Subsystem {
    explicit PhaseSystem(eng::World& w) : world(w) {}
    eng::World& world;
    Journal* j = nullptr;
    void note(const std::string& what) const {
        if (j) {
            j->push_back(what);
        }
    }
    // The clock has already moved when the first phase runs.
    void beginFrame() override { note("begin@" + std::to_string(world.time().frameCount())); }
    void fixedStep(float) override { note("physics"); }
    void tweenStep() override { note("tweenStep"); }
    void afterUpdate() override { note("navAndAnimators"); }
    void servicePump() override { note("servicePump"); }
    void sceneLoaded(const char* name) override { note(std::string("loaded ") + name); }
};

// A component with every per-frame step, a delayed call and a routine, all journalled.
class Phases : public eng::Component {
    ENG_CLASS(Phases, eng::Component)
    Journal* j = nullptr;
    bool armed = false;
    eng::Ref<eng::Component> victim;
    void fixedUpdate() override { j->push_back("fixedUpdate"); }
    void update() override {
        j->push_back("update");
        if (!armed) {
            return;
        }
        // Asked for inside the frame, both wait for its end.
        world().destroy(*victim);
        // Additive: a single load flushes the destroys itself.
        world().loadScene("Next", eng::LoadMode::Additive);
    }
    void lateUpdate() override { j->push_back("lateUpdate"); }
    void onGUI() override { j->push_back("onGUI"); }
    void Delayed() { j->push_back("delayedCall"); }
    eng::Routine Wait() {
        co_await eng::nextFrame();
        j->push_back("routine");
    }
    static void bindMethods(eng::MethodTable<Phases>& t) { t.bind("Delayed", &Phases::Delayed); }
};

// Starts in the journalled frame, and is destroyed by it.
class Newcomer : public eng::Component {
    ENG_CLASS(Newcomer, eng::Component)
    Journal* j = nullptr;
    void start() override { j->push_back("start"); }
    void onDestroy() override { j->push_back("destroy"); }
};

class FrameOrder : public WorldTest {};

TEST_F(FrameOrder, OneFrameRunsItsPhasesInTheEngineOrder) {
    world.system<PhaseSystem>().j = &j;
    world.registerScene("Next", [this](eng::World&) { j.push_back("build Next"); });
    auto& phases = world.createObject("O").addComponent<Phases>();
    phases.j = &j;
    world.frame(); // started: its fixed steps run from now on
    j.clear();

    auto& newcomer = world.createObject("New").addComponent<Newcomer>();
    newcomer.j = &j;
    phases.victim = eng::Ref<eng::Component>(&newcomer);
    phases.armed = true;
    phases.invoke("Delayed", 0.f);
    phases.startRoutine(phases.Wait());
    world.system<eng::TweenSystem>().delayedCall(0.f, [this] { j.push_back("tween"); });

    world.frame(world.time().fixedDeltaTime()); // exactly one fixed step
    EXPECT_THAT(j, ElementsAre("begin@2", "fixedUpdate", "physics", "start", "update", "delayedCall",
                               "routine", "tweenStep", "tween", "navAndAnimators", "lateUpdate", "onGUI",
                               "servicePump", "destroy", "build Next", "loaded Next"));
}

} // namespace
