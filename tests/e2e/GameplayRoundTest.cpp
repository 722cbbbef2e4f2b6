// The level scene's hide-mode round, loaded in-process and through the runner: the countdown, the seeker
// gate by role, the two-minute round on the clock and the time lock once it runs out; and the start-up of
// the round control, the player's body and the weapon inventory without a warning.
#include "hideseek/GameplayTimerController.h"
#include "hideseek/QuellarySingleton.h"
#include "hideseek/SimpleSeekerAI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "player/HealthText.h"
#include "player/PlayerWeapons.h"
#include "scenes/Scenes.h"
#include "tests/e2e/RunnerProcess.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int kFps = 60;

class GameplayRound : public testing_support::WorldTest {
protected:
    GameplayRound() { scenes::registerBuildScenes(world); }

    void startLevel(int role) {
        world.store().setInt("PREF_ROLE", role);
        world.loadSceneNow(scenes::kGameplayScene);
        world.stepFrames(1);
        timer = world.findObjectOfType<GameplayTimerController>();
        round = QuellarySingleton::instance.get();
        ASSERT_NE(timer, nullptr);
        ASSERT_NE(round, nullptr);
        ASSERT_TRUE(timer->timerText);
    }
    // Runs frames until the game clock reaches `seconds` (or `limit` frames pass, when time is held).
    void runTo(double seconds, int limit = 200 * kFps) {
        for (int i = 0; i < limit && world.time().time() < seconds - 1e-6; ++i) {
            world.stepFrames(1);
        }
    }
    std::string clock() const { return timer->timerText->text; }
    bool controlsShown() const {
        return timer->joystickPanel->activeSelf() && timer->lookPadPanel->activeSelf();
    }

    GameplayTimerController* timer = nullptr;
    QuellarySingleton* round = nullptr;
};

std::size_t warningsIn(const eng::LogCapture& capture) {
    std::size_t n = 0;
    for (const auto& l : capture.lines()) {
        n += l.level != eng::LogLevel::Info ? 1 : 0;
    }
    return n;
}

TEST_F(GameplayRound, TheLevelStartsTheRoundAndItsPartsWithoutAWarning) {
    startLevel(0);
    world.stepFrames(kFps);
    EXPECT_EQ(warningsIn(log), 0u) << log.lines().front().text;
    EXPECT_TRUE(round->GameplayStarted);
    EXPECT_EQ(world.time().timeScale(), 1.f);
    EXPECT_FALSE(round->choicePanel->activeSelf());
    EXPECT_FALSE(round->killAllMonsterPanel->activeSelf());
    EXPECT_TRUE(round->indicatorCanvas->enabled());
    EXPECT_EQ(round->patrolPoints.size(), 4u);

    const auto* weapons = world.findObjectOfType<PlayerWeapons>();
    ASSERT_NE(weapons, nullptr);
    ASSERT_EQ(weapons->weaponOrder.size(), 19u);
    for (int i = 0; i < 19; ++i) {
        EXPECT_NE(weapons->behaviourAt(i), nullptr) << "weapon " << i;
    }
    int shown = 0;
    for (const auto& w : weapons->weaponOrder) {
        shown += w->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1) << "one weapon in hand";
    const FPSPlayer* body = world.findObjectOfType<FPSPlayer>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->otherfx && body->hitmarkfx && body->deathCutscene && body->painFadeObj);
    EXPECT_TRUE(body->HealthText && body->HealthText2 && body->healthUiText && body->TextOfHealth);
    EXPECT_FALSE(body->deathCutscene->activeSelf());
}

// A Human sees the controls from the countdown's first frame; the seeker goes once it ends. The round then
// counts two minutes and the lock holds time at 0 once it runs out, also against a component setting 1.
TEST_F(GameplayRound, AsHumanTheCountdownReleasesTheSeekerAndTheExpiredRoundLocksTime) {
    startLevel(0);
    // The seeker catches a player who stands still; the taser's freeze holds it so the round runs out.
    SimpleSeekerAI* seeker = world.findObjectOfType<SimpleSeekerAI>();
    ASSERT_NE(seeker, nullptr);
    seeker->SetFrozenState(true);
    EXPECT_EQ(clock(), "00:03");
    EXPECT_TRUE(controlsShown());
    EXPECT_FALSE(round->GameplayStartSeeker);
    runTo(2.5);
    EXPECT_EQ(clock(), "00:01");
    EXPECT_FALSE(round->GameplayStartSeeker);

    const struct {
        double at;
        const char* text;
    } marks[] = {{3.1, "02:00"}, {4.5, "01:59"}, {63.5, "01:00"}, {64.5, "00:59"}, {122.5, "00:01"}};
    for (const auto& m : marks) {
        runTo(m.at);
        EXPECT_EQ(clock(), m.text) << "at " << m.at << " s";
        EXPECT_TRUE(round->GameplayStartSeeker) << "at " << m.at << " s";
        EXPECT_EQ(world.time().timeScale(), 1.f) << "at " << m.at << " s";
    }

    runTo(124.0, 2 * kFps);
    EXPECT_EQ(clock(), "00:00");
    EXPECT_FALSE(round->GameplayStarted);
    EXPECT_FALSE(round->GameplayStartSeeker);
    EXPECT_EQ(world.time().timeScale(), 0.f);
    EXPECT_NEAR(world.time().time(), 123.0, 0.05) << "the game clock stops at the expiry";
    world.time().setTimeScale(1.f);
    world.stepFrames(2);
    EXPECT_EQ(world.time().timeScale(), 0.f) << "the lock holds";
}

TEST_F(GameplayRound, AsMonsterNoSeekerIsReleasedAndTheControlsWaitForTheCountdown) {
    startLevel(1);
    EXPECT_FALSE(controlsShown());
    runTo(3.2);
    EXPECT_TRUE(controlsShown());
    EXPECT_EQ(clock(), "02:00");
    EXPECT_FALSE(round->GameplayStartSeeker);
    runTo(117.5);
    EXPECT_FALSE(timer->fiveSecondsLeft);
    runTo(118.5);
    EXPECT_TRUE(timer->fiveSecondsLeft) << "the last-seconds cue of the Monster role";
}

// The runner plays the gameplay road past the round's end: the state shows time held at 0 and the game
// clock stopped at the countdown plus the round. In the Monster role, where no seeker ends the round early.
class GameplayRoundRunner : public ::testing::TestWithParam<unsigned> {};

TEST_P(GameplayRoundRunner, TheGameplayRoadRunsOutTheRoundAndEndsWithTimeLocked) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("quellary-round-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        eng::Log::get().setStderr(false);
        eng::KeyValueStore kv;
        kv.open(dir / "store.db");
        kv.setInt("PREF_ROLE", 1);
        ASSERT_TRUE(kv.save());
    }
    const fs::path state = dir / "state.json";
    const e2e::RunResult r = e2e::runRunner(
        {"--scene", scenes::kGameplayScene, "--input",
         (e2e::sourceRoot() / "scenes" / "roads" / "gameplay.txt").string(), "--seconds", "130", "--seed",
         std::to_string(GetParam()), "--store", (dir / "store.db").string(), "--state-out", state.string()},
        dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json s = nlohmann::json::parse(e2e::readText(state));
    EXPECT_EQ(s["frames"], 130 * kFps);
    EXPECT_EQ(s["timeScale"], 0.0);
    EXPECT_NEAR(s["gameTime"].get<double>(), 123.0, 0.05);
    EXPECT_EQ(s["log"]["error"], 0) << r.err;
    EXPECT_EQ(s["log"]["warning"], 0) << r.err;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GameplayRoundRunner, e2e::roadSeeds());

} // namespace
