// A tactical agent's death through its hit boxes: the kill, the replacement request, the drop and the
// survival event; and the per-level enemy groups.
#include "platform/store/KeyValueStore.h"
#include "shooter/CreateNewEnemyForPlayer.h"
#include "shooter/DieScript.h"
#include "shooter/EnemySpwanerMegaScript.h"
#include "shooter/HealthScript.h"
#include "shooter/HitBox.h"
#include "shooter/SquadMemberSetter.h"
#include "tests/shooter/EnemyFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fixture builds an agent that is killed through its hit box, as in play, and the tests read
// the results from three places: the fixture's kill counter, the replacement spawner's pending
// calls and the drops that became active. `survived` adds up over all agents of a test and is not
// reset between them.
class TacticalAgent : public EnemyTest {
protected:
    TacticalAgent() { replacements = &scripts->addComponent<CreateNewEnemyForPlayer>(); }

    // An agent with one hit box (x2) and two possible drops; `survived` counts its survival events.
    Skarvelund::HitBox& agent(const std::string& tag = "Untagged") {
        eng::GameObject& obj = world.createObject("Agent");
        obj.setTag(tag);
        auto& health = obj.addComponent<Skarvelund::HealthScript>();
        // With the hit box doubling damage, a hit of 20 takes 40 and leaves 10, and a second one
        // kills.
        health.health = 50.f;
        auto& hook = obj.addComponent<DieScript>();
        for (int i = 0; i < 2; ++i) {
            eng::GameObject& drop = world.createObject("Drop " + std::to_string(i));
            // The drops start inactive, and world.find() is expected not to return them in that
            // state, so finding one by name means that the death switched it on.
            drop.setActive(false);
            hook.Droppage.emplace_back(&drop);
        }
        obj.addComponent<SurvivalDie>().onDie.addListener([this] { ++survived; });
        auto& box = world.createObject("Hit Box", &obj).addComponent<Skarvelund::HitBox>();
        box.myScript = &health;
        box.damageMultiplyer = 2.f;
        // Gives the new components a frame to start before the first hit arrives.
        world.stepFrames(1);
        return box;
    }
    // Accepts either drop, so the tests do not depend on which of the two is chosen.
    bool dropped() const {
        for (const char* n : {"Drop 0", "Drop 1"}) {
            if (world.find(n)) {
                return true;
            }
        }
        return false;
    }

    CreateNewEnemyForPlayer* replacements = nullptr;
    int survived = 0;
};

TEST_F(TacticalAgent, AKillCountsOnceAsksForAReplacementAndDropsUntilTheLastEnemy) {
    counter->TotalEnemies = 10;
    Skarvelund::HitBox& box = agent();
    box.Damage(20.f);
    EXPECT_EQ(counter->KilledEnemies, 0) << "40 of 50";
    box.Damage(20.f);
    EXPECT_EQ(counter->KilledEnemies, 1);
    EXPECT_EQ(world.store().getInt("TotalKills", 0), 1);
    // The replacement is still a scheduled call at this moment, so the test looks for the pending
    // call and not for a new enemy.
    EXPECT_TRUE(replacements->isInvoking("InstantiateEnemy2"));
    EXPECT_TRUE(dropped());
    // The agent has already taken 80 against its 50. This third hit must not count again, yet it
    // raises the survival event once more: one from the killing hit and one from this, while the
    // first hit raised none.
    box.Damage(20.f);
    EXPECT_EQ(counter->KilledEnemies, 1) << "the death is handled once";
    EXPECT_EQ(survived, 2) << "the survival event repeats with each hit on the dead agent";
    EXPECT_EQ(enemyDeaths, 0) << "no template death";
}

TEST_F(TacticalAgent, TheLastKillDropsNothingAndAHelperCountsNothing) {
    counter->TotalEnemies = 10;
    // Nine of ten are down, so the next kill is the last one of the level.
    counter->KilledEnemies = 9;
    agent().Damage(100.f);
    EXPECT_EQ(counter->KilledEnemies, 10);
    EXPECT_FALSE(dropped());

    for (eng::GameObject* o : world.findAllWithTag("Untagged")) {
        if (o->name() == "Agent") {
            world.destroy(*o);
        }
    }
    world.stepFrames(1);
    // Clears whatever the first death may have scheduled, so the check below concerns the helper
    // alone.
    replacements->cancelInvoke();
    agent("Helper").Damage(100.f);
    EXPECT_EQ(counter->KilledEnemies, 10);
    EXPECT_FALSE(replacements->isInvoking("InstantiateEnemy2"));
    EXPECT_FALSE(dropped());
    // One event from each agent: the helper's death is left out of the count, the request and the
    // drop, but still raises its survival event.
    EXPECT_EQ(survived, 2);
}

TEST_F(TacticalAgent, AnAgentWithoutDropsDropsNothing) {
    Skarvelund::HitBox& box = agent();
    // Empties the list before the killing hit; the kill must still be counted when there is
    // nothing to pick from.
    box.myScript->getComponent<DieScript>()->Droppage.clear();
    box.Damage(100.f);
    EXPECT_EQ(counter->KilledEnemies, 1);
}

TEST_F(TacticalAgent, TheEnemyGroupOfTheLevelBeingPlayedIsTheOneShown) {
    // Level 1 shows the second of the three groups, as the index starts at 0. Level 7 lies past
    // the end, so no group may be active.
    for (int selected : {1, 7}) {
        eng::GameObject& groups = world.createObject("Groups");
        for (int i = 0; i < 3; ++i) {
            world.createObject("Group " + std::to_string(i), &groups);
        }
        level->SelectedLevel = selected;
        world.createObject("Mega").addComponent<EnemySpwanerMegaScript>().parent = &groups;
        world.stepFrames(1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(groups.children()[static_cast<std::size_t>(i)]->activeSelf(), i == selected)
                << "level " << selected << " group " << i;
        }
        world.destroy(groups);
        world.stepFrames(1);
    }
}

// The squad's set-up hands the captain its followers as it is created; without a captain it says so.
TEST_F(TacticalAgent, TheSquadSetUpGivesTheCaptainItsMembers) {
    auto& captain = world.createObject("Captain").addComponent<Skarvelund::CaptainScript>();
    eng::GameObject& squad = world.createObject("Squad");
    // Inactive while the captain and the followers are assigned, because the hand-over happens on
    // activation.
    squad.setActive(false);
    auto& setter = squad.addComponent<SquadMemberSetter>();
    setter.captain = &captain;
    for (const char* name : {"Follower 1", "Follower 2"}) {
        setter.squadMembers.emplace_back(
            &world.createObject(name).addComponent<Skarvelund::FormationFollower>());
    }
    EXPECT_TRUE(captain.squadMembers.empty()) << "not before the squad is created";
    squad.setActive(true);
    ASSERT_EQ(captain.squadMembers.size(), 2u);
    // The order is kept as well: the setter's second follower is the captain's second.
    EXPECT_EQ(captain.squadMembers[1].get(), setter.squadMembers[1].get());

    world.createObject("Leaderless").addComponent<SquadMemberSetter>();
    EXPECT_TRUE(log.containsPart("captain is not set"));
}

} // namespace
