// Steady play allocates nothing: every global operator new in this program is counted over 30 s of play past
// the warm-up, events included (the seeker's strikes and their pain flash, NPCs pausing and walking new
// paths).
#include "combat/FPSPlayer.h"
#include "flow/GameStat.h"
#include "hideseek/GameplayTimerController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Scenes.h"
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

struct Case {
    const char* name;
    void (*start)(eng::World&);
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
    for (int i = 0; i < kFrames; ++i) {
        const long before = gAllocs.load();
        world.stepFrames(1);
        const long n = gAllocs.load() - before;
        made += n;
        allocating += n > 0 ? 1 : 0;
    }
    gTrace = false;
    EXPECT_EQ(made, 0) << made << " allocations in " << allocating << " of " << kFrames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Levels, SteadyFrameAlloc,
                         ::testing::Values(Case{"DockyardHumanWalking", humanWalking},
                                           Case{"DockyardMonster", monster}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
