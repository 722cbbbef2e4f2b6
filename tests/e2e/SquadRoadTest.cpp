// The runner plays the squad match road from the matchmaking screen: the countdown and the name slots, the
// match that follows with its named bots, the player's kill and its message, and a whole match to its result.
#include "flow/MultiplayerLoading.h"
#include "platform/core/World.h"
#include "scenes/SquadScenes.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class SquadRoad : public e2e::RunnerScratch, public ::testing::WithParamInterface<unsigned> {
protected:
    json play(const std::string& seconds, bool withRoad = true) {
        fs::remove(store);
        return playRoad({scenes::kMatchmakingScene, withRoad ? "squad.txt" : "", seconds}, GetParam());
    }
};

// The first object's component of that class, or null.
const json* component(const json& state, const char* cls) {
    // The result points into `state`, so the caller must keep that document alive while using it.
    for (const json& o : state["objects"]) {
        if (o["components"].contains(cls)) {
            return &o["components"][cls];
        }
    }
    return nullptr;
}

// The names a spawn point's CharacterName holds, in spawn point order.
std::vector<std::string> spawnNames(const json& state, bool opponents) {
    std::vector<std::string> out;
    for (const json& o : state["objects"]) {
        const json& c = o["components"];
        // The contains test has to come first: operator[] on a const json object must not be given
        // a key that it lacks.
        if (c.contains("CharacterName") && c["CharacterName"]["isOpponent"] == opponents) {
            out.push_back(c["CharacterName"]["name"]);
        }
    }
    return out;
}

// Reads the numbered keys, such as SavedOpponent0 and SavedOpponent1. Unfilled slots stay in the
// list as empty strings, so an index here is the slot's number.
std::vector<std::string> saved(const json& screen, const std::string& key) {
    std::vector<std::string> out;
    for (int k = 0; k < MultiplayerLoading::kSlots; ++k) {
        out.push_back(screen[key + std::to_string(k)]);
    }
    return out;
}

// Bots in play (hit points left) of one side.
int liveBots(const json& state, bool opponents) {
    int n = 0;
    for (const json& o : state["objects"]) {
        const json& c = o["components"];
        if (c.contains("CharacterDamage") && c["CharacterDamage"]["isEnemy"] == opponents &&
            c["CharacterDamage"]["hitPoints"] > 0.f) {
            ++n;
        }
    }
    return n;
}

// What the screen should show once the run stops after `seconds`: at 3.1 s it reads "09 Sec" with
// three names in, at 12.6 s it has reached zero with ten.
struct CountdownCase {
    const char* seconds;
    const char* timer;
    int opponents; // slots filled
    int teammates;
};

TEST_P(SquadRoad, TheMatchmakingScreenCountsDownAndFillsTheSlotsFromOneNameSet) {
    eng::World names;
    MultiplayerLoading& sets = names.createObject("Sets").addComponent<MultiplayerLoading>();
    scenes::fillNameSets(sets);
    for (const CountdownCase& c :
         {CountdownCase{"3.1", "09 Sec", 2, 1}, CountdownCase{"12.6", "00 Sec", 5, 5}}) {
        SCOPED_TRACE(c.seconds);
        const json s = play(c.seconds, false);
        EXPECT_EQ(s["activeScene"], scenes::kMatchmakingScene);
        const json* screen = component(s, "MultiplayerLoading");
        ASSERT_TRUE(screen);
        EXPECT_EQ((*screen)["timerText"], c.timer);
        const std::vector<std::string> opponents = saved(*screen, "SavedOpponent");
        const std::vector<std::string> teammates = saved(*screen, "SavedPlayer");
        EXPECT_EQ(std::count_if(opponents.begin(), opponents.end(), [](auto& n) { return !n.empty(); }),
                  c.opponents);
        EXPECT_EQ(std::count_if(teammates.begin(), teammates.end(), [](auto& n) { return !n.empty(); }),
                  c.teammates);
        const bool first = (*screen)["nameSet"] == 0;
        const auto& setOpponents = first ? sets.OpponentsStrings_Set_1 : sets.OpponentsStrings_Set_2;
        const auto& setTeammates = first ? sets.PlayersStrings_Set_1 : sets.PlayersStrings_Set_2;
        for (int k = 0; k < c.opponents; ++k) {
            EXPECT_EQ(opponents[static_cast<std::size_t>(k)], setOpponents[static_cast<std::size_t>(k)]);
        }
        for (int k = 0; k < c.teammates; ++k) {
            EXPECT_EQ(teammates[static_cast<std::size_t>(k)], setTeammates[static_cast<std::size_t>(k)]);
        }
    }
}

TEST_P(SquadRoad, TheMatchFollowsWithNamedBotsAndThePlayersKillIsReported) {
    const json s = play("30");
    EXPECT_EQ(s["activeScene"], scenes::kMultiplayerScene);
    const json* screen = component(s, "MultiplayerLoading");
    ASSERT_TRUE(screen) << "the names stay for the match";
    const std::vector<std::string> opponents = saved(*screen, "SavedOpponent");
    const std::vector<std::string> teammates = saved(*screen, "SavedPlayer");

    const std::vector<std::string> opponentPoints = spawnNames(s, true);
    const std::vector<std::string> teammatePoints = spawnNames(s, false);
    ASSERT_EQ(opponentPoints.size(), 5u);
    ASSERT_EQ(teammatePoints.size(), 4u);
    for (std::size_t k = 0; k < opponentPoints.size(); ++k) {
        // A point keeps the name of the last bot it spawned; the fifth spawns only respawns.
        if (k < 4 || !opponentPoints[k].empty()) {
            EXPECT_EQ(opponentPoints[k], opponents[k]) << k;
        }
    }
    EXPECT_EQ(teammatePoints[0], teammates[0]);
    EXPECT_EQ(teammatePoints[1], teammates[1]);
    EXPECT_EQ(liveBots(s, true), 4) << "the killed opponent was replaced";
    EXPECT_EQ(liveBots(s, false), 2);

    const json* match = component(s, "Multiplayer");
    ASSERT_TRUE(match);
    EXPECT_TRUE((*match)["running"]);
    EXPECT_GE((*match)["OpponentCount"], 1);
    const std::string message = (*match)["killMessage"];
    ASSERT_EQ(message.rfind("You Killed ", 0), 0u) << message;
    EXPECT_NE(std::find(opponents.begin(), opponents.end(), message.substr(11)), opponents.end()) << message;
    // Loaded 21 s in, the clock has run about 9 of its 480 seconds and reads them as minutes and seconds.
    const int left = (*match)["MatchTime"];
    EXPECT_GE(left, 470);
    EXPECT_LE(left, 472);
    const std::string clock = "07:" + std::to_string(left - 420);
    EXPECT_EQ((*match)["clock"], clock);
}

// A whole match is 507 s of play, some 7 s of run per seed: it plays a few seeds only.
class SquadWholeMatch : public SquadRoad {};

TEST_P(SquadWholeMatch, AWholeMatchEndsAtTimeOutWithTheResultAndTimeStandingStill) {
    const json s = play("507");
    const json* match = component(s, "Multiplayer");
    ASSERT_TRUE(match);
    EXPECT_FALSE((*match)["running"]);
    EXPECT_EQ((*match)["MatchTime"], 0);
    EXPECT_EQ((*match)["clock"], "00:00");
    ASSERT_TRUE((*match)["resultShown"]);
    const bool won = (*match)["PlayerCount"] < (*match)["OpponentCount"];
    EXPECT_EQ((*match)["result"], won ? "VICTORY" : "DEFEATED");
    EXPECT_GE((*match)["OpponentCount"], 1);
    EXPECT_EQ(s["timeScale"], 0.f);
    EXPECT_EQ(liveBots(s, true), 0) << "the opponents left the yard";
}

INSTANTIATE_TEST_SUITE_P(Seeds, SquadRoad, e2e::roadSeeds());
INSTANTIATE_TEST_SUITE_P(Seeds, SquadWholeMatch, e2e::roadSeeds(5));

} // namespace
