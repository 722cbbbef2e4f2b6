// What the state file shows of a round and of the services on the roads: the round's gates and clock, the
// role and its body, the intro shot's cameras, the sounds each source played, and the analytics and
// attribution sent for the ads shown.
#include "scenes/Scenes.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using nlohmann::json;

namespace {

// Each check starts the runner as its own process, lets it play a road for a set time and parses
// the JSON state it wrote. One state shows one moment, so the win road is played twice from the
// start, with the same seed and no saved store, to compare the countdown with the round.
// Components are then looked up by object path and read by class name.
class StateFileRoad : public e2e::RunnerScratch, public testing::WithParamInterface<unsigned> {
protected:
    json play(std::vector<std::string> args, const char* seconds) {
        args.insert(args.end(), {"--seconds", seconds, "--seed", std::to_string(GetParam()), "--store",
                                 store.string(), "--state-out", state.string()});
        const e2e::RunResult r = e2e::runRunner(args, dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return json::parse(e2e::readText(state));
    }
    // The store goes first, so the second run of a test cannot start from what the first one
    // saved.
    json playWinRoad(const char* seconds) {
        std::filesystem::remove(store);
        return play({"--scene", scenes::kGameplayScene, "--input",
                     (e2e::sourceRoot() / "scenes/roads/win.txt").string()},
                    seconds);
    }
    // The components of the first active object at `path`.
    static json components(const json& s, const std::string& path) {
        for (const json& o : s["objects"]) {
            if (o["path"] == path) {
                return o["components"];
            }
        }
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded and an empty object is returned.
        ADD_FAILURE() << "no active object " << path;
        return json::object();
    }
};

TEST_P(StateFileRoad, TheWinRoadShowsTheCountdownThenTheRoundItsRoleAndItsSounds) {
    const json start = playWinRoad("1");
    const json timer = components(start, "Gameplay Timer")["GameplayTimerController"];
    EXPECT_EQ(timer["countdownRunning"], true);
    EXPECT_EQ(timer["roundRunning"], false);
    EXPECT_NEAR(timer["timeLeft"].get<double>(), 2.0, 0.05) << "of the 3 s countdown";
    const json gates = components(start, "Quellary Singleton")["QuellarySingleton"];
    EXPECT_EQ(gates["GameplayStarted"], true);
    EXPECT_EQ(gates["GameplayStartSeeker"], false) << "the seeker waits for the countdown";
    const json intro = components(start, "Intro Camera")["EnvIntroCameraManager"];
    // The higher priority takes the view: 20 for the intro against 5 for the player, until the
    // round turns this round to 0 against 30.
    EXPECT_EQ(intro["introPriority0"], 20) << "the first environment's intro holds the view";
    EXPECT_EQ(intro["playerPriority"], 5);
    const json role = components(start, "FPS Player")["MonsterTransformManager"];
    EXPECT_EQ(role["currentRole"], "Human");
    EXPECT_EQ(role["currentHumanIndex"], 0);
    const json flow = components(start, "Scripts")["GameStat"];
    EXPECT_EQ(flow["selectedRole"], "Human");
    EXPECT_EQ(flow["environment"], 0);
    EXPECT_EQ(flow["environmentScene"], "Dockyard (Only Env 1s)");

    const json later = playWinRoad("4.5");
    const json round = components(later, "Gameplay Timer")["GameplayTimerController"];
    EXPECT_EQ(round["countdownRunning"], false);
    EXPECT_EQ(round["roundRunning"], true);
    // The 3 s countdown comes out of the 4.5 s played, which leaves 1.5 s of round: 120 - 1.5 =
    // 118.5.
    EXPECT_NEAR(round["timeLeft"].get<double>(), 118.5, 0.05) << "of the 120 s round";
    EXPECT_EQ(components(later, "Quellary Singleton")["QuellarySingleton"]["GameplayStartSeeker"], true);
    const json introDone = components(later, "Intro Camera")["EnvIntroCameraManager"];
    EXPECT_EQ(introDone["introPriority0"], 0);
    EXPECT_EQ(introDone["playerPriority"], 30);
    // The priorities have already changed here, so the flag covers the time between that switch
    // and the end of the camera's blend.
    EXPECT_EQ(introDone["waitingForEnvToPlayerBlend"], true) << "the blend back to the player goes on";
    const json ui = components(later, "Quellary Singleton/UI Audio")["AudioSource"];
    EXPECT_EQ(ui["plays"], 2) << "a cue per coin on the way";
    // rfind from position 0 tests for a prefix, so whatever follows "Coin Pickup" in the clip's
    // name is accepted.
    EXPECT_EQ(ui["lastPlayed"].get<std::string>().rfind("Coin Pickup", 0), 0u) << ui;
    EXPECT_EQ(later["audio"]["listenerVolume"], 1.0);
    EXPECT_EQ(later["audio"]["listenerPaused"], false);
}

// Every paid impression sends one "ad_impression" event and one ad-revenue record.
TEST_P(StateFileRoad, TheDefaultRoadSendsOneImpressionEventPerPaidImpression) {
    // No scene is named, so the run goes through the consent screen and the menu before the level.
    const json s = play({"--input", (e2e::sourceRoot() / "scenes/roads/default.txt").string(), "--services",
                         (e2e::sourceRoot() / "scenes/services/default.json").string()},
                        "60");
    const json& analytics = s["analytics"];
    const json& attribution = s["attribution"];
    // This has to hold first, since matching counts would prove nothing on a road without a paid
    // ad.
    ASSERT_GT(attribution["count"].get<int>(), 0) << "the road's ads were paid for";
    EXPECT_EQ(analytics["events"]["ad_impression"], attribution["count"]);
    // The total equals this one event's count only if no other event was sent.
    EXPECT_EQ(analytics["count"], analytics["events"]["ad_impression"]) << "no other events on this road";
    EXPECT_EQ(attribution["networks"]["AppLovin"], attribution["count"]);
}

INSTANTIATE_TEST_SUITE_P(Seeds, StateFileRoad, e2e::roadSeeds());

} // namespace
