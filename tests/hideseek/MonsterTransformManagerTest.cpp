/*
 * Checks which body the player wears for a role and level, and what is shown, hidden, saved and
 * logged on the way. The index rules are tested first on hidden players, whose start has not run;
 * later tests show the player or call ApplyRoleForLevel, which resolves an index, takes off the
 * old body and puts on the new one. The key-value store carries choices between players, so tests
 * that loop reset it on each pass. The last groups cover the intro-camera bodies, the delayed
 * weapon camera, the human's key and the hands.
 */
#include "tests/hideseek/PlayerBodyFixture.h"

#include "flow/LevelSceneContext.h"
#include "platform/physics/BoxCollider.h"

using hideseek_test::PlayerBodyTest;
using testing::ElementsAre;

namespace {

constexpr PlayerRole Human = PlayerRole::Human;
constexpr PlayerRole Monster = PlayerRole::Monster;

// ---------------------------------------------------------------- index rules

struct LevelMonsterCase {
    int monsters;
    int level;
    // An index outside the list, such as -1, counts as not forced.
    int forced;
    // -1 stands for no monster, the result for an empty list even when an index is forced.
    int expected;
};

// The level's monster changes every second level and wraps at the list size; a valid forced index wins.
const LevelMonsterCase kLevelMonsterCases[] = {
    {4, 0, -1, 0},  {4, 1, -1, 0},  {4, 2, -1, 0}, {4, 3, -1, 1}, {4, 4, -1, 1}, {4, 5, -1, 2}, {4, 6, -1, 2},
    {4, 10, -1, 0}, {4, -3, -1, 0}, {3, 4, 5, 1},  {3, 4, 2, 2},  {3, 9, -7, 1}, {0, 7, 0, -1},
};

// The expected values fit (level - 1) / 2 in whole numbers, modulo the list size, with levels
// below 1 giving 0. For 4 monsters level 6 gives 5 / 2 = 2, and level 10 gives 9 / 2 = 4, which
// wraps to 0.
TEST_F(PlayerBodyTest, LevelMonsterIndexRule) {
    for (const LevelMonsterCase& c : kLevelMonsterCases) {
        SCOPED_TRACE(testing::Message()
                     << c.monsters << " monsters, level " << c.level << ", forced " << c.forced);
        MonsterTransformManager& mtm = makePlayer(c.monsters, 0, false);
        EXPECT_EQ(mtm.DetermineMonsterIndex(c.level, c.forced), c.expected);
    }
}

// An index outside the list falls to 0 from either side; it is neither clamped to the last entry
// nor wrapped. With 3 monsters 12 gives 0, not 2. An empty list gives -1, so callers must expect
// an index that cannot be used.
TEST_F(PlayerBodyTest, SafeIndexRule) {
    MonsterTransformManager& none = makePlayer(0, 0, false);
    EXPECT_EQ(none.SafeMonsterIndex(0), -1);
    EXPECT_EQ(none.SafeHumanIndex(3), -1);
    MonsterTransformManager& three = makePlayer(3, 2, false);
    EXPECT_EQ(three.SafeMonsterIndex(2), 2);
    EXPECT_EQ(three.SafeMonsterIndex(12), 0);
    EXPECT_EQ(three.SafeMonsterIndex(-1), 0);
    EXPECT_EQ(three.SafeHumanIndex(1), 1);
    EXPECT_EQ(three.SafeHumanIndex(2), 0);
}

// The saved value and the default are treated differently: an invalid saved index is skipped, an
// invalid default is pulled to the nearest end of the list.
struct HumanCase {
    int humans;
    int forced;
    int saved; // "SelectedHumanIndex"; -100: missing
    int defaultIndex;
    int expected;
};

// A valid forced index, else the valid saved one, else the default clamped into the list.
const HumanCase kHumanCases[] = {
    {2, -1, 9, 7, 1},   {2, -1, 9, -3, 0},   {2, 1, 0, 0, 1},  {2, -1, 1, 0, 1},
    {2, 5, -100, 1, 1}, {3, -1, -100, 0, 0}, {0, 0, 0, 0, -1},
};

// In the first case forced -1 and saved 9 are both outside a list of 2, so default 7 is used and
// clamped to 1. In the second, default -3 becomes 0.
TEST_F(PlayerBodyTest, HumanIndexRule) {
    for (const HumanCase& c : kHumanCases) {
        SCOPED_TRACE(testing::Message()
                     << c.humans << " humans, forced " << c.forced << ", saved " << c.saved);
        // Without the reset a value saved for one case would still be there in a case that stands
        // for a missing key.
        store().reset();
        if (c.saved != -100) {
            store().setInt(keys::SelectedHumanIndex, c.saved);
        }
        MonsterTransformManager& mtm = makePlayer(0, c.humans, false);
        mtm.defaultHumanIndex = c.defaultIndex;
        EXPECT_EQ(mtm.ResolveHumanIndex(c.forced), c.expected);
    }
}

// ---------------------------------------------------------------- role application

TEST_F(PlayerBodyTest, SavedMonsterWinsOverTheLevelsMonster) {
    store().setInt(keys::SelectedMonsterIndex, 2);
    MonsterTransformManager& mtm = makePlayer(3, 1);
    // Level 7 with 3 monsters would give 6 / 2 = 3, wrapped to 0. The saved 2 differs from it, so
    // the result shows which source won.
    mtm.ApplyRoleForLevel(Monster, 7, -1, -1);
    EXPECT_EQ(mtm.currentMonsterIndex, 2);
    EXPECT_TRUE(shown(mtm.monsterList[2].monsterModel));
    EXPECT_FALSE(shown(mtm.monsterList[0].monsterModel));
    EXPECT_FALSE(shown(mtm.humanHandsRoot));
}

TEST_F(PlayerBodyTest, WithoutASavedMonsterTheLevelsMonsterIsWornAndSaved) {
    const int levels[] = {0, 2, 3, 10};
    const int expected[] = {0, 0, 1, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(levels[i]);
        // Applying the role saves the monster it picked, and that choice would win over the level
        // on the next pass.
        store().reset();
        MonsterTransformManager& mtm = makePlayer(4, 0, false);
        mtm.ApplyRoleForLevel(Monster, levels[i], -1, -1);
        EXPECT_EQ(mtm.currentMonsterIndex, expected[i]);
        EXPECT_EQ(store().getInt(keys::SelectedMonsterIndex, -1), expected[i]);
    }
    // The saved choice is picked by the next application, whatever its level.
    MonsterTransformManager& next = makePlayer(4, 0, false);
    // Level 5 alone would give monster 2. The 0 saved by the last pass of the loop, at level 10,
    // is worn instead.
    next.ApplyRoleForLevel(Monster, 5, -1, -1);
    EXPECT_EQ(next.currentMonsterIndex, 0);
}

TEST_F(PlayerBodyTest, InvalidForcedMonsterFallsBackToTheLevelsMonsterNotTheSavedOne) {
    store().setInt(keys::SelectedMonsterIndex, 2);
    MonsterTransformManager& mtm = makePlayer(3, 0);
    // Forced 5 is outside the list of 3, so level 4 decides: 3 / 2 = 1. The saved 2 is considered
    // for a forced index of -1, but not for another invalid one.
    mtm.ApplyRoleForLevel(Monster, 4, 5, -1);
    EXPECT_EQ(mtm.currentMonsterIndex, 1);
    // The line shows the arguments as passed, before the invalid index is replaced.
    EXPECT_TRUE(
        log.contains("Applying role: Monster, levelIndex: 4, forcedMonsterIndex: 5, forcedHumanIndex: -1"));
}

TEST_F(PlayerBodyTest, StoredRoleReplacesTheArgumentsWhenAsked) {
    // The stored 1 means Monster and overrides the Human passed below. The saved monster 12 is
    // outside the list and becomes 0, whereas level 6 would have given 2. The log line shows the
    // replaced values, not the arguments.
    store().setInt(keys::PrefRole, 1);
    store().setInt(keys::SelectedMonsterIndex, 12);
    MonsterTransformManager& mtm = makePlayer(3, 2, false);
    mtm.usePlayerPrefsForRoleSelection = true;
    mtm.ApplyRoleForLevel(Human, 6, -1, -1);
    EXPECT_EQ(mtm.currentRole, Monster);
    EXPECT_EQ(mtm.currentMonsterIndex, 0);
    EXPECT_TRUE(
        log.contains("Applying role: Monster, levelIndex: 6, forcedMonsterIndex: 0, forcedHumanIndex: 0"));
}

TEST_F(PlayerBodyTest, HumanRoleWearsTheResolvedHumanWithHandsAndIcon) {
    // Saved 9 and default 7 are both outside a list of 2, so human 1 is worn, and the corrected
    // index is written back over the 9.
    store().setInt(keys::SelectedHumanIndex, 9);
    MonsterTransformManager& mtm = makePlayer(2, 2, false);
    mtm.defaultHumanIndex = 7;
    eng::GameObject& iconBg = world.createObject("Icon BG");
    // The background starts hidden so that finding it shown proves the Human role switched it on.
    iconBg.setActive(false);
    mtm.humanUiIconBG = &iconBg;
    mtm.humanUiIcon = &world.createObject("Icon").addComponent<eng::Image>();
    mtm.humanCrossIcon = &world.createObject("Cross").addComponent<eng::Image>();
    // The icons and the default index are set before this, because the manager's start already
    // applies the role and uses them.
    player->setActive(true);
    world.frame(); // its own start applies Human at level 0
    EXPECT_EQ(mtm.currentHumanIndex, 1);
    EXPECT_EQ(store().getInt(keys::SelectedHumanIndex), 1);
    EXPECT_TRUE(shown(mtm.humanList[1].humanModel));
    EXPECT_FALSE(shown(mtm.humanList[0].humanModel));
    EXPECT_TRUE(shown(mtm.humanHandsRoot));
    EXPECT_TRUE(iconBg.activeSelf());
    EXPECT_EQ(mtm.humanUiIcon->sprite, "icon H1");
    EXPECT_FALSE(mtm.humanCrossIcon->gameObject().activeSelf());

    // Switching to the Monster role takes the human off and hides the icon's background.
    mtm.ApplyRoleForLevel(Monster, 3, -1, -1);
    EXPECT_EQ(mtm.currentHumanIndex, -1);
    EXPECT_FALSE(shown(mtm.humanList[1].humanModel));
    EXPECT_FALSE(iconBg.activeSelf());
    // Only the Human role crosses the icon out.
    mtm.SetHumanUiCrossIcon();
    EXPECT_FALSE(mtm.humanCrossIcon->gameObject().activeSelf());
    mtm.ApplyRoleForLevel(Human, 0, -1, 0);
    mtm.SetHumanUiCrossIcon();
    EXPECT_TRUE(mtm.humanCrossIcon->gameObject().activeSelf());
}

TEST_F(PlayerBodyTest, EmptyBodyListsWearNothing) {
    MonsterTransformManager& mtm = makePlayer(0, 0);
    // Without any body the index is -1, yet the role still acts: the hands are hidden for a
    // monster and shown for a human. An attack with no monster worn must pass without an error in
    // the log.
    mtm.ApplyRoleForLevel(Monster, 3, -1, -1);
    EXPECT_EQ(mtm.currentMonsterIndex, -1);
    EXPECT_FALSE(shown(mtm.humanHandsRoot));
    mtm.StartAttacking();
    mtm.ApplyRoleForLevel(Human, 3, -1, -1);
    EXPECT_EQ(mtm.currentHumanIndex, -1);
    EXPECT_TRUE(shown(mtm.humanHandsRoot));
    EXPECT_THAT(log.countLevel(eng::LogLevel::Error), 0u);
}

TEST_F(PlayerBodyTest, WornMonsterHidesItsBodyPartsUntilTakenOff) {
    MonsterTransformManager& mtm = makePlayer(2, 1);
    // The part is held by its own reference, so it can be checked again after the monster that hid
    // it has been taken off.
    const eng::Ref<eng::GameObject> arm = mtm.monsterList[1].bodyPartsToHide[0];
    mtm.ApplyRoleForLevel(Monster, 0, 1, -1);
    EXPECT_FALSE(arm->activeSelf());
    EXPECT_TRUE(mtm.IsTransformed());
    mtm.ApplyRoleForLevel(Human, 0, -1, -1);
    EXPECT_TRUE(arm->activeSelf());
    EXPECT_FALSE(mtm.IsTransformed());
    EXPECT_FALSE(shown(mtm.monsterList[1].monsterModel));
}

// ---------------------------------------------------------------- failures

TEST_F(PlayerBodyTest, MissingBodyComponentsDisableTheManager) {
    eng::GameObject& bare = world.createObject("Bare");
    MonsterTransformManager& mtm = bare.addComponent<MonsterTransformManager>();
    // The check for required components runs in the manager's start, so the message and the
    // disabling need this frame.
    world.frame();
    EXPECT_TRUE(log.contains("MonsterTransformManager: Missing required components on Bare"));
    EXPECT_FALSE(mtm.enabled());
    // Calls from elsewhere still act.
    mtm.ApplyRoleForLevel(Monster, 0, -1, -1);
    EXPECT_EQ(mtm.currentRole, Monster);
}

TEST_F(PlayerBodyTest, InvalidMonsterIndexChangesNothing) {
    MonsterTransformManager& mtm = makePlayer(2, 0);
    mtm.ApplyRoleForLevel(Monster, 0, 1, -1);
    // Clearing drops the lines of the setup, so the count of two below belongs to the two rejected
    // calls.
    log.clear();
    // With two monsters, 2 is the first index past the end. The index is checked before the old
    // body is taken off, so monster 1 stays worn and visible.
    mtm.TransformToMonster(2);
    mtm.TransformToMonster(-1);
    EXPECT_THAT(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("MonsterTransformManager: Invalid monster index 2"));
    EXPECT_TRUE(log.contains("MonsterTransformManager: Invalid monster index -1"));
    EXPECT_EQ(mtm.currentMonsterIndex, 1);
    EXPECT_TRUE(shown(mtm.monsterList[1].monsterModel));
}

TEST_F(PlayerBodyTest, MonsterWithoutAModelKeepsItsIndexButShowsNothing) {
    MonsterTransformManager& mtm = makePlayer(2, 0, false);
    // The model is removed while the player is hidden, so the manager starts with the gap already
    // in its list.
    mtm.monsterList[1].monsterModel.reset();
    player->setActive(true);
    world.frame();
    mtm.TransformToMonster(1);
    EXPECT_TRUE(log.contains("MonsterTransformManager: Monster model is null at index 1"));
    EXPECT_EQ(mtm.currentMonsterIndex, 1);
    EXPECT_EQ(store().getInt(keys::SelectedMonsterIndex), 1);
    // The monster's entry is current and saved although nothing is visible. Code that needs a body
    // must ask IsTransformed(), since currentMonster() is not null here.
    EXPECT_NE(mtm.currentMonster(), nullptr);
    EXPECT_FALSE(mtm.IsTransformed());
    EXPECT_FALSE(shown(mtm.monsterList[0].monsterModel));
}

// ---------------------------------------------------------------- diagnostics

TEST_F(PlayerBodyTest, DiagnosticLinesOnlyWithTheFlag) {
    // The lines come from one run through the whole cycle: start, put on the monster, take it off,
    // show the intro body.
    const std::vector<std::string> diagnostic = {
        "MonsterTransformManager: No monster parent set, using player transform.",
        "Initialized monster 0: M0, Animator: Found, Body parts to hide: 1",
        "All cutscene bodies hidden",
        "Transformed to monster 0: M0",
        "Hiding body part: Arm 0",
        "Showing body part: Arm 0",
        "Deactivated monster: M0",
        "Showing human cutscene body",
    };
    // The same steps run with the flag off and on, so each line is checked for being absent as
    // well as for being written.
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        store().reset();
        log.clear();
        MonsterTransformManager& mtm = makePlayer(1, 1, false);
        mtm.showDebugLogs = flag;
        mtm.humanCutsceneBody = &world.createObject("Spare Cutscene");
        // Human 0 loses his own intro body, so ShowCutsceneBody has to turn to the shared
        // `humanCutsceneBody`, which is what the last diagnostic line reports.
        mtm.humanList[0].cutsceneBody.reset();
        player->setActive(true);
        world.frame();
        mtm.ApplyRoleForLevel(Monster, 0, -1, -1);
        mtm.ApplyRoleForLevel(Human, 0, -1, -1);
        mtm.ShowCutsceneBody();
        for (const std::string& line : diagnostic) {
            EXPECT_EQ(log.containsPart(line), flag) << line;
        }
        // The role line is always written.
        EXPECT_TRUE(log.contains(
            "Applying role: Human, levelIndex: 0, forcedMonsterIndex: -1, forcedHumanIndex: -1"));
        EXPECT_TRUE(log.contains(
            "Applying role: Monster, levelIndex: 0, forcedMonsterIndex: -1, forcedHumanIndex: -1"));
        // The player of this pass is hidden before the next pass builds another, so the two are
        // not active together.
        player->setActive(false);
    }
}

// ---------------------------------------------------------------- intro-camera bodies

TEST_F(PlayerBodyTest, CutsceneBodyOfTheRoleIsTheOnlyOneShown) {
    MonsterTransformManager& mtm = makePlayer(3, 2);
    // The result lists the three monsters first and then the two humans, so the third value is
    // monster 2 and the fourth is human 0.
    auto cutscenes = [&] {
        std::vector<bool> out;
        for (const MonsterData& m : mtm.monsterList) {
            out.push_back(shown(m.cutsceneBody));
        }
        for (const HumanData& h : mtm.humanList) {
            out.push_back(shown(h.cutsceneBody));
        }
        return out;
    };
    EXPECT_THAT(cutscenes(), ElementsAre(false, false, false, false, false));
    mtm.ShowCutsceneBodyForMonster(2);
    EXPECT_THAT(cutscenes(), ElementsAre(false, false, true, false, false));
    // No monster: the current human's body.
    mtm.ShowCutsceneBodyForMonster(-1);
    EXPECT_THAT(cutscenes(), ElementsAre(false, false, false, true, false));
    // Odd levels show the level's monster.
    store().setInt(keys::Level, 3);
    // The level is read from the store: 3 gives (3 - 1) / 2 = 1, so monster 1 is shown although
    // the player is in the Human role. The human's body shown before is hidden by the same call.
    mtm.ShowCutsceneBody();
    EXPECT_THAT(cutscenes(), ElementsAre(false, true, false, false, false));
    mtm.HideCutsceneBody();
    EXPECT_THAT(cutscenes(), ElementsAre(false, false, false, false, false));
}

// ---------------------------------------------------------------- weapon camera, key

TEST_F(PlayerBodyTest, MonsterRefreshTurnsTheWeaponCameraOnOneRealSecondLaterEvenPaused) {
    MonsterTransformManager& mtm = makePlayer(1, 1);
    CameraControl& cam = makeLevelFlow();
    // At time scale 0 game time stands still, so the camera can come on only if the delay counts
    // real time: not yet at 0.9 s, on at 1.1 s.
    world.time().setTimeScale(0.f);
    mtm.ApplyRoleForLevel(Monster, 0, -1, -1);
    world.step(0.9);
    EXPECT_FALSE(shown(cam.WeaponCamera));
    world.step(0.2);
    EXPECT_TRUE(shown(cam.WeaponCamera));

    // In the Human role the call finds nothing to do.
    cam.WeaponCamera->setActive(false);
    mtm.ApplyRoleForLevel(Human, 0, -1, -1);
    world.step(1.2);
    EXPECT_FALSE(shown(cam.WeaponCamera));
}

TEST_F(PlayerBodyTest, PendingWeaponCameraCallDiesWithTheManager) {
    MonsterTransformManager& mtm = makePlayer(1, 0);
    CameraControl& cam = makeLevelFlow();
    mtm.ApplyRoleForLevel(Monster, 0, -1, -1);
    // The player goes while the one-second call is still pending. Stepping 1.5 s passes the moment
    // it was due, and the camera staying off shows that it went with its owner.
    world.destroy(*player);
    world.step(1.5);
    EXPECT_FALSE(shown(cam.WeaponCamera));
}

TEST_F(PlayerBodyTest, KeyIsShownOnlyForAHuman) {
    MonsterTransformManager& mtm = makePlayer(1, 1);
    int made = 0;
    // The prefab is a function that builds its object in the given world; the counter shows
    // whether and how often it was called.
    mtm.keyPrefab = [&made](eng::World& w) -> eng::GameObject& {
        ++made;
        return w.createObject("Key Sparkle");
    };
    eng::GameObject& envObj = world.createObject("Env");
    LevelSceneContext& env = envObj.addComponent<LevelSceneContext>();
    eng::GameObject& door = world.createObject("Door");
    auto& box = door.addComponent<eng::BoxCollider>();
    // The door's collider starts off, so a later `enabled` can come only from the key call.
    box.setEnabled(false);
    env.ClsoedDoor = &door;

    mtm.ApplyRoleForLevel(Monster, 0, -1, -1);
    mtm.TurnOnCurrentHumansKey();
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(box.enabled());

    mtm.ApplyRoleForLevel(Human, 0, -1, -1);
    // For a human the call does three things: it shows the key model, hangs a new sparkle under it
    // and turns the closed door's collider on. For a monster none of them happened.
    mtm.TurnOnCurrentHumansKey();
    const eng::Ref<eng::GameObject>& key = mtm.humanList[0].humanKeyModel;
    EXPECT_TRUE(key->activeSelf());
    EXPECT_EQ(made, 1);
    // The count is asserted before the first child is used, so a missing sparkle ends the test
    // instead of indexing an empty list.
    ASSERT_EQ(key->children().size(), 1u);
    EXPECT_EQ(key->children()[0]->name(), "Key Sparkle");
    EXPECT_TRUE(box.enabled());
}

TEST_F(PlayerBodyTest, TurningOffTheHandsHidesTheWornHuman) {
    MonsterTransformManager& mtm = makePlayer(0, 2);
    // The check makes sure a human is worn to begin with; otherwise a hidden model would say
    // nothing about the call.
    ASSERT_EQ(mtm.currentHumanIndex, 0);
    mtm.TurnOffPlayersHands();
    EXPECT_FALSE(shown(mtm.humanList[0].humanModel));
}

} // namespace
