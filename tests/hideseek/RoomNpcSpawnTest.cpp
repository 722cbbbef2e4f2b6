// The room NPC spawner, the damage entry and the ragdoll death: counts per role, creation points in turn,
// HUD slots, the hunter and the release, a respawn, the count of the living, hits and the throw.
#include "flow/GameStat.h"
#include "hideseek/FleeAISpawner.h"
#include "hideseek/MonsterTransformManager.h"
#include "hideseek/QuellarySingleton.h"
#include "hideseek/SimpleSeekerAI.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "tests/hideseek/CrowdFixture.h"

#include <gtest/gtest.h>

namespace {

using hideseek_test::CrowdTest;

// Mass of each body part. The throw test divides its impulse by this: 6 / 10 gives a speed of 0.6.
constexpr float kPartMass = 10.f;

struct TemplateOptions {
    bool frozen = false;
    bool brain = true;
    const char* hip = "Hips";
    eng::GameObject* hunter = nullptr; // named by the template
};

eng::GameObject& buildNpc(eng::World& w, const TemplateOptions& o) {
    eng::GameObject& npc = w.createObject("Test NPC");
    npc.setLayer(13);
    npc.addComponent<eng::NavAgent>();
    if (o.brain) {
        auto& ai = npc.addComponent<RoomWorkNPC_AI>();
        ai.startFrozen = o.frozen;
        ai.hunter = o.hunter;
    }
    npc.addComponent<RoomFleeDamageReceiver>();
    npc.addComponent<RagdollDeath>();
    float height = 1.6f;
    for (const char* part : {"Spine", o.hip}) {
        eng::GameObject& p = w.createObject(part, &npc);
        p.transform().setLocalPosition({0.f, height, 0.f});
        height -= 0.7f;
        p.addComponent<eng::Rigidbody>().mass = kPartMass;
        p.addComponent<eng::SphereCollider>().radius = 0.2f;
    }
    return npc;
}

eng::Template npcTemplate(TemplateOptions o = {}) {
    // The options are captured by value, because the template runs later, inside the spawner, when
    // the argument is gone.
    return [o](eng::World& w) -> eng::GameObject& { return buildNpc(w, o); };
}

class SpawnTest : public CrowdTest {
protected:
    // Puts the points on a line at z = 2, 4 m apart from x = -4, so three points give -4, 0 and 4.
    // The counts per role are left at the spawner's defaults, which the tests expect to be 5 for
    // Monster and 4 for Human.
    FleeAISpawner& spawner(int points, std::vector<eng::Template> templates = {npcTemplate()}) {
        auto& s = world.createObject("Spawner").addComponent<FleeAISpawner>();
        s.fleePrefabs = std::move(templates);
        for (int i = 0; i < points; ++i) {
            eng::GameObject& p = world.createObject("Spawn " + std::to_string(i));
            p.transform().setPosition({-4.f + 4.f * static_cast<float>(i), 0.f, 2.f});
            s.spawnPoints.emplace_back(&p);
        }
        return s;
    }
    // Searches the whole world, not one spawner's list, so it also reveals NPCs left over from an
    // earlier spawn.
    std::vector<RoomWorkNPC_AI*> npcs() const { return world.findObjectsOfType<RoomWorkNPC_AI>(); }
};

TEST_F(SpawnTest, EachRoleGetsItsCountAtTheCreationPointsInTurn) {
    FleeAISpawner& s = spawner(3);
    s.SpawnForRole(PlayerRole::Monster, player);
    ASSERT_EQ(s._spawned.size(), 5u);
    EXPECT_EQ(s._aliveCount, 5);
    // The second round of points is taken: those NPCs stand beside them, one spacing (two radii) off.
    const float xs[] = {-4.f, 0.f, 4.f, -4.f, 0.f};
    const float spacing = 2.f * world.system<eng::NavMesh>().agentShape().radius;
    for (std::size_t i = 0; i < 5; ++i) {
        const glm::vec3 at = s._spawned[i]->transform().position();
        const float off = glm::length(glm::vec2(at.x - xs[i], at.z - 2.f));
        EXPECT_NEAR(off, i < 3 ? 0.f : spacing, 0.01f) << "NPC " << i;
        RoomWorkNPC_AI& ai = *s._spawned[i]->getComponent<RoomWorkNPC_AI>();
        EXPECT_EQ(ai.player.get(), player);
        EXPECT_FALSE(ai.startFrozen);
    }
    const std::vector<eng::Ref<eng::GameObject>> first = s._spawned;

    s.SpawnForRole(PlayerRole::Human, player);
    world.frame();
    EXPECT_EQ(s._spawned.size(), 4u);
    EXPECT_EQ(s._aliveCount, 4);
    EXPECT_EQ(npcs().size(), 4u) << "the previous NPCs are destroyed";
    for (const auto& old : first) {
        EXPECT_FALSE(old);
    }
}

// The spawner hands over no hunter, even with a seeker in the level: only a template that names one keeps it.
TEST_F(SpawnTest, HudSlotsGoToTheFirstNpcsAndOnlyTheTemplateNamesAHunter) {
    FleeAISpawner& s = spawner(2);
    for (int i = 0; i < 4; ++i) {
        eng::GameObject& slot = world.createObject("Slot");
        auto& icon = slot.addComponent<eng::Image>();
        auto& cross = world.createObject("Cross", &slot).addComponent<eng::Image>();
        s.npcIcons.push_back({&icon, &cross, {}});
    }
    eng::GameObject& seeker = world.createObject("Seeker");
    seeker.addComponent<SimpleSeekerAI>();
    s.SpawnForRole(PlayerRole::Monster, player);
    for (std::size_t i = 0; i < 5; ++i) {
        const RoomWorkNPC_AI& ai = *s._spawned[i]->getComponent<RoomWorkNPC_AI>();
        EXPECT_FALSE(ai.hunter) << "NPC " << i;
        EXPECT_EQ(static_cast<bool>(ai.UiIconRef.icon), i < 4) << "NPC " << i;
    }
    EXPECT_FALSE(s.npcIcons[0].crossImg->gameObject().activeSelf());

    RoomWorkNPC_AI& first = *s._spawned[0]->getComponent<RoomWorkNPC_AI>();
    first.Kill();
    first.getComponent<RagdollDeath>()->Die({1.f, 0.f, 0.f}, 6.f);
    EXPECT_TRUE(s.npcIcons[0].crossImg->gameObject().activeSelf()) << "the dead NPC's face is crossed out";
    EXPECT_EQ(s._aliveCount, 4);

    s.fleePrefabs = {npcTemplate({.hunter = hunter})};
    s.SpawnForRole(PlayerRole::Human, player);
    for (const eng::Ref<eng::GameObject>& npc : s._spawned) {
        EXPECT_EQ(npc->getComponent<RoomWorkNPC_AI>()->hunter.get(), hunter);
    }
}

// A template made frozen has its agent stopped by its creation step; the release starts it walking.
TEST_F(SpawnTest, TheReleaseStartsAFrozenTemplate) {
    FleeAISpawner& s = spawner(1, {npcTemplate({.frozen = true})});
    // 10 m from the spawn point at (-4, 0, 2), so an NPC that walks towards it easily covers the
    // half metre asked for below.
    s.workPoints = workPoints({{4.f, 0.f, -4.f}});
    s.SpawnForRole(PlayerRole::Human, player);
    const glm::vec3 start = s._spawned[0]->transform().position();
    const auto* agent = s._spawned[0]->getComponent<eng::NavAgent>();
    // Checked before any world step, so the release must already have happened within
    // SpawnForRole.
    EXPECT_FALSE(agent->isStopped());
    world.step(3.0);
    EXPECT_GT(glm::distance(s._spawned[0]->transform().position(), start), 0.5f);
}

// Five NPCs made on one creation point stand apart from the first frame on (80 % of two agent radii at
// least), each on the mesh and walking off to work: the first brain tick after the release heads for a
// task point, for a template made frozen as for one that was not.
TEST_F(SpawnTest, NpcsMadeOnOnePointStandApartAndHeadForWork) {
    for (const bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen template" : "unfrozen template");
        FleeAISpawner& s = spawner(1, {npcTemplate({.frozen = frozen})});
        s.workPoints = workPoints({{5.f, 0.f, -5.f}, {-5.f, 0.f, -5.f}});
        s.SpawnForRole(PlayerRole::Monster, player);
        const float apart = 0.8f * 2.f * world.system<eng::NavMesh>().agentShape().radius;
        const auto closest = [&] {
            float best = 1e9f;
            for (std::size_t a = 0; a < s._spawned.size(); ++a) {
                for (std::size_t b = a + 1; b < s._spawned.size(); ++b) {
                    glm::vec3 d =
                        s._spawned[a]->transform().position() - s._spawned[b]->transform().position();
                    best = std::min(best, glm::length(glm::vec2(d.x, d.z)));
                }
            }
            return best;
        };
        EXPECT_GE(closest(), apart) << "as made";
        world.frame(); // the first brain tick
        for (const eng::Ref<eng::GameObject>& npc : s._spawned) {
            const RoomWorkNPC_AI& ai = *npc->getComponent<RoomWorkNPC_AI>();
            EXPECT_EQ(ai.state, RoomWorkNPC_AI::AIState::GoWorkPoint);
            EXPECT_NEAR(std::abs(ai.agent->destination().x), 5.f, 0.1f);
            EXPECT_NEAR(ai.agent->destination().z, -5.f, 0.1f);
            EXPECT_FALSE(ai.agent->isStopped());
        }
        for (int f = 0; f < 60; ++f) {
            EXPECT_GE(closest(), apart) << "frame " << f;
            world.frame();
        }
        s.Clear();
        world.frame();
    }
}

// Only NPCs are counted, and a spawn that creates nothing starts from zero: neither can hold the win back.
TEST_F(SpawnTest, TheCountHoldsOnlyNpcsOfTheLastSpawn) {
    // Without a brain the five objects are still created and listed, but none of them adds to the
    // count.
    FleeAISpawner& s = spawner(1, {npcTemplate({.brain = false})});
    s.SpawnForRole(PlayerRole::Monster, player);
    EXPECT_EQ(s._spawned.size(), 5u);
    EXPECT_EQ(s._aliveCount, 0);

    s.fleePrefabs = {npcTemplate()};
    s.SpawnForRole(PlayerRole::Monster, player);
    EXPECT_EQ(s._aliveCount, 5);
    // The count stands at 5 here, so the next spawn, with no templates, shows that it is reset and
    // not merely left at zero.
    s.fleePrefabs.clear();
    s.SpawnForRole(PlayerRole::Monster, player);
    world.frame();
    EXPECT_EQ(s._aliveCount, 0);
    EXPECT_TRUE(npcs().empty());
}

TEST_F(SpawnTest, TwoHitsOfThirtyKillAndTheBodyIsThrownFromTheWeapon) {
    FleeAISpawner& s = spawner(1);
    s.humanCount = 1; // alone: no neighbour's kinematic parts push the body
    s.SpawnForRole(PlayerRole::Human, player);
    eng::GameObject& npc = *s._spawned[0];
    auto& receiver = *npc.getComponent<RoomFleeDamageReceiver>();
    auto& ai = *npc.getComponent<RoomWorkNPC_AI>();
    eng::GameObject& weapon = world.createObject("Weapon");
    // 3 m from the NPC on the -x side and at the same height, so a throw away from the weapon goes
    // along +x.
    weapon.transform().setPosition(npc.transform().position() - glm::vec3(3.f, 0.f, 0.f));

    receiver.ApplyDamage(30.f, {}, {}, &weapon.transform(), true, false, nullptr, 0.f);
    EXPECT_FALSE(ai.isDead);
    receiver.ApplyDamage(30.f, {}, {}, &weapon.transform(), true, false, nullptr, 0.f);
    // Two hits of 30 end at -10, so health went from 50 to 20 to -10: the first hit leaves the NPC
    // alive and health is not clamped at zero.
    EXPECT_FLOAT_EQ(receiver.health, -10.f);
    EXPECT_TRUE(ai.isDead);
    receiver.ApplyDamage(30.f, {}, {}, &weapon.transform(), true, false, nullptr, 0.f);
    EXPECT_FLOAT_EQ(receiver.health, -10.f) << "a dead NPC ignores hits";
    EXPECT_EQ(s._aliveCount, 0);

    const auto* hip = npc.transform().find("Hips")->gameObject().getComponent<eng::Rigidbody>();
    const auto* spine = npc.transform().find("Spine")->gameObject().getComponent<eng::Rigidbody>();
    EXPECT_FALSE(hip->isKinematic);
    EXPECT_TRUE(hip->useGravity);
    world.step(0.02); // one physics step
    const glm::vec3 v = hip->velocity();
    // The direction is the 3 m offset plus a lift of 0.2, normalised, and the impulse of 6 is
    // divided by the mass, so x is about 0.599. The y part is not compared, because gravity has
    // already acted on it during the step.
    const glm::vec3 expected = glm::normalize(glm::vec3(3.f, 0.2f, 0.f)) * (6.f / kPartMass);
    EXPECT_NEAR(v.x, expected.x, 1e-3f) << "away from the weapon, as a change of momentum";
    EXPECT_NEAR(v.z, 0.f, 1e-3f);
    // The template adds no joints between the parts, so the moving hip does not drag the spine
    // along.
    EXPECT_NEAR(spine->velocity().x, 0.f, 1e-4f) << "only the hip is thrown";
}

// The Monster's win comes with the fifth death only: each death before it counts down and the gate stays
// open. A Human wins nothing by the same deaths.
TEST_F(SpawnTest, OnlyTheLastDeathOfAMonstersPreyWins) {
    eng::GameObject& flow = world.createObject("Level Flow");
    flow.setActive(false); // runs no level start of its own
    GameStat& level = flow.addComponent<GameStat>();
    GameStat::instance = &level;
    MonsterTransformManager& roles = flow.addComponent<MonsterTransformManager>();
    level.monsterTransformManager = &roles;
    eng::GameObject& celebration = world.createObject("Celebration");
    celebration.setActive(false);
    level.CelebrationPrefab = {&celebration};
    eng::GameObject& roundObj = world.createObject("Round");
    roundObj.setActive(false);
    QuellarySingleton& round = roundObj.addComponent<QuellarySingleton>();
    QuellarySingleton::instance = &round;

    FleeAISpawner& s = spawner(2);
    for (const PlayerRole role : {PlayerRole::Monster, PlayerRole::Human}) {
        SCOPED_TRACE(toString(role));
        store().setInt("PREF_ROLE", static_cast<int>(role));
        roles.currentRole = role;
        round.GameplayStarted = true;
        s.SpawnForRole(role, player);
        const std::vector<eng::Ref<eng::GameObject>> prey = s._spawned;
        for (std::size_t i = 0; i < prey.size(); ++i) {
            prey[i]->getComponent<RoomFleeDamageReceiver>()->ApplyDamage(60.f, {}, {}, &player->transform(),
                                                                         true, false, nullptr, 0.f);
            const bool last = i + 1 == prey.size();
            const bool won = last && role == PlayerRole::Monster;
            EXPECT_EQ(s._aliveCount, static_cast<int>(prey.size() - i - 1)) << "death " << i + 1;
            EXPECT_EQ(celebration.activeSelf(), won) << "death " << i + 1;
            EXPECT_EQ(round.GameplayStarted, !won) << "death " << i + 1;
        }
        celebration.setActive(false);
    }
}

// The hip is found by name in any case; a ragdoll without one throws its first body. A second Die does
// nothing: one report, one count.
TEST_F(SpawnTest, TheHipIsFoundInAnyCaseAndDieRunsOnce) {
    FleeAISpawner& s = spawner(1, {npcTemplate({.hip = "MIXAMORIG:HIP"})});
    s.SpawnForRole(PlayerRole::Human, player);
    RagdollDeath& ragdoll = *s._spawned[0]->getComponent<RagdollDeath>();
    EXPECT_EQ(ragdoll.impulseBody()->name(), "MIXAMORIG:HIP");
    int reports = 0;
    s._spawned[0]->getComponent<RoomWorkNPC_AI>()->OnDead.add([&](RoomWorkNPC_AI*) { ++reports; });
    ragdoll.Die({0.f, 0.f, 1.f}, 7.f);
    ragdoll.Die({0.f, 0.f, 1.f}, 7.f);
    // Kill is not called here, so the report comes from Die itself, and the second Die adds none.
    EXPECT_EQ(reports, 1);
    // Four humans by default, less the one that died.
    EXPECT_EQ(s._aliveCount, 3);

    // "Pelvis" does not contain "hip", so the search by name fails and the first body, Spine, is
    // taken.
    FleeAISpawner& other = spawner(1, {npcTemplate({.hip = "Pelvis"})});
    other.SpawnForRole(PlayerRole::Human, player);
    EXPECT_EQ(other._spawned[0]->getComponent<RagdollDeath>()->impulseBody()->name(), "Spine");
}

} // namespace
