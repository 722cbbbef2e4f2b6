// 30 shooter enemies fighting the player in the CoverFire scene: whole frames while they look for the
// player, turn to it and fire their bursts. Run: build/release/bench/quellary_bench --benchmark_filter=Enemy
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "player/FPSPlayer.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/Scenes.h"
#include "scenes/ShooterScenes.h"
#include "shooter/AI.h"
#include "shooter/CharacterDamage.h"
#include "shooter/NPCAttack.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// The CoverFire level with its environment loaded and 30 more enemies in an arc 8 to 14 m in front of the
// player, who cannot die, so every enemy keeps seeing, aiming and shooting.
struct Fight {
    std::unique_ptr<eng::World> world;
    FPSPlayer* player = nullptr;
    int enemies = 0;

    explicit Fight(int count) {
        eng::Log::get().setStderr(false);
        world = std::make_unique<eng::World>();
        eng::World& w = *world;
        scenes::registerBuildScenes(w);
        w.loadSceneNow(scenes::kCoverFireScene);
        w.step(1.0);
        player = w.findObjectOfType<FPSPlayer>();
        const glm::vec3 at = player->transform().position();
        const auto& looks = scenes::monsterEnemyLooks();
        for (int i = 0; i < count; ++i) {
            const float angle = -0.9f + 1.8f * static_cast<float>(i) / static_cast<float>(count);
            const float dist = 8.f + static_cast<float>(i % 4) * 2.f;
            const glm::vec3 spot{at.x + dist * std::sin(angle), 0.f, at.z + dist * std::cos(angle)};
            scenes::buildShooterEnemy(w, looks[static_cast<std::size_t>(i) % looks.size()], nullptr, spot);
        }
        for (CharacterDamage* npc : w.findObjectsOfType<CharacterDamage>()) {
            npc->hitPoints = 1e9f; // friendly fire must not thin the crowd
        }
        w.step(2.0);
        enemies = static_cast<int>(w.findObjectsOfType<AI>().size());
    }
    void keepPlayerAlive() { player->hitPoints = 1e9f; }
};

void BM_EnemyFightFrame(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    long long frames = 0;
    std::size_t plays = fight.world->system<eng::AudioSystem>().countOf("Enemy Rifle Fire");
    for (auto _ : state) {
        fight.keepPlayerAlive();
        fight.world->frame();
        ++frames;
    }
    plays = fight.world->system<eng::AudioSystem>().countOf("Enemy Rifle Fire") - plays;
    state.counters["enemies"] = fight.enemies;
    // Shots per second of game time, all enemies together.
    state.counters["shots/s"] =
        frames ? static_cast<double>(plays) * 60.0 / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_EnemyFightFrame)->Arg(30)->Unit(benchmark::kMicrosecond);

// The same scene with no extra enemies: the frame the 30 enemies are added to.
BENCHMARK(BM_EnemyFightFrame)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
