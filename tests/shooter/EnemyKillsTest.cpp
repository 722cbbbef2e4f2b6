/*
 * Runs each kill function on a fresh level and compares what it leaves behind: the counter, the
 * saved total, the cue, the level's enemy total, the death notices and the replacement asked for.
 * A table gives every function one row with the kill counter present and one without, and a single
 * parameterised test plays them all. The fixture adds the spawner and the cue to the shared enemy
 * level. A separate test pins down which counter counts as the level's own.
 */
#include "shooter/EnemyKills.h"
#include "flow/PrefKeys.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "shooter/CreateNewEnemyForPlayer.h"
#include "tests/shooter/EnemyFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using Bookkeeping = void (*)(eng::World&);

struct KillCase {
    const char* name;
    Bookkeeping count;
    bool withCounter;
    // Compared only in rows with a counter; the zeros in the other rows are not checked.
    int killed;        // the counter's kills
    int savedKills;    // "TotalKills"
    bool cue;          // the counter's kill cue shown again
    int enemiesLeft;   // the level flow's enemy total, from 5
    int deathNotices;  // OnEnemyDie
    bool managerAsked; // the AI manager's replacement
    bool spawnerAsked; // the level spawner's replacement
};

// Found by GoogleTest through the namespace of KillCase, so it has to stay beside it; failures
// then show the row's name instead of its raw bytes.
void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.name;
}

class EnemyKills : public EnemyTest, public ::testing::WithParamInterface<KillCase> {
protected:
    EnemyKills() {
        spawner = &scripts->addComponent<CreateNewEnemyForPlayer>();
        spawner->flag = false;
        eng::GameObject& pointer = world.createObject("Progress");
        world.createObject("Bar").transform().setParent(&pointer.transform());
        cue = &world.createObject("Cue");
        cue->transform().setParent(&pointer.transform());
        // Starts hidden, so finding it active afterwards means the kill showed it.
        cue->setActive(false);
        counter->ProgressPointer = &pointer;
        // The level hears of the kill before its total drops, or after: the notice reads the total.
        level->OnEnemyDie.add([this] { totalAtNotice = level->TotalEnemies(); });
    }

    CreateNewEnemyForPlayer* spawner = nullptr;
    eng::GameObject* cue = nullptr;
    // A value no real total takes, left in place when no notice comes.
    int totalAtNotice = -1;
};

TEST_P(EnemyKills, EachKillerKeepsItsOwnBookkeeping) {
    const KillCase& c = GetParam();
    if (!c.withCounter) {
        // The destroyed counter goes away with the next frame, hence the step before the kill.
        // From then on the pointer must not be read, which is why the check of KilledEnemies is
        // guarded.
        world.destroy(*counter);
        world.stepFrames(1);
    }
    c.count(world);
    if (c.withCounter) {
        EXPECT_EQ(counter->KilledEnemies, c.killed);
    }
    EXPECT_EQ(world.store().getInt(keys::TotalKills), c.savedKills);
    EXPECT_EQ(cue->activeSelf(), c.cue);
    EXPECT_EQ(level->TotalEnemies(), c.enemiesLeft);
    EXPECT_EQ(enemyDeaths, c.deathNotices);
    if (c.deathNotices > 0) {
        EXPECT_EQ(totalAtNotice, 5) << "the level hears of the kill before its enemy total drops";
    }
    // No time passes after the kill, so a replacement that was asked for is still pending here.
    EXPECT_EQ(manager->isInvoking("SpawnMethod"), c.managerAsked);
    EXPECT_EQ(spawner->flag, c.spawnerAsked);
    EXPECT_EQ(spawner->isInvoking("InstantiateEnemy2"), c.spawnerAsked);
}

// EnemyBurned, for example, raises the counter to 1 and drops the total from 5 to 4 but saves no
// kill, while AgentDied saves one, leaves the total at 5 and asks the spawner instead of the
// manager.
INSTANTIATE_TEST_SUITE_P(
    Killers, EnemyKills,
    ::testing::Values(
        KillCase{"EnemyDied", kills::enemyDied, true, 1, 1, true, 4, 0, true, false},
        KillCase{"EnemyDiedWithoutCounter", kills::enemyDied, false, 0, 1, false, 4, 0, true, false},
        KillCase{"EnemyBurned", kills::enemyBurned, true, 1, 0, false, 4, 1, true, false},
        KillCase{"EnemyBurnedWithoutCounter", kills::enemyBurned, false, 0, 0, false, 4, 1, true, false},
        KillCase{"AgentDied", kills::agentDied, true, 1, 1, false, 5, 0, false, true},
        KillCase{"AgentDiedWithoutCounter", kills::agentDied, false, 0, 1, false, 5, 0, false, true}),
    [](const ::testing::TestParamInfo<KillCase>& p) { return std::string(p.param.name); });

using KillCounterLookUp = EnemyTest;

// Every reader outside "Scripts" finds the level's counter in one place: the one on "Scripts", no other.
TEST_F(KillCounterLookUp, TheLevelsCounterIsTheOneOnScripts) {
    EXPECT_EQ(EnemyCounter::ofLevel(world), counter);
    EnemyCounter& elsewhere = world.createObject("Other").addComponent<EnemyCounter>();
    EXPECT_EQ(EnemyCounter::ofLevel(world), counter) << "a counter on another object is not the level's";
    scripts->setActive(false);
    // The other object's counter is still active at this point, so the look-up does not fall back
    // on it.
    EXPECT_EQ(EnemyCounter::ofLevel(world), nullptr) << "a hidden level object has no counter to find";
    // Shown again first, so that the next null comes from the missing counter and not from the
    // hidden object.
    scripts->setActive(true);
    world.destroy(*counter);
    world.stepFrames(1);
    EXPECT_EQ(EnemyCounter::ofLevel(world), nullptr);
    (void)elsewhere;
}

} // namespace
