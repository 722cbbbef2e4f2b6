// Steady play allocates nothing: every global operator new in this program is counted over 30 s of play past
// the warm-up, events included (the seeker's strikes and their pain flash, NPCs pausing and walking new
// paths, the shooter level's enemies firing at the player).
#include "flow/GameStat.h"
#include "hideseek/GameplayTimerController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/DamageIndicator.h"
#include "platform/store/KeyValueStore.h"
#include "player/FPSPlayer.h"
#include "scenes/Scenes.h"
#include "scenes/ShooterScenes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace {

std::atomic<long> gAllocs{0};
bool gTrace = false; // QUELLARY_TRACE_ALLOCS=1 prints the stack of each counted allocation
bool gInTrace = false;

void* countedAlloc(std::size_t n) {
    gAllocs.fetch_add(1, std::memory_order_relaxed);
    if (gTrace && !gInTrace) {
        gInTrace = true;
        void* frames[24];
        backtrace_symbols_fd(frames, backtrace(frames, 24), 2);
        (void)!write(2, "----\n", 5);
        gInTrace = false;
    }
    if (void* p = std::malloc(n ? n : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t n) {
    return countedAlloc(n);
}
void* operator new[](std::size_t n) {
    return countedAlloc(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kHuman = 0;
constexpr int kMonster = 1;

// The level as a player starts it (its own room NPCs and the seeker hunting), past the countdown and the
// NPCs' arrival; the player cannot die and the round does not run out, so every frame is one of play.
void startHideAndSeek(eng::World& world, int role) {
    scenes::registerBuildScenes(world);
    world.store().setInt("PREF_ROLE", role);
    world.store().setInt("Level", 0);
    world.loadSceneNow(scenes::kGameplayScene);
    world.stepFrames(1);
    world.findObjectOfType<GameplayTimerController>()->roundDurationSeconds = 1e7f;
    GameStat::instance->PlayerScr->invulnerable = true;
}

// The hider walks a wide circle round the level, so its body, ground probes and the triggers it crosses work.
void humanWalking(eng::World& world) {
    startHideAndSeek(world, kHuman);
    eng::Input& input = world.system<eng::Input>();
    input.setAxis("Joystick Move Y", 1.f);
    input.setAxis("Joystick Look X", 0.05f);
}

void monster(eng::World& world) {
    startHideAndSeek(world, kMonster);
}

// The shooter level: the enemies in the yard fire their bursts at the player, who cannot die and holds still.
void coverFireUnderFire(eng::World& world) {
    scenes::registerBuildScenes(world);
    world.loadSceneNow(scenes::kCoverFireScene);
    world.stepFrames(1);
    world.findObjectOfType<FPSPlayer>()->invulnerable = true;
}

// The hits the enemies' damage indicators recorded; an enemy's shot that reaches the player records one.
std::size_t hitsOnPlayer(eng::World& world) {
    std::size_t n = 0;
    for (const eng::DamageIndicator* d : world.findObjectsOfType<eng::DamageIndicator>()) {
        n += d->hits().size();
    }
    return n;
}

struct Case {
    const char* name;
    void (*start)(eng::World&);
    bool underFire = false;
};

class SteadyFrameAlloc : public testing_support::WorldTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SteadyFrameAlloc, FramesOfPlayAllocateNothing) {
    // The game keeps no log of plays; the tests' world does, for the tests that read it.
    world.system<eng::AudioSystem>().setKeepPlays(false);
    GetParam().start(world);
    world.step(6.0);

    gTrace = std::getenv("QUELLARY_TRACE_ALLOCS") != nullptr;
    constexpr int kFrames = 1800; // 30 s
    int allocating = 0;
    long made = 0;
    for (eng::DamageIndicator* d : world.findObjectsOfType<eng::DamageIndicator>()) {
        d->clear(); // keeps its room: the hits of the counted frames go where the warm-up's were
    }
    for (int i = 0; i < kFrames; ++i) {
        const long before = gAllocs.load();
        world.stepFrames(1);
        const long n = gAllocs.load() - before;
        made += n;
        allocating += n > 0 ? 1 : 0;
    }
    gTrace = false;
    if (GetParam().underFire) {
        EXPECT_GT(hitsOnPlayer(world), 0u) << "the enemies shot at the player";
    }
    EXPECT_EQ(made, 0) << made << " allocations in " << allocating << " of " << kFrames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Levels, SteadyFrameAlloc,
                         ::testing::Values(Case{"DockyardHumanWalking", humanWalking},
                                           Case{"DockyardMonster", monster},
                                           Case{"CoverFireUnderFire", coverFireUnderFire, true}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
