// The squad match on its shipped scenes: the matchmaking countdown and name slots, the match clock, the kill
// report with its respawns, names and message, and the two ends of a match.
#include "flow/CharacterName.h"
#include "flow/GameStat.h"
#include "flow/Multiplayer.h"
#include "flow/MultiplayerLoading.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "scenes/SquadScenes.h"
#include "shooter/AI.h"
#include "shooter/AIManager.h"
#include "shooter/CharacterDamage.h"
#include "shooter/EnemyCounter.h"
#include "tests/support/TestWorld.h"

#include <glm/gtx/norm.hpp>

#include <string>
#include <vector>

namespace {

// Five names to a side, one for each slot of the matchmaking screen. All ten differ, so a name in
// a message or on a bot points to one index of one list.
const std::vector<std::string> kOpponentNames = {"Ann", "Bo", "Cy", "Di", "Ed"};
const std::vector<std::string> kTeammateNames = {"Fay", "Gus", "Hal", "Ivy", "Jo"};

class SquadMatch : public testing_support::WorldTest {
protected:
    SquadMatch() { scenes::registerSquadScenes(world); }

    // A matchmaking screen that has already saved its names (switched off, so it starts nothing).
    MultiplayerLoading& savedNames() {
        // Call this before startMatch(): the match reads the saved names while it creates its
        // bots. The screen outlives the scene load, which is how names set here reach the match.
        auto& screen = world.createObject("Matchmaking").addComponent<MultiplayerLoading>();
        screen.setEnabled(false);
        screen.SavedOpponents = kOpponentNames;
        screen.SavedPlayers = kTeammateNames;
        return screen;
    }
    // The one frame after the load lets the match start and create its bots. The returned
    // reference belongs to this load; another load replaces the scene, so a test that starts the
    // match again must take the new one.
    Multiplayer& startMatch() {
        world.loadSceneNow(scenes::kMultiplayerScene);
        world.frame();
        return match();
    }
    // Looked up afresh on each call, so it follows the scene that is loaded now. It needs a match
    // scene with an object named "Scripts".
    Multiplayer& match() { return *world.find("Scripts")->getComponent<Multiplayer>(); }
    // The bots of one side that are alive and in play.
    std::vector<AI*> bots(bool opponents) {
        // Tests lean on the order of this list: the bots stand in the order they were created, so
        // index k is the k-th starter and back() is the newest. A killed bot drops out because its
        // brain is switched off, and those behind it move up one place.
        std::vector<AI*> out;
        for (AI* brain : world.findObjectsOfType<AI>()) {
            if (brain->isEnemy == opponents && brain->enabled()) {
                out.push_back(brain);
            }
        }
        return out;
    }
    // The damage is far more than a bot survives, and it goes through the bot's damage component,
    // so scoring, message and respawn follow as they do for a shot. A null attacker stands for a
    // death with no killer.
    void kill(AI& victim, eng::Transform* attacker, bool isPlayer) {
        victim.CharacterDamageComponent->ApplyDamage(1000.f, {}, {}, attacker, isPlayer, false);
    }
    eng::Transform& weapon() { return world.find("FPS Weapons")->transform(); }
    // The message is the text on the first child of the kill panel. It can be read while the panel
    // is hidden.
    std::string killMessage() {
        return match().KilledInfo->children().front()->getComponent<eng::Text>()->text;
    }
    // The spawn point a bot stands on (or has just stepped off: the points are metres apart).
    eng::GameObject* pointOf(const AI& bot, const std::vector<eng::Ref<eng::GameObject>>& points) {
        for (const eng::Ref<eng::GameObject>& p : points) {
            // The distance is squared, so 0.25 means within half a metre. A null result means that
            // the bot is near none of the points.
            if (glm::length2(p->transform().position() - bot.transform().position()) < 0.25f) {
                return p.get();
            }
        }
        return nullptr;
    }
    bool resultShown() { return match().VictoryPanel->activeSelf(); }
};

// ---------------------------------------------------------------- matchmaking

struct ScreenCase {
    double at; // seconds since the screen's first frame
    const char* timer;
    int opponents; // slots filled
    int teammates;
};

// Each step just before and just after it is due.
const ScreenCase kScreenCases[] = {
    {0.0, "12 Sec", 0, 0},   {0.95, "12 Sec", 0, 0},  {1.05, "11 Sec", 0, 0},  {1.45, "11 Sec", 0, 0},
    {1.55, "11 Sec", 1, 0},  {2.45, "10 Sec", 1, 0},  {2.55, "10 Sec", 1, 1},  {3.05, "09 Sec", 2, 1},
    {4.55, "08 Sec", 3, 1},  {5.05, "07 Sec", 3, 2},  {6.05, "06 Sec", 4, 2},  {7.45, "05 Sec", 4, 2},
    {7.55, "05 Sec", 5, 3},  {9.95, "03 Sec", 5, 3},  {10.05, "02 Sec", 5, 4}, {12.05, "00 Sec", 5, 4},
    {12.45, "00 Sec", 5, 4}, {12.55, "00 Sec", 5, 5}, {14.0, "00 Sec", 5, 5},
};

// A slot counts when its picture is plain white and its name is saved, so a picture without a
// name, or the reverse, is not counted. The two lists are read by the same index, so saved must be
// at least as long as slots.
int filled(const std::vector<eng::Ref<eng::Image>>& slots, const std::vector<std::string>& saved) {
    int n = 0;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        n += slots[k]->color == glm::vec4(1.f) && !saved[k].empty() ? 1 : 0;
    }
    return n;
}

// The table encodes three separate rhythms: the clock drops each second, an opponent is added each
// 1.5 s (1.5, 3, 4.5, 6, 7.5) and a teammate each 2.5 s (2.5, 5, 7.5, 10, 12.5). At 7.5 s both
// sides gain one, which is why that row changes two counts.
TEST_F(SquadMatch, TheScreenCountsDownAndFillsTheSlotsInTurnThenLoadsTheMatchAt21Seconds) {
    world.loadSceneNow(scenes::kMatchmakingScene);
    world.frame();
    MultiplayerLoading& screen = *MultiplayerLoading::instance;
    double now = 0.0;
    for (const ScreenCase& c : kScreenCases) {
        SCOPED_TRACE(c.at);
        // The table holds absolute times, so only the difference from the last row is stepped, and
        // the rows must be in rising order.
        world.step(c.at - now);
        now = c.at;
        EXPECT_EQ(screen.TimerText->text, c.timer);
        EXPECT_EQ(filled(screen.OpponentImages, screen.SavedOpponents), c.opponents);
        EXPECT_EQ(filled(screen.PlayerImages, screen.SavedPlayers), c.teammates);
    }
    // The last row leaves the clock at 14 s, so this steps 6.95 s to just before the load, and the
    // next 0.1 s crosses it.
    world.step(20.95 - now);
    EXPECT_EQ(world.activeSceneName(), scenes::kMatchmakingScene);
    world.step(0.1);
    EXPECT_EQ(world.activeSceneName(), scenes::kMultiplayerScene);
    ASSERT_TRUE(MultiplayerLoading::instance) << "the names stay for the match";
    EXPECT_FALSE(world.find("Matchmaking Canvas"));
    EXPECT_EQ(log.countLevel(eng::LogLevel::Warning) + log.countLevel(eng::LogLevel::Error), 0u);
}

TEST_F(SquadMatch, BothTeamsTakeTheirNamesFromTheSameSet) {
    bool seen[2] = {false, false};
    // The set is drawn at random. Eight fixed seeds give both values a chance to come up while
    // keeping the run repeatable.
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        world.random().seed(seed);
        world.loadSceneNow(scenes::kMatchmakingScene);
        world.frame();
        // The last teammate slot fills at 12.5 s, so after 13 s both saved lists are complete.
        world.step(13.0);
        const MultiplayerLoading& screen = *MultiplayerLoading::instance;
        ASSERT_TRUE(screen.a == 0 || screen.a == 1);
        seen[screen.a] = true;
        // One draw, held in a, picks the set for both teams; a pairing of set 1 with set 2 would
        // fail one of these two checks.
        EXPECT_EQ(screen.SavedOpponents,
                  screen.a == 0 ? screen.OpponentsStrings_Set_1 : screen.OpponentsStrings_Set_2);
        EXPECT_EQ(screen.SavedPlayers,
                  screen.a == 0 ? screen.PlayersStrings_Set_1 : screen.PlayersStrings_Set_2);
        for (std::size_t k = 0; k < screen.SavedPlayers.size(); ++k) {
            EXPECT_EQ(screen.PlayersTextFields[k]->text, screen.SavedPlayers[k]);
        }
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "both sets are drawn";
    EXPECT_EQ(world.findObjectsOfType<MultiplayerLoading>().size(), 1u) << "a new screen replaces the last";
}

TEST_F(SquadMatch, ShortNameSetsLeaveTheirSlotsEmptyAndSayWhy) {
    auto& screen = world.createObject("Matchmaking").addComponent<MultiplayerLoading>();
    // Both sets get the same names, so the result does not depend on which one is drawn. They must
    // be in place before the first frame, when the screen starts.
    screen.OpponentsStrings_Set_1 = screen.OpponentsStrings_Set_2 = {"Ann", "Bo"};
    screen.PlayersStrings_Set_1 = screen.PlayersStrings_Set_2 = kTeammateNames;
    world.frame();
    world.step(13.0);
    // Two names for five slots leave indices 2, 3 and 4 empty, which gives the three errors. The
    // two warnings are one for each side's saved list.
    EXPECT_EQ(screen.SavedOpponents, (std::vector<std::string>{"Ann", "Bo", "", "", ""}));
    EXPECT_EQ(screen.SavedPlayers, kTeammateNames);
    EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 3u) << "one line per empty slot";
    EXPECT_EQ(log.countLevel(eng::LogLevel::Warning), 2u) << "the saved lists were made five long";
}

// ---------------------------------------------------------------- the match

TEST_F(SquadMatch, TheMatchSwitchesOffTheLevelFlowWhateverOrderScriptsStartsIn) {
    for (bool matchFirst : {false, true}) {
        SCOPED_TRACE(matchFirst);
        // The store outlives a scene load, so it is cleared for each order; a count left by the
        // first pass would spoil the last check of the second.
        world.store().reset();
        const std::string scene = matchFirst ? "Match First" : "Level Flow First";
        // The flag is captured by value because the world keeps the builder and runs it later, at
        // the load.
        world.registerScene(scene, [matchFirst](eng::World& w) {
            eng::GameObject& scripts = w.createObject("Scripts");
            if (matchFirst) {
                scripts.addComponent<Multiplayer>().isMultiplayer = true;
            }
            scripts.addComponent<GameStat>();
            scripts.addComponent<EnemyCounter>();
            scripts.addComponent<AIManager>();
            if (!matchFirst) {
                scripts.addComponent<Multiplayer>().isMultiplayer = true;
            }
        });
        world.loadSceneNow(scene);
        world.step(0.1);
        eng::GameObject& scripts = *world.find("Scripts");
        // Switching the level flow off must not stop it from being created: the shared instance
        // has to exist, since the match still uses it, for example for the player's canvas.
        EXPECT_EQ(GameStat::instance.get(), scripts.getComponent<GameStat>()) << "created as usual";
        EXPECT_FALSE(scripts.getComponent<GameStat>()->enabled());
        EXPECT_FALSE(scripts.getComponent<EnemyCounter>()->enabled());
        EXPECT_FALSE(scripts.getComponent<AIManager>()->enabled());
        EXPECT_EQ(world.store().getInt("WeeklyCount", 0), 0) << "the level start-up never ran";
    }
}

TEST_F(SquadMatch, TheMatchStartsFourOpponentsAndTwoTeammatesNamedByTheirSpawnPoints) {
    savedNames();
    Multiplayer& m = startMatch();
    ASSERT_EQ(m.EnemiesPosition.size(), 5u);
    // There are more points than starters on both sides: four opponents use five points and two
    // teammates use four. The spare ones come into play with respawns.
    ASSERT_EQ(m.PlayerPosition.size(), 4u);
    EXPECT_EQ(m.EnemiesPositionParent->children().size(), 0u) << "the points leave their parent";
    const std::vector<AI*> opponents = bots(true);
    const std::vector<AI*> teammates = bots(false);
    ASSERT_EQ(opponents.size(), 4u);
    ASSERT_EQ(teammates.size(), 2u);
    // One index ties everything together: starter k stands on point k and carries saved name k,
    // and the point itself stores that name.
    for (std::size_t k = 0; k < opponents.size(); ++k) {
        EXPECT_EQ(pointOf(*opponents[k], m.EnemiesPosition), m.EnemiesPosition[k].get());
        EXPECT_EQ(opponents[k]->EnemyName, kOpponentNames[k]);
        EXPECT_EQ(m.EnemiesPosition[k]->getComponent<CharacterName>()->name, kOpponentNames[k]);
    }
    for (std::size_t k = 0; k < teammates.size(); ++k) {
        EXPECT_EQ(teammates[k]->EnemyName, kTeammateNames[k]);
        EXPECT_EQ(m.PlayerPosition[k]->getComponent<CharacterName>()->name, kTeammateNames[k]);
        ASSERT_TRUE(teammates[k]->TargetAIComponent) << "each teammate is set on an opponent";
        EXPECT_TRUE(teammates[k]->TargetAIComponent->isEnemy);
    }
    EXPECT_EQ(log.countLevel(eng::LogLevel::Warning) + log.countLevel(eng::LogLevel::Error), 0u);
}

TEST_F(SquadMatch, WithoutALiveMatchmakingScreenTheBotsKeepTheirOwnNames) {
    // savedNames() is left out on purpose, so there is no screen to read from. The match must
    // still start, with a log line instead of names.
    startMatch();
    for (bool side : {true, false}) {
        for (const AI* bot : bots(side)) {
            EXPECT_EQ(bot->EnemyName, side ? "Opponent" : "Teammate");
        }
    }
    EXPECT_TRUE(log.contains("Multiplayer: no matchmaking screen is live; the bots keep their own names"));
}

struct ClockCase {
    int before;
    const char* text;
};

// The text shows the time after the tick: 480 becomes 479, which is 7 * 60 + 59, so "07:59". A
// value of 60 gives "00:59", and 0 stays at 0 and does not go negative.
const ClockCase kClockCases[] = {{480, "07:59"}, {470, "07:49"}, {421, "07:00"}, {61, "01:00"}, {60, "00:59"},
                                 {11, "00:10"},  {10, "00:09"},  {6, "00:05"},   {1, "00:00"},  {0, "00:00"}};

TEST_F(SquadMatch, TheClockShowsMinutesAndTwoDigitSeconds) {
    Multiplayer& m = startMatch();
    // Stops the match's own ticking, so that only the direct calls below change the time.
    m.cancelInvoke();
    for (const ClockCase& c : kClockCases) {
        SCOPED_TRACE(c.before);
        m.MatchTime = c.before;
        m.DecreaseCounter();
        EXPECT_EQ(m.MatchTimeText->text, c.text);
        EXPECT_EQ(m.MatchTime, c.before > 0 ? c.before - 1 : 0);
    }
}

TEST_F(SquadMatch, TheClockNeverShowsEightMinutesItsFirstTextIs0759) {
    Multiplayer& m = startMatch();
    // Nothing is written until the first tick, one second in. That tick lowers the time before it
    // writes, so the full eight minutes are not seen.
    EXPECT_EQ(m.MatchTimeText->text, "");
    world.step(0.95);
    EXPECT_EQ(m.MatchTimeText->text, "");
    world.step(0.1);
    EXPECT_EQ(m.MatchTimeText->text, "07:59");
    world.step(1.0);
    EXPECT_EQ(m.MatchTimeText->text, "07:58");
}

// ---------------------------------------------------------------- kill report

TEST_F(SquadMatch, EachKillScoresForTheOtherSideRespawnsTheBotAndSaysWhoKilledWhom) {
    savedNames();
    Multiplayer& m = startMatch();
    // All three are taken before the first kill, because the lists close up afterwards: once Ann
    // is dead, index 1 is no longer Bo.
    AI& ann = *bots(true)[0];
    AI& fay = *bots(false)[0];
    AI& bo = *bots(true)[1];

    // The player's weapon as attacker, together with the player flag, gives "You" in place of a
    // name.
    kill(ann, &weapon(), true);
    EXPECT_EQ(killMessage(), "You Killed Ann");
    EXPECT_EQ(m.OpponentCount, 1);
    EXPECT_EQ(world.store().getInt("TotalKills", 0), 1) << "an opponent counts as the level's kill";

    kill(fay, &bo.transform(), false);
    EXPECT_EQ(killMessage(), "Bo Killed Fay");
    EXPECT_EQ(m.PlayerCount, 1);
    EXPECT_EQ(world.store().getInt("TotalKills", 0), 1) << "a teammate counts for no level counter";

    // With Fay dead, the second starter Gus has moved up to index 0, and Fay's replacement stands
    // behind him.
    AI& gus = *bots(false)[0];
    kill(bo, &gus.transform(), false);
    EXPECT_EQ(killMessage(), "Gus Killed Bo");
    EXPECT_EQ(m.OpponentCount, 2);

    eng::GameObject& barrel = world.createObject("Barrel");
    kill(*bots(false)[0], &barrel.transform(), false);
    EXPECT_EQ(killMessage(), "Barrel Killed Gus") << "a killer without a brain goes by its object's name";

    // Hidden by hand to show that a death without a killer still brings the panel back, with the
    // old text left on it.
    m.KilledInfo->setActive(false);
    kill(*bots(true)[0], nullptr, false);
    EXPECT_EQ(m.OpponentCount, 3);
    EXPECT_TRUE(m.KilledInfo->activeSelf()) << "shown again";
    EXPECT_EQ(killMessage(), "Barrel Killed Gus") << "no attacker, no new message";

    EXPECT_EQ(bots(true).size(), 4u) << "every killed bot is replaced at once";
    EXPECT_EQ(bots(false).size(), 2u);
    // The counts change at the kill, but the score texts are refreshed by the match's step in the
    // next frame.
    world.frame();
    // The scores are crossed: PlayerCount holds teammates killed (Fay and Gus, 2) and is shown for
    // the opponents, while OpponentCount holds opponents killed (3) and is shown for the player's
    // side.
    EXPECT_EQ(m.OpponentCountText->text, "2") << "the opponents' score: teammates killed";
    EXPECT_EQ(m.PlayerCountText->text, "3");
}

TEST_F(SquadMatch, ARespawnTakesTheNameSavedForItsRandomSpawnIndex) {
    savedNames();
    Multiplayer& m = startMatch();
    // range(0, 5) maps a draw v to floor(5 v), range(0, 4) to floor(4 v).
    for (int k : {4, 0, 2, 2}) {
        SCOPED_TRACE(k);
        // The draw is the middle of the k-th fifth, so rounding cannot tip it into a neighbour: k
        // = 4 gives 4.5 / 5 = 0.9, and floor(5 * 0.9) is 4.
        world.random().script({(static_cast<float>(k) + 0.5f) / 5.f});
        m.CreateNewEnemy();
        // The newest bot is last in the list. The repeated 2 above shows that a point can be used
        // again at once.
        const AI& bot = *bots(true).back();
        const eng::GameObject* point = pointOf(bot, m.EnemiesPosition);
        ASSERT_EQ(point, m.EnemiesPosition[static_cast<std::size_t>(k)].get());
        EXPECT_EQ(bot.EnemyName, kOpponentNames[static_cast<std::size_t>(k)]);
        EXPECT_EQ(point->getComponent<CharacterName>()->name, bot.EnemyName);
    }
    // floor(4 * 0.9) = 3, the last of the four teammate points, so the fourth saved name is
    // expected.
    world.random().script({0.9f});
    m.CreateNewPlayer();
    EXPECT_EQ(bots(false).back()->EnemyName, kTeammateNames[3]);
    // Four starters and four added by hand: CreateNewEnemy does not wait for a death and does not
    // hold the side at four.
    EXPECT_EQ(bots(true).size(), 8u);
}

TEST_F(SquadMatch, ARespawnAtAMissingSpawnPointIsSkippedWithAReason) {
    savedNames();
    Multiplayer& m = startMatch();
    // The index is still drawn from five, not from the length of the list: 0.9 gives 4, which is
    // past the three points left, and 0.1 gives 0, which is there.
    m.EnemiesPosition.resize(3);
    m.PlayerPosition.clear();
    world.random().script({0.9f, 0.1f});
    m.CreateNewEnemy();
    EXPECT_TRUE(log.contains("Multiplayer: no opponent spawn point 4 (the scene has 3); no bot is spawned"));
    EXPECT_EQ(bots(true).size(), 4u);
    m.CreateNewEnemy();
    EXPECT_EQ(bots(true).size(), 5u) << "point 0 is there";
    // With the list empty, whatever index is drawn has no point, so no teammate is added.
    m.CreateNewPlayer();
    EXPECT_EQ(bots(false).size(), 2u);
}

TEST_F(SquadMatch, ATeammateWhoseOpponentDiesIsSetOnAnotherAndNeverOnThePlayer) {
    Multiplayer& m = startMatch();
    AI& mate = *bots(false)[0];
    AI* foe = mate.TargetAIComponent.get();
    ASSERT_TRUE(foe);
    kill(*foe, &weapon(), true);
    ASSERT_TRUE(mate.TargetAIComponent);
    // Only the addresses are compared: the teammate must have let go of the dead opponent, and the
    // next check wants the new one alive.
    EXPECT_NE(mate.TargetAIComponent.get(), foe);
    EXPECT_TRUE(mate.TargetAIComponent->enabled());

    // With no opponent left, a teammate that was shot stands rather than turning on the player.
    m.CreateNewEnemy(); // one more to kill while the respawns are off
    // Without an object to create opponents from, the kills below are not replaced and the side
    // can run empty.
    m.EnemyObject = nullptr;
    // The loop runs over the list bots() returned, a copy that the kills do not alter.
    for (AI* opponent : bots(true)) {
        kill(*opponent, &weapon(), true);
    }
    // Marks the teammate as shot, the state in which it might look for someone to turn on.
    mate.damaged = true;
    world.step(0.5);
    EXPECT_FALSE(mate.target);
}

// ---------------------------------------------------------------- the end

struct EndCase {
    int opponentsKilled;
    int teammatesKilled;
    const char* result;
};

// The player's side wins only with strictly more kills: 31 to 30 is a victory, while 30 to 30 and
// 0 to 0 are defeats.
const EndCase kTimeOutCases[] = {
    {30, 30, "DEFEATED"}, {31, 30, "VICTORY"}, {29, 30, "DEFEATED"}, {0, 0, "DEFEATED"}};

TEST_F(SquadMatch, AtTimeOutTheSideWithMoreKillsWinsAndATieIsADefeat) {
    for (const EndCase& c : kTimeOutCases) {
        SCOPED_TRACE(c.opponentsKilled);
        // The result panel of the case before left the time scale at 0. Without this the new
        // match's clock would not move.
        world.time().setTimeScale(1.f);
        Multiplayer& m = startMatch();
        // With one second left, the first tick brings the time to 0 and ends the match.
        m.MatchTime = 1;
        m.OpponentCount = c.opponentsKilled;
        m.PlayerCount = c.teammatesKilled;
        world.step(1.05);
        EXPECT_EQ(m.MatchTimeText->text, "00:00");
        EXPECT_FALSE(m.flag);
        EXPECT_TRUE(bots(true).empty()) << "the opponents leave the yard";
        EXPECT_EQ(bots(false).size(), 2u);
        // The result comes 4 s after the end. The end is at 1 s, so it is due at 5 s, between this
        // check at 4.95 s and the next at 5.05 s.
        world.step(3.9);
        EXPECT_FALSE(resultShown());
        world.step(0.1);
        ASSERT_TRUE(resultShown());
        EXPECT_EQ(m.TextToShowOnPanel->text, c.result);
        // Crossed like the running score: the opponents' figure is the number of teammates killed.
        EXPECT_EQ(m.OpponentOnPanel->text, std::to_string(c.teammatesKilled));
        EXPECT_EQ(m.PlayerOnPanel->text, std::to_string(c.opponentsKilled));
        EXPECT_EQ(world.time().timeScale(), 0.f);
        // The player's own canvas is switched off under the result.
        EXPECT_FALSE(GameStat::instance->PlayerCanvas->getComponent<eng::Canvas>()->enabled());
    }
}

TEST_F(SquadMatch, TheFiftiethKillOfEitherSideEndsTheMatchInItsFrame) {
    for (bool opponentDies : {true, false}) {
        SCOPED_TRACE(opponentDies);
        world.time().setTimeScale(1.f);
        Multiplayer& m = startMatch();
        world.step(2.0);
        (opponentDies ? m.OpponentCount : m.PlayerCount) = 49;
        // The kill lands late in a frame, after the match's own every-frame step.
        AI& victim = *bots(opponentDies)[0];
        // The call captures the locals by reference; the loop below steps frames until it has run,
        // so they are still alive.
        world.system<eng::TweenSystem>().delayedCall(0.1f, [&] { kill(victim, &weapon(), true); });
        // The other side's count is 0, so the sum reaches 50 exactly when the one side does. The
        // limit of 20 frames keeps a kill that does not arrive from looping forever, and the
        // assertion below then fails.
        for (int frame = 0; frame < 20 && m.OpponentCount + m.PlayerCount < 50; ++frame) {
            world.frame();
        }
        ASSERT_EQ(m.OpponentCount + m.PlayerCount, 50);
        EXPECT_FALSE(m.flag) << "ended in the frame of the kill";
        // The kill creates a replacement first, and the end then has to remove that one along with
        // the others.
        EXPECT_TRUE(bots(true).empty()) << "the new opponent too";
        const int clockAtEnd = m.MatchTime;
        world.step(3.9);
        EXPECT_FALSE(resultShown());
        EXPECT_LT(m.MatchTime, clockAtEnd) << "the clock runs on until the result";
        // Together with the step before, this is 4.05 s after the end, just past the 4 s delay.
        world.step(0.15);
        ASSERT_TRUE(resultShown());
        EXPECT_EQ(m.TextToShowOnPanel->text, opponentDies ? "VICTORY" : "DEFEATED");
        EXPECT_EQ(world.time().timeScale(), 0.f);
        const int clockAtResult = m.MatchTime;
        // Five seconds of stepping at time scale 0 must not bring a single tick of the match
        // clock.
        world.step(5.0);
        EXPECT_EQ(m.MatchTime, clockAtResult) << "time stands still on the result";
    }
}

// The result panel leads to the menu; after the player's death the level's fail screen retries the match,
// whose bots still carry the saved names.
TEST_F(SquadMatch, TheResultLeadsHomeAndARetryAfterThePlayersDeathStartsTheMatchAgain) {
    // An empty menu is enough here, as only the active scene's name is checked.
    world.registerScene("MainMenu", [](eng::World& w) { w.createObject("Menu"); });
    savedNames();
    Multiplayer& m = startMatch();
    m.MatchTime = 1;
    // One second to the last tick and 4 s to the result panel.
    world.step(5.1);
    ASSERT_EQ(world.time().timeScale(), 0.f);
    EXPECT_TRUE(
        world.find("GamePlay Canvas/Victory Panel/Home Button")->getComponent<eng::Button>()->click());
    // The button is clicked at time scale 0, and the menu must still be reached.
    world.step(1.1);
    EXPECT_EQ(world.activeSceneName(), "MainMenu");

    // The second match starts from the menu, so the saved names have to last through two more
    // loads.
    startMatch();
    world.find("FPS Player")->getComponent<FPSPlayer>()->ApplyDamage(1000.f, nullptr, false);
    world.step(0.1);
    EXPECT_TRUE(world.find("GamePlay Canvas/Fail Screen/Retry Button")->getComponent<eng::Button>()->click());
    // Long enough for the retry's loading screen to finish and the match to load.
    world.step(11.0);
    EXPECT_EQ(world.activeSceneName(), scenes::kMultiplayerScene);
    // The scene's name is the same before and after a retry, so the name proves nothing. Without a
    // reload, more than 11 s would have passed since the level was loaded.
    EXPECT_LT(world.time().timeSinceLevelLoad(), 2.0) << "loaded again";
    EXPECT_EQ(bots(true)[0]->EnemyName, kOpponentNames[0]);
}

} // namespace
