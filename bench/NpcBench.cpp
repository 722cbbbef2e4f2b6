// The level scene with its hide-mode actors: whole frames with the seeker hunting and N room NPCs working,
// wandering and fleeing (0 is the level without NPCs). Run: build/release/bench/quellary_bench
// --benchmark_filter=Npc
#include "flow/GameStat.h"
#include "hideseek/FleeAISpawner.h"
#include "hideseek/GameplayTimerController.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "player/FPSPlayer.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Level 0 in the Human role, past the countdown, with `npcs` room NPCs in place of the level's own. The
// player cannot die and the round does not run out, so every frame is one of play.
struct Level {
    std::unique_ptr<eng::World> world;

    explicit Level(int npcs) {
        eng::Log::get().setStderr(false);
        world = std::make_unique<eng::World>();
        eng::World& w = *world;
        scenes::registerBuildScenes(w);
        w.store().setInt("PREF_ROLE", 0);
        w.store().setInt("Level", 0);
        w.loadSceneNow(scenes::kGameplayScene);
        w.stepFrames(1);
        w.findObjectOfType<GameplayTimerController>()->roundDurationSeconds = 1e7f;
        FPSPlayer& body = *GameStat::instance->PlayerScr;
        body.invulnerable = true;
        w.step(2.0);
        FleeAISpawner& spawner = *w.findObjectOfType<FleeAISpawner>();
        spawner.humanCount = npcs;
        spawner.SpawnForRole(PlayerRole::Human, &body.gameObject());
        w.step(3.0);
    }
};

void BM_NpcLevelFrame(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        level.world->frame();
    }
    state.counters["npcs"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_NpcLevelFrame)->Arg(0)->Arg(9)->Arg(50)->Arg(100)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
