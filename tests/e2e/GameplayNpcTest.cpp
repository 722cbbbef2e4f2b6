// The level scene's hide-mode actors in-process: the room NPCs each role spawns and the Monster role's win,
// the seeker's gate by role and after a death, its blow, its spawn by chapter, and the knife and the
// automatic attack on a room NPC in front of the player.
#include "flow/GameStat.h"
#include "flow/LevelSceneContext.h"
#include "hideseek/FleeAISpawner.h"
#include "hideseek/QuellarySingleton.h"
#include "hideseek/RagdollDeath.h"
#include "hideseek/RoomFleeDamageReceiver.h"
#include "hideseek/RoomWorkNPC_AI.h"
#include "hideseek/SeekerSpawnManager.h"
#include "hideseek/SimpleSeekerAI.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/Scenes.h"
#include "shooter/AI.h"
#include "tests/support/TestWorld.h"
#include "ui/SeekerWarningHUD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

constexpr int kFps = 60;
constexpr int kHuman = 0;
constexpr int kMonster = 1;

class GameplayNpc : public testing_support::WorldTest {
protected:
    GameplayNpc() { scenes::registerBuildScenes(world); }

    // The level with its NPCs in: they come one second after the environment binds.
    void startLevel(int role, int level = 0) {
        world.store().setInt("PREF_ROLE", role);
        world.store().setInt("Level", level);
        world.loadSceneNow(scenes::kGameplayScene);
        world.stepFrames(1);
        runTo(1.5);
        round = QuellarySingleton::instance.get();
        spawner = world.findObjectOfType<FleeAISpawner>();
        seeker = world.findObjectOfType<SimpleSeekerAI>();
        ASSERT_NE(round, nullptr);
        ASSERT_NE(spawner, nullptr);
        ASSERT_NE(seeker, nullptr);
    }
    void runTo(double seconds) {
        while (world.time().time() < seconds - 1e-6) {
            world.stepFrames(1);
        }
    }
    std::vector<RoomWorkNPC_AI*> npcs() const { return world.findObjectsOfType<RoomWorkNPC_AI>(); }
    FPSPlayer& body() const { return *GameStat::instance->PlayerScr; }
    glm::vec3 seekerAt() const { return seeker->transform().position(); }
    // Holds one NPC still 1.5 m in front of the player's view.
    RoomWorkNPC_AI& npcInFront() {
        RoomWorkNPC_AI& ai = *npcs().front();
        ai.setEnabled(false);
        const eng::Transform& cam = world.find("Main Camera")->transform();
        glm::vec3 ahead = cam.forward();
        ahead.y = 0.f;
        const glm::vec3 at = cam.position() + glm::normalize(ahead) * 1.5f;
        ai.agent->warp({at.x, 0.f, at.z});
        ai.agent->setStopped(true);
        return ai;
    }
    float healthOf(const RoomWorkNPC_AI& ai) const {
        return ai.getComponent<RoomFleeDamageReceiver>()->health;
    }

    QuellarySingleton* round = nullptr;
    FleeAISpawner* spawner = nullptr;
    SimpleSeekerAI* seeker = nullptr;
};

// Five monsters' prey, with no hunter (the level's seeker is none of theirs); four deaths count down and the
// fifth wins.
TEST_F(GameplayNpc, TheMonsterRoleSpawnsFiveAndTheLastDeathWins) {
    startLevel(kMonster);
    ASSERT_EQ(npcs().size(), 5u);
    for (RoomWorkNPC_AI* ai : npcs()) {
        EXPECT_FALSE(ai->hunter);
        EXPECT_EQ(ai->roomVolume.get(), LevelSceneContext::instance->fleeRoomVolume.get());
        EXPECT_FALSE(ai->agent->isStopped()) << "released and walking";
    }
    EXPECT_EQ(npcs().front()->workPoints.size(), LevelSceneContext::instance->taskInteractionPoints.size());
    const std::vector<RoomWorkNPC_AI*> all = npcs();
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i]->getComponent<RoomFleeDamageReceiver>()->ApplyDamage(60.f, {}, {}, &body().transform(), true,
                                                                    false, nullptr, 0.f);
        EXPECT_EQ(spawner->_aliveCount, static_cast<int>(4 - i));
        EXPECT_EQ(round->GameplayStarted, i < 4) << "death " << i + 1;
    }
    EXPECT_TRUE(GameStat::instance->CelebrationPrefab.front()->activeSelf());
    // A report with none left changes nothing: the win came once.
    GameStat::instance->CelebrationPrefab.front()->setActive(false);
    round->GameplayStarted = true;
    all[0]->OnDead.raise(all[0]);
    EXPECT_FALSE(GameStat::instance->CelebrationPrefab.front()->activeSelf());
    EXPECT_TRUE(round->GameplayStarted);
}

// The seeker's kills count down as well, but a Human wins nothing by them.
TEST_F(GameplayNpc, TheHumanRoleSpawnsFourAndTheirDeathsWinNothing) {
    startLevel(kHuman);
    ASSERT_EQ(npcs().size(), 4u);
    for (RoomWorkNPC_AI* ai : npcs()) {
        ai->Kill();
        ai->getComponent<RagdollDeath>()->Die({0.f, 0.f, 1.f}, 8.f);
    }
    EXPECT_EQ(spawner->_aliveCount, 0);
    EXPECT_TRUE(round->GameplayStarted);
    EXPECT_FALSE(GameStat::instance->CelebrationPrefab.front()->activeSelf());
}

// A Human who stands at the spawn is no threat, and the seeker is nobody's hunter: while it patrols, strikes
// and maybe catches the player, no room NPC runs.
TEST_F(GameplayNpc, AnIdleHumansNpcsNeverFleeTheSeeker) {
    for (int level : {0, 1, 2}) {
        startLevel(kHuman, level);
        const double end = world.time().time() + 60.0;
        while (world.time().time() < end) {
            world.stepFrames(1);
            for (const RoomWorkNPC_AI* ai : npcs()) {
                ASSERT_NE(ai->state, RoomWorkNPC_AI::AIState::Flee)
                    << "level " << level << ", " << ai->name() << " at " << world.time().time() << " s";
            }
        }
    }
}

// From the frame the NPCs come in, in either role and whatever the seed: they stand apart (80 % of two
// agent radii at least, though made two or three to a creation point), and the first brain tick sends each
// to one of the level's task points.
class GameplayNpcSpawn : public GameplayNpc,
                         public testing::WithParamInterface<std::tuple<int, std::uint32_t>> {};

TEST_P(GameplayNpcSpawn, SpawnedNpcsStandApartAndHeadForTheTaskPoints) {
    const auto [role, seed] = GetParam();
    world.random().seed(seed);
    world.store().setInt("PREF_ROLE", role);
    world.store().setInt("Level", static_cast<int>(seed % 3));
    world.loadSceneNow(scenes::kGameplayScene);
    while (npcs().empty()) {
        world.stepFrames(1);
    }
    const float apart = 0.8f * 2.f * world.system<eng::NavMesh>().agentShape().radius;
    std::vector<glm::vec3> tasks;
    for (const eng::Ref<eng::GameObject>& p : LevelSceneContext::instance->taskInteractionPoints) {
        tasks.push_back(p->transform().position());
    }
    const auto atATask = [&](glm::vec3 d) {
        return std::any_of(tasks.begin(), tasks.end(),
                           [&](glm::vec3 t) { return glm::distance(t, d) < 0.6f; });
    };
    for (int frame = 0; frame < 600; ++frame) {
        world.stepFrames(1);
        const std::vector<RoomWorkNPC_AI*> all = npcs();
        for (std::size_t a = 0; a < all.size(); ++a) {
            if (frame == 0) {
                EXPECT_EQ(all[a]->state, RoomWorkNPC_AI::AIState::GoWorkPoint) << all[a]->name();
                EXPECT_TRUE(atATask(all[a]->agent->destination())) << all[a]->name();
            }
            for (std::size_t b = a + 1; b < all.size(); ++b) {
                const glm::vec3 d = all[a]->transform().position() - all[b]->transform().position();
                ASSERT_GE(glm::length(glm::vec2(d.x, d.z)), apart) << "frame " << frame;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RolesAndSeeds, GameplayNpcSpawn,
                         testing::Combine(testing::Values(kHuman, kMonster), testing::Values(1u, 2u, 3u)));

// The seeker shows and hides the warning the level's HUD publishes.
TEST_F(GameplayNpc, TheSeekerTakesTheHudsWarning) {
    startLevel(kHuman);
    ASSERT_TRUE(SeekerWarningHUD::Instance);
    ASSERT_TRUE(SeekerWarningHUD::Instance->warningImage);
    EXPECT_EQ(seeker->Warning.get(), SeekerWarningHUD::Instance->warningImage.get());
}

TEST_F(GameplayNpc, TheSeekerIsFrozenThroughTheCountdownThenHunts) {
    startLevel(kHuman);
    const glm::vec3 waiting = seekerAt();
    runTo(2.9);
    EXPECT_EQ(seekerAt(), waiting);
    EXPECT_TRUE(seeker->holdsStill());
    runTo(6.0);
    EXPECT_GT(glm::distance(seekerAt(), waiting), 1.f);
}

// In the Monster role the seeker gate never opens: the roamer's repaths move nothing either.
TEST_F(GameplayNpc, InTheMonsterRoleTheSeekerNeverMoves) {
    startLevel(kMonster);
    const glm::vec3 waiting = seekerAt();
    runTo(20.0);
    EXPECT_EQ(seekerAt(), waiting);
    EXPECT_FALSE(round->GameplayStartSeeker);
}

// A death during the countdown closes both gates, and the countdown's end leaves the seeker's shut: a dead
// player is nobody to hunt.
TEST_F(GameplayNpc, AfterADeathInTheCountdownTheSeekerStaysPut) {
    startLevel(kHuman);
    body().ApplyDamage(1000.f);
    ASSERT_LT(body().hitPoints, 1.f);
    const glm::vec3 waiting = seekerAt();
    runTo(10.0);
    EXPECT_FALSE(round->GameplayStartSeeker);
    EXPECT_EQ(seekerAt(), waiting);
}

// Once released, a player within reach in front of the seeker is struck at once and dies of it, even at
// full hit points (the level starts the body at half).
TEST_F(GameplayNpc, TheSeekersBlowKillsThePlayer) {
    startLevel(kHuman);
    runTo(3.5);
    body().hitPoints = body().maximumHitPoints;
    const eng::Transform& s = seeker->transform();
    eng::GameObject& player = body().gameObject();
    player.transform().setPosition(s.position() + s.forward() * 1.f + glm::vec3(0.f, 1.05f, 0.f));
    runTo(4.0);
    EXPECT_LT(body().hitPoints, 1.f);
    EXPECT_EQ(GameStat::instance->State, GameStat::GameState::Failed);
    EXPECT_FALSE(round->GameplayStartSeeker);
}

// Chapters of five levels; a negative level takes the first, later ones the last; a second spawn in the same
// chapter moves the one seeker back to its spawn point.
TEST_F(GameplayNpc, TheSpawnManagerPicksTheSeekerByChapter) {
    startLevel(kHuman);
    SeekerSpawnManager& m = *LevelSceneContext::instance->seekSpawnManager;
    const struct {
        int chapterSize;
        int level;
        const char* seeker;
    } table[] = {{5, 7, "Clown Seeker"},
                 {5, -3, "Butcher Seeker"},
                 {5, 40, "Yeti Seeker"},
                 {0, 1, "Clown Seeker"},
                 {0, 9, "Yeti Seeker"}};
    for (const auto& row : table) {
        m.chapterSize = row.chapterSize;
        const eng::GameObject* s = m.SpawnSeekerForLevel(row.level, nullptr);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->name(), row.seeker) << "level " << row.level;
        EXPECT_GE(m.chapterSize, 1);
        world.frame();
    }
    m.chapterSize = 5;
    eng::GameObject* first = m.SpawnSeekerForLevel(5, nullptr);
    first->transform().setPosition(first->transform().position() + glm::vec3(3.f, 0.f, 0.f));
    eng::GameObject* again = m.SpawnSeekerForLevel(6, nullptr);
    EXPECT_EQ(again, first);
    EXPECT_NEAR(
        glm::distance(again->transform().position(), m.monsterSeekerSpawnPoint->transform().position()), 0.f,
        0.01f);
    world.frame();
    EXPECT_EQ(world.findObjectsOfType<SimpleSeekerAI>().size(), 2u)
        << "the environment's and the spawned one";
    ASSERT_TRUE(SeekerWarningHUD::Instance);
    EXPECT_EQ(SeekerWarningHUD::Instance->seekerCount(), 1u) << "the spawned seeker, listed once";
    m.DespawnActiveSeeker();
    EXPECT_EQ(SeekerWarningHUD::Instance->seekerCount(), 0u);

    world.store().setInt("PREF_ROLE", kMonster);
    EXPECT_EQ(m.SpawnSeekerForLevel(0, nullptr), nullptr);
}

// The knife (weapon 18) swung at a room NPC in front of the player hurts it, in both roles. A Monster needs
// no press: the automatic attack swings it.
TEST_F(GameplayNpc, TheKnifeHurtsARoomNpcAsHuman) {
    startLevel(kHuman);
    ASSERT_EQ(world.findObjectOfType<PlayerWeapons>()->currentWeapon, 18);
    RoomWorkNPC_AI& ai = npcInFront();
    world.step(0.5);
    EXPECT_FLOAT_EQ(healthOf(ai), 50.f) << "no automatic attack for a Human";
    world.system<eng::Input>().press("Fire");
    world.step(0.5);
    EXPECT_LT(healthOf(ai), 50.f);
    EXPECT_TRUE(ai.isDead) << "a knife blow of 60 kills";
}

// The Monster's automatic attack fires at the room NPC under the crosshair, without a press.
TEST_F(GameplayNpc, TheMonstersAutomaticAttackFiresAtARoomNpc) {
    startLevel(kMonster);
    EXPECT_EQ(world.store().getInt("AutoShoot", 0), 1);
    WeaponBehavior* knife = world.findObjectOfType<PlayerWeapons>()->CurrentWeaponBehaviorComponent.get();
    ASSERT_NE(knife, nullptr);
    const double before = knife->lastFireTime;
    RoomWorkNPC_AI& ai = npcInFront();
    world.step(0.5);
    EXPECT_GT(knife->lastFireTime, before);
    EXPECT_TRUE(ai.isDead);
}

// A shooter enemy's body part under the Monster's crosshair: the target label turns red, and only with the
// saved automatic attack on does the knife fire at it on its own; a brain that is no enemy turns the label
// green.
TEST_F(GameplayNpc, TheAutomaticAttackFiresAtALivingEnemyUnderTheCrosshairOnlyWhenSwitchedOn) {
    struct Case {
        bool enemy;
        int autoShoot;
        bool fires;
        glm::vec4 label;
    };
    const Case cases[] = {{true, 1, true, {1.f, 0.f, 0.f, 1.f}},
                          {true, 0, false, {1.f, 0.f, 0.f, 1.f}},
                          {false, 1, false, {0.f, 1.f, 0.f, 1.f}}};
    for (const Case& c : cases) {
        startLevel(kMonster);
        for (RoomWorkNPC_AI* npc : npcs()) {
            npc->gameObject().setActive(false); // only the enemy stands in the ray
        }
        const eng::Transform& cam = world.find("Main Camera")->transform();
        eng::GameObject& enemy = scenes::buildShooterEnemy(world, scenes::monsterEnemyLooks().front());
        AI& brain = *enemy.getComponent<AI>();
        brain.isEnemy = c.enemy;
        brain.setEnabled(false);
        const eng::Transform& chest = enemy.transform().find("Chest")->gameObject().transform();
        enemy.transform().setPosition(cam.position() + cam.forward() * 1.5f -
                                      (chest.position() - enemy.transform().position()));
        world.store().setInt("AutoShoot", c.autoShoot);
        WeaponBehavior* knife = world.findObjectOfType<PlayerWeapons>()->CurrentWeaponBehaviorComponent.get();
        ASSERT_NE(knife, nullptr);
        const double before = knife->lastFireTime;
        world.step(0.5);
        const std::string what =
            std::string(c.enemy ? "enemy" : "not an enemy") + ", AutoShoot " + std::to_string(c.autoShoot);
        EXPECT_EQ(knife->lastFireTime > before, c.fires) << what;
        const auto* label = world.findObjectOfType<FPSPlayer>()->HPText->getComponent<eng::Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->color, c.label) << what;
    }
}

} // namespace
