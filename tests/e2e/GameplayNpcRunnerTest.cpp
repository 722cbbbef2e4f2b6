// The hide-mode actors through the runner: a Human who does nothing is caught by the seeker before the
// round runs out, and a Monster's level lists its room NPCs in the state file.
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Scenes.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using nlohmann::json;

class GameplayNpcRunner : public e2e::RunnerScratch {
protected:
    void writeStore(int level, int role) { writeInts({{"Level", level}, {"PREF_ROLE", role}}); }
    // A run of the gameplay scene that logged no error; seed 0 unless a seeded road test asks.
    json play(double seconds, const std::string& road = {}, unsigned seed = 0, bool warningsAllowed = true) {
        return playRoad({scenes::kGameplayScene, road, std::to_string(seconds), warningsAllowed}, seed);
    }
    // The objects whose components include `cls`, with that component's state.
    static std::vector<json> withComponent(const json& s, const std::string& cls) {
        std::vector<json> out;
        for (const json& o : s["objects"]) {
            if (o["components"].contains(cls)) {
                out.push_back(o);
            }
        }
        return out;
    }
    // Whether the player's body is dead in the state file.
    static bool playerDead(const json& s) {
        const std::vector<json> bodies = withComponent(s, "FPSPlayer");
        return bodies.size() == 1 && bodies[0]["components"]["FPSPlayer"]["dead"] == true;
    }
    // The levels of the three environments in turn, each run up to the end of the round's last second;
    // how many of them end with the player dead.
    int deathsOverTheEnvironments(const std::string& road) {
        int deaths = 0;
        for (int level = 0; level < 3; ++level) {
            std::filesystem::remove(store);
            writeStore(level, 0);
            SCOPED_TRACE("level " + std::to_string(level));
            const json s = play(122.0, road);
            EXPECT_EQ(withComponent(s, "RoomWorkNPC_AI").size(), 4u) << "level " << level;
            deaths += playerDead(s) ? 1 : 0;
        }
        return deaths;
    }
};

// No input: the seeker finds the player standing at the hider's spawn and strikes before the round (123 s
// with its countdown) runs out, in one environment at least.
TEST_F(GameplayNpcRunner, TheSeekerCatchesAHumanWhoDoesNothing) {
    EXPECT_GE(deathsOverTheEnvironments(""), 1);
}

// The seeker road over a table of seeds: as a Human on the snow map it walks into the waiting seeker's view
// and is struck once the countdown ends; as a Monster on the dockyard it runs into the room, and room NPCs
// flee from it.
class SeekerRoad : public GameplayNpcRunner, public ::testing::WithParamInterface<unsigned> {
protected:
    json playSeeded(double seconds) { return play(seconds, "seeker.txt", GetParam()); }
};

TEST_P(SeekerRoad, TheHumanIsStruckOnTheSnowMapOnceTheCountdownEnds) {
    writeStore(2, 0);
    const json s = playSeeded(8.0);
    EXPECT_TRUE(playerDead(s));
}

TEST_P(SeekerRoad, RoomNpcsFleeFromTheMonster) {
    writeStore(0, 1);
    const json s = playSeeded(10.5);
    int fleeing = 0;
    for (const json& npc : withComponent(s, "RoomWorkNPC_AI")) {
        fleeing += npc["components"]["RoomWorkNPC_AI"]["state"] == "Flee" ? 1 : 0;
    }
    EXPECT_GE(fleeing, 1);
    EXPECT_EQ(withComponent(s, "SimpleSeekerAI")[0]["components"]["SimpleSeekerAI"]["holdsStill"], true);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeekerRoad, e2e::roadSeeds());

// The hider walks to a room NPC idling at the fuse box: the knife's swing reaches the NPC's damage entry
// through the shipped level's masks and layers.
TEST_F(GameplayNpcRunner, TheKnifeRoadHurtsARoomNpcInFrontOfTheHider) {
    writeStore(0, 0);
    const json s = play(13.5, "knife.txt");
    float lowest = 50.f;
    for (const json& npc : withComponent(s, "RoomFleeDamageReceiver")) {
        lowest = std::min(lowest, npc["components"]["RoomFleeDamageReceiver"]["health"].get<float>());
    }
    EXPECT_LT(lowest, 50.f) << "no room NPC was hurt";
}

// The Monster's knife road over a table of seeds: wherever the NPCs run, the room's corners hold one for
// the knife, and it dies.
class MonsterKnifeRoad : public GameplayNpcRunner, public ::testing::WithParamInterface<unsigned> {};

TEST_P(MonsterKnifeRoad, CornersAndKillsARoomNpc) {
    writeStore(0, 1);
    const json s = playRoad({scenes::kGameplayScene, "monster-knife.txt", "24", true}, GetParam());
    int dead = 0;
    for (const json& npc : withComponent(s, "RoomWorkNPC_AI")) {
        const bool killed = npc["components"]["RoomWorkNPC_AI"]["isDead"] == true;
        dead += killed ? 1 : 0;
        if (killed) {
            EXPECT_LE(npc["components"]["RoomFleeDamageReceiver"]["health"].get<float>(), 0.f);
        }
    }
    EXPECT_GE(dead, 1) << "no room NPC was killed";
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonsterKnifeRoad, e2e::roadSeeds());

// After the NPC, the hider looks down and swings at its feet: each swing leaves a scratch on the quay's
// stone floor, still shown when the run ends.
TEST_F(GameplayNpcRunner, TheKnifeRoadScratchesTheGroundAtTheHidersFeet) {
    writeStore(0, 0);
    const json s = play(17.0, "knife.txt");
    const std::vector<json> fx = withComponent(s, "WeaponEffects");
    ASSERT_EQ(fx.size(), 1u);
    const json& marks = fx[0]["components"]["WeaponEffects"];
    EXPECT_GE(marks["marksMade"].get<int>(), 1);
    EXPECT_GE(marks["shownMarks"].get<int>(), 1);
    EXPECT_EQ(marks["lastMarkShown"], true);
    EXPECT_EQ(marks["lastMarkOn"], "Dockyard Floor");
    EXPECT_EQ(marks["lastSurface"], "Stone");
}

TEST_F(GameplayNpcRunner, TheMonsterRoleListsItsRoomNpcs) {
    writeStore(0, 1);
    const json s = play(5.0, {}, 0, false);
    const std::vector<json> npcs = withComponent(s, "RoomWorkNPC_AI");
    ASSERT_EQ(npcs.size(), 5u);
    for (const json& npc : npcs) {
        EXPECT_EQ(npc["layer"], 13);
        EXPECT_EQ(npc["components"]["RoomWorkNPC_AI"]["isDead"], false);
        EXPECT_EQ(npc["components"]["RoomFleeDamageReceiver"]["health"], 50.0);
        EXPECT_EQ(npc["components"]["RoomWorkNPC_AI"]["hunter"], "") << "the spawner names no hunter";
    }
    const std::vector<json> spawner = withComponent(s, "FleeAISpawner");
    ASSERT_EQ(spawner.size(), 1u);
    EXPECT_EQ(spawner[0]["components"]["FleeAISpawner"]["aliveCount"], 5);
    const std::vector<json> seekers = withComponent(s, "SimpleSeekerAI");
    ASSERT_EQ(seekers.size(), 1u);
    EXPECT_EQ(seekers[0]["components"]["SimpleSeekerAI"]["holdsStill"], true);
}

} // namespace
