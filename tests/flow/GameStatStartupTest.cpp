/*
 * Starts levels from different saved values and scene set-ups, and checks what GameStat makes of
 * them: level root, environment, role, HUD, audio and log. A test first fills the store, the
 * `setup` switches or the static carried texts, then calls startLevel(), because start-up reads
 * them. Some results are there at once; others, such as the loadout and the trial weapon, arrive
 * only after further world.step calls. Later tests go on to pausing, the in-level role choice and
 * scenes with a reference left out, where GameStat has to log the gap and carry on.
 */
#include "tests/flow/LevelFixture.h"

#include "flow/PrefKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/math/Random.h"
#include "platform/render/RenderSettings.h"

#include <gmock/gmock.h>

#include <cmath>

using flow_test::kEnvScenes;
using flow_test::LevelTest;

namespace {

constexpr float kRandomDraw = 0.55f; // a scripted draw: range(0, 20) gives 11
// Has to change together with kRandomDraw. No saved level in the table leads to root 11 by itself,
// so a redraw cannot be mistaken for a normal pick.
constexpr int kRandomLevel = 11;

// `env` is an index into kEnvScenes. In the rows from 0 up it equals the saved level modulo 3, as
// 19 gives 1 and 20 gives 2; for -1, whose C++ remainder is -1, the table expects 0.
struct LevelCase {
    int saved;
    int root;
    int env;
};

// Saved "Level" -> active level root and environment. Stray levels redraw the root, while the environment
// still follows the raw value; level 5 always takes the third environment.
const LevelCase kLevelCases[] = {
    {0, 0, 0},
    {3, 3, 0},
    {5, 5, 2},
    {8, 8, 2},
    {19, 19, 1},
    {20, kRandomLevel, 2},
    {25, kRandomLevel, 1},
    {-1, kRandomLevel, 0},
};

TEST_F(LevelTest, SavedLevelChoosesTheLevelRootAndTheEnvironment) {
    for (const LevelCase& c : kLevelCases) {
        SCOPED_TRACE(c.saved);
        // All rows share one world, and start-up writes to the store, so each row begins from an
        // empty one.
        store().reset();
        store().setInt(keys::Level, c.saved);
        // Scripted before the start, because a stray level is redrawn during it.
        world.random().script({kRandomDraw});
        startLevel();
        EXPECT_EQ(gs().SelectedLevel, c.root);
        EXPECT_EQ(activeRoot(), c.root);
        EXPECT_EQ(envLoaded(), kEnvScenes[static_cast<std::size_t>(c.env)]);
        EXPECT_EQ(gs().CurrentEnvironmentIndex(), c.env);
        EXPECT_EQ(gs().currentAdditiveSceneLoadedName, kEnvScenes[static_cast<std::size_t>(c.env)]);
        // The active root's enemy count is shown.
        EXPECT_EQ(gs().TotalEnemies(), c.root + 1);
        // Root n has n + 1 enemies here. Saved level 20 must therefore show 12, the count of the
        // redrawn root 11.
        EXPECT_EQ(comp<eng::Text>("HUD/Enemies Left").text, std::to_string(c.root + 1));
    }
}

TEST_F(LevelTest, EnvironmentBringsItsSkyboxAndViewCamera) {
    // Level 8 takes environment index 2. The object names count from 1, so that is View Camera 3
    // and the third skybox.
    store().setInt(keys::Level, 8);
    startLevel();
    EXPECT_EQ(world.system<eng::RenderSettings>().skybox, gs().skybox3rd);
    EXPECT_FALSE(obj("Main Camera/View Camera 1").activeSelf());
    EXPECT_FALSE(obj("Main Camera/View Camera 2").activeSelf());
    EXPECT_TRUE(obj("Main Camera/View Camera 3").activeSelf());
}

TEST_F(LevelTest, TableFilledInTheSceneIsUsedUnchanged) {
    setup.envTableEntries = 2;
    // With the table of three, level 3 loads the first environment; with these two entries it
    // loads the second, as 3 modulo 3 is 0 and 3 modulo 2 is 1.
    store().setInt(keys::Level, 3);
    startLevel();
    ASSERT_EQ(gs().environmentConfigs.size(), 2u);
    EXPECT_EQ(envLoaded(), kEnvScenes[1]);

    // Level 5 asks for the third environment, which this table lacks: nothing loads.
    store().setInt(keys::Level, 5);
    startLevel();
    // Index 2 is one past the end of a table of two. The level still starts, but no scene is
    // loaded and the recorded name stays empty.
    EXPECT_EQ(envLoaded(), "");
    EXPECT_EQ(gs().currentAdditiveSceneLoadedName, "");
    EXPECT_TRUE(log.contains("GameStat: no environment 2 (the table has 2); nothing is loaded"));
}

TEST_F(LevelTest, SecondEnvironmentUnloadsTheFirst) {
    startLevel();
    // Fatal, because the unload checked below means nothing unless the first environment is really
    // there.
    ASSERT_EQ(envLoaded(), kEnvScenes[0]);
    gs().LoadAsyncScene(1);
    // Both happen at the end of the frame, never inside the call.
    EXPECT_TRUE(world.isSceneLoaded(kEnvScenes[0]));
    world.frame();
    EXPECT_FALSE(world.isSceneLoaded(kEnvScenes[0]));
    EXPECT_TRUE(world.isSceneLoaded(kEnvScenes[1]));
    EXPECT_EQ(gs().CurrentEnvironmentIndex(), 1);
    ASSERT_NE(context(), nullptr);
    // Finding a context is not enough, since the old environment had one too; its scene name shows
    // that it came with the new one.
    EXPECT_EQ(context()->gameObject().sceneName(), std::string(kEnvScenes[1]));
}

// Expected results for one saved role. The first fields hold right after the start, while
// `autoShootAfterLoadout` holds only once the loadout has run.
struct RoleCase {
    int saved;
    PlayerRole role;
    const char* mission;
    const char* intro;
    int autoShootAfterLoadout; // "AutoShoot": 1 fires on its own
    std::size_t enemyPool;     // 2: the human enemies, 1: the monster enemies
};

// The last row saves 2, which must give the same results as Human. A human faces the pool of one
// monster, a monster the pool of two humans.
const RoleCase kRoleCases[] = {
    {0, PlayerRole::Human, "Find the Key to Escape by evading the <color=yellow>Monster</color>",
     "Escape the Room Before Time Runs out", 0, 1},
    {1, PlayerRole::Monster, "Kill all the <color=yellow>Humans</color>",
     "Find them All Before Time Runs out", 1, 2},
    {2, PlayerRole::Human, "Find the Key to Escape by evading the <color=yellow>Monster</color>",
     "Escape the Room Before Time Runs out", 0, 1},
};

TEST_F(LevelTest, SavedRoleSetsTextsAutomaticAttackAndEnemies) {
    for (const RoleCase& c : kRoleCases) {
        SCOPED_TRACE(c.saved);
        // The loadout of the previous row has rewritten AutoShoot, so the store is emptied before
        // the next role is saved.
        store().reset();
        store().setInt(keys::PrefRole, c.saved);
        startLevel();
        EXPECT_EQ(gs().selectedRole, c.role);
        // -1 means that no particular monster is forced; the same value appears in the logged role
        // line.
        EXPECT_EQ(gs().selectedMonsterIndex, -1);
        EXPECT_EQ(roles().currentRole, c.role);
        EXPECT_EQ(comp<eng::Text>("HUD/Mission").text, c.mission);
        EXPECT_EQ(comp<eng::Text>("HUD/Intro").text, c.intro);
        EXPECT_EQ(AIManager::Instance->EnemiesObjects.size(), c.enemyPool);
        // Until the loadout automatic attack is on, and the flamethrower start follows the role.
        EXPECT_EQ(store().getInt(keys::AutoShoot), 1);
        EXPECT_EQ(comp<eng::Button>("HUD/Start With Flamer").interactable(), c.role == PlayerRole::Human);
        EXPECT_FALSE(roles().isRoleSelectionDone);

        // Lets the delayed loadout run. The checks above had to come before this step, because it
        // changes both AutoShoot and the flamethrower button.
        world.step(0.05);
        EXPECT_TRUE(roles().isRoleSelectionDone);
        EXPECT_EQ(store().getInt(keys::AutoShoot), c.autoShootAfterLoadout);
        EXPECT_EQ(obj("HUD/Auto On").activeSelf(), c.autoShootAfterLoadout == 1);
        EXPECT_EQ(obj("HUD/Auto Off").activeSelf(), c.autoShootAfterLoadout == 0);
        // The button ends up disabled for both roles, although the human could use it before the
        // loadout.
        EXPECT_FALSE(comp<eng::Button>("HUD/Start With Flamer").interactable());
        EXPECT_FALSE(obj("HUD/Flamer Button").activeSelf());
        EXPECT_FALSE(obj("HUD/Grenade Button").activeSelf());
        EXPECT_FALSE(obj("HUD/Gun Info").activeSelf());
        // The body of the role is worn: the first monster, or the default human.
        const bool monster = c.role == PlayerRole::Monster;
        EXPECT_EQ(obj("FPS Player/Monster 0").activeSelf(), monster);
        EXPECT_EQ(obj("FPS Player/Human 0").activeSelf(), !monster);
        EXPECT_EQ(obj("FPS Player/Hands").activeSelf(), !monster);
    }
}

TEST_F(LevelTest, RoleApplicationLogsTheRoleLine) {
    store().setInt(keys::Level, 3);
    store().setInt(keys::PrefRole, 1);
    startLevel();
    // The level flow applies the saved role; the role manager's own start applies its current role at level
    // 0.
    EXPECT_TRUE(
        log.contains("Applying role: Monster, levelIndex: 3, forcedMonsterIndex: -1, forcedHumanIndex: -1"));
    EXPECT_TRUE(
        log.contains("Applying role: Monster, levelIndex: 0, forcedMonsterIndex: -1, forcedHumanIndex: -1"));
    // Both pick the same body: the first saves it, the second takes the saved choice.
    EXPECT_EQ(roles().currentMonsterIndex, 1);
    // The order of the two calls matters. A fresh monster at level 0 wears body 0, as the role
    // test above shows, but here the level 3 call has already saved 1, and the later level 0 call
    // keeps it.
    EXPECT_EQ(store().getInt(keys::SelectedMonsterIndex), 1);
    EXPECT_TRUE(obj("Monster 1 Cutscene").activeSelf());
    EXPECT_EQ(gs().CurrentMonsterIndex(), 1);
}

TEST_F(LevelTest, StartUpWritesCountersAndLabels) {
    store().setInt(keys::TotalGrenades, 4);
    store().setInt(keys::HealthBox, 2);
    store().setInt(keys::WeeklyCount, 6);
    startLevel();
    EXPECT_EQ(comp<eng::Text>("HUD/Version").text, "Version 1.0");
    EXPECT_EQ(comp<eng::Text>("HUD/Grenades").text, "4");
    EXPECT_EQ(comp<eng::Text>("HUD/Medkits").text, "2");
    // Each start adds one to the saved weekly count: 6 becomes 7.
    EXPECT_EQ(store().getInt(keys::WeeklyCount), 7);
    EXPECT_EQ(store().getInt(keys::RemoveAdCount), 1);
    // This button is shown and hidden through its scale, 1 or 0, so its active flag would not
    // tell.
    EXPECT_EQ(obj("HUD/Next Button").transform().localScale(), glm::vec3(1.f));
    EXPECT_FALSE(obj("HUD/Role Selected").activeSelf());
    EXPECT_EQ(world.time().timeScale(), 1.f);
}

TEST_F(LevelTest, AnyLevelHidesTheNextButton) {
    store().setInt(keys::AnyLevel, 1);
    startLevel();
    EXPECT_EQ(obj("HUD/Next Button").transform().localScale(), glm::vec3(0.f));
}

// With no saved switch start-up touches neither the marks nor the volume. The fixture leaves On
// and Off both active, so hiding either one would fail the test.
TEST_F(LevelTest, FreshInstallKeepsTheAudioMarksAsTheSceneHasThem) {
    startLevel();
    EXPECT_TRUE(obj("HUD/Music On").activeSelf());
    EXPECT_TRUE(obj("HUD/Music Off").activeSelf());
    EXPECT_TRUE(obj("HUD/Sound On").activeSelf());
    EXPECT_TRUE(obj("HUD/Sound Off").activeSelf());
    EXPECT_FLOAT_EQ(comp<eng::AudioSource>("Scripts").volume(), 0.7f);
    // Reading the missing setting must not write a default, or the next start would no longer
    // count as fresh.
    EXPECT_FALSE(store().hasKey(keys::Music));
}

TEST_F(LevelTest, SavedAudioSwitchesSetMarksAndMusicVolume) {
    store().setString(keys::Music, keys::MusicOff);
    store().setString(keys::Sfx, keys::SoundOff);
    startLevel();
    EXPECT_FALSE(obj("HUD/Music On").activeSelf());
    EXPECT_TRUE(obj("HUD/Music Off").activeSelf());
    EXPECT_FALSE(obj("HUD/Sound On").activeSelf());
    EXPECT_TRUE(obj("HUD/Sound Off").activeSelf());
    EXPECT_FLOAT_EQ(comp<eng::AudioSource>("Scripts").volume(), 0.f);

    // Switching on sets the volume to 0.5, not back to the scene's 0.7.
    gs().SettingsButtonWork("MusicOn");
    EXPECT_EQ(store().getString(keys::Music), "MusicOn");
    EXPECT_FLOAT_EQ(comp<eng::AudioSource>("Scripts").volume(), 0.5f);
    // An unknown text is ignored, and the last valid choice stays saved.
    gs().SettingsButtonWork("Loud");
    EXPECT_EQ(store().getString(keys::Music), "MusicOn");
}

TEST_F(LevelTest, AimAssistMarksFollowTheSavedSwitch) {
    store().setInt(keys::AutoAssist, 7);
    startLevel();
    // A value that is neither 0 nor 1 is saved back as 1. The switch reads in reverse: 1 shows the
    // Off mark and 0 the On mark.
    EXPECT_EQ(store().getInt(keys::AutoAssist), 1);
    EXPECT_FALSE(obj("HUD/Assist On").activeSelf());
    EXPECT_TRUE(obj("HUD/Assist Off").activeSelf());
    gs().SetAutoAssist(0);
    EXPECT_TRUE(obj("HUD/Assist On").activeSelf());
    EXPECT_FALSE(obj("HUD/Assist Off").activeSelf());
}

TEST_F(LevelTest, BloodColourTintsTheParticlesAndTicksItsMark) {
    store().setInt(keys::BloodColor, 1);
    startLevel();
    // Saved colour 1 is pure green, and the tick with the same index is the only one lit.
    EXPECT_EQ(comp<eng::ParticleSystem>("HUD/Blood").main.startColor, glm::vec4(0.f, 1.f, 0.f, 1.f));
    EXPECT_FALSE(obj("HUD/Tick 0").activeSelf());
    EXPECT_TRUE(obj("HUD/Tick 1").activeSelf());
    EXPECT_FALSE(obj("HUD/Tick 2").activeSelf());
}

TEST_F(LevelTest, BloodColourOutsideTheTableFallsBackToTheFirst) {
    // One just past the last index of three colours, one far above it and one below zero.
    for (int saved : {3, 99, -2}) {
        SCOPED_TRACE(saved);
        store().setInt(keys::BloodColor, saved);
        // Each pass should find its warning among the lines of its own start.
        log.clear();
        startLevel();
        EXPECT_TRUE(log.contains("GameStat: blood colour " + std::to_string(saved) +
                                 " is out of range (3 colours); using colour 0"));
        // The replacement is saved too, so a later start finds a valid index.
        EXPECT_EQ(store().getInt(keys::BloodColor), 0);
        EXPECT_EQ(comp<eng::ParticleSystem>("HUD/Blood").main.startColor, glm::vec4(1.f, 0.f, 0.f, 1.f));
        EXPECT_TRUE(obj("HUD/Tick 0").activeSelf());
        EXPECT_FALSE(obj("HUD/Tick 1").activeSelf());
    }
}

TEST_F(LevelTest, ClickPlaysAtFullLoudnessAndASilentSourceDividesNothing) {
    startLevel();
    auto& sfx = comp<eng::AudioSource>("HUD/SFX");
    auto& audio = world.system<eng::AudioSystem>();

    // The click is played at 1 although its source stands at 0.5, so its volume makes up for the
    // source's own.
    sfx.setVolume(0.5f);
    gs().PlayBtnClickSFX();
    ASSERT_NE(audio.lastPlay(), nullptr);
    EXPECT_EQ(audio.lastPlay()->clip, "click");
    EXPECT_FLOAT_EQ(audio.lastPlay()->volume, 1.f);

    // Making up for a volume of 0 by division would give infinity or NaN. The sound is still
    // played, but with volume 0.
    sfx.setVolume(0.f);
    gs().PlayClickSound(click);
    ASSERT_EQ(audio.countOf("click"), 2u);
    EXPECT_TRUE(std::isfinite(audio.lastPlay()->volume));
    EXPECT_FLOAT_EQ(audio.lastPlay()->volume, 0.f);
}

TEST_F(LevelTest, TryWeaponInTheFirstTextGivesTheTrialWeaponAfterOneSecond) {
    // The text is static and so outlives a scene. It has to be set before the start, which reads
    // it and empties it, so that it acts only once.
    GameStat::CheckString = "TryWeapon";
    startLevel();
    EXPECT_EQ(GameStat::CheckString, "");
    EXPECT_TRUE(comp<eng::Canvas>("HUD").enabled());
    EXPECT_TRUE(gs().isInvoking("GiveWeaponOnTryWeapon"));
    // The call is still pending at 0.9 s and gone at 1.1 s, which brackets the one-second delay.
    world.step(0.9);
    EXPECT_TRUE(gs().isInvoking("GiveWeaponOnTryWeapon"));
    world.step(0.2);
    EXPECT_FALSE(gs().isInvoking("GiveWeaponOnTryWeapon"));
    // The delayed call has run by now, and handing over the weapon must not have logged an error.
    EXPECT_THAT(linesAt(eng::LogLevel::Error), testing::IsEmpty());
}

TEST_F(LevelTest, TryWeaponInTheSecondTextOnlyClosesTheOfferAndRestoresTheHud) {
    GameStat::CheckString2 = "TryWeapon";
    startLevel();
    EXPECT_EQ(GameStat::CheckString2, "");
    EXPECT_FALSE(obj("HUD/Gun Offer").activeSelf());
    EXPECT_TRUE(comp<eng::Canvas>("HUD").enabled());
    // The second text shares the word but not the gift: no delayed weapon call may be pending.
    EXPECT_FALSE(gs().isInvoking("GiveWeaponOnTryWeapon"));
}

TEST_F(LevelTest, OtherCarriedTextsAreClearedAndDoNothing) {
    GameStat::CheckString = "UpgradeWeapon";
    GameStat::CheckString2 = "Back";
    startLevel();
    EXPECT_EQ(GameStat::CheckString, "");
    EXPECT_EQ(GameStat::CheckString2, "");
    // The scene begins with the HUD canvas off and the offer open. An unknown text leaves both so,
    // which shows that the changes in the two tests above come from "TryWeapon".
    EXPECT_FALSE(comp<eng::Canvas>("HUD").enabled());
    EXPECT_TRUE(obj("HUD/Gun Offer").activeSelf());
}

TEST_F(LevelTest, PausingSetsStateAndTimeScale) {
    startLevel();
    EXPECT_EQ(gs().State, GameStat::GameState::Playing);
    EXPECT_TRUE(gs().CanSpawnObjects());
    gs().SetPaused(true);
    EXPECT_EQ(gs().State, GameStat::GameState::Paused);
    EXPECT_EQ(world.time().timeScale(), 0.f);
    // Spawning is tied to the state, so a paused level must refuse new objects.
    EXPECT_FALSE(gs().CanSpawnObjects());
    gs().SetPaused(false);
    EXPECT_EQ(world.time().timeScale(), 1.f);
    gs().OnLevelFailed();
    EXPECT_EQ(gs().State, GameStat::GameState::Failed);
    // A negative count is raised to 0.
    gs().setTotalEnemies(-3);
    EXPECT_EQ(gs().TotalEnemies(), 0);
}

// ---------------------------------------------------------------- in-level role choice

TEST_F(LevelTest, RolePanelHoldsTheLevelUntilARoleIsChosen) {
    store().setInt(keys::Level, 2);
    startLevel();
    // Lets the loadout of the normal start finish, so that it does not run into the role choice
    // below.
    world.step(0.1);
    eng::GameObject& panel = world.createObject("Role Panel");
    panel.setActive(false);
    // The fixture's scene has no role panel. It is set before PrepareRoleSelection, which without
    // one applies the default role at once.
    gs().roleSelectionPanel = &panel;

    gs().PrepareRoleSelection();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(gs().selectedRole, PlayerRole::Human); // even level
    EXPECT_EQ(world.time().timeScale(), 0.f);
    // Something restarts time meanwhile (the round control does): the panel freezes it again.
    world.frame();
    // Undoes the freeze from outside. A hold that stopped time only once would leave it at 1, so
    // the next check shows that the panel keeps enforcing 0.
    world.time().setTimeScale(1.f);
    world.step(0.1);
    EXPECT_EQ(world.time().timeScale(), 0.f);

    // The scene's monster buttons call by name, with the index of their monster.
    ASSERT_TRUE(gs().callMethod("OnSelectMonsterRole", 1));
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(gs().selectedRole, PlayerRole::Monster);
    EXPECT_EQ(store().getInt(keys::SelectedMonsterIndex), 1);
    EXPECT_EQ(roles().currentMonsterIndex, 1);
    // Frames still run at time scale 0, and the level gets these to let go of time after the
    // choice.
    world.step(0.1);
    EXPECT_EQ(world.time().timeScale(), 1.f);
}

TEST_F(LevelTest, RoleChosenWhileTheHoldIsPendingKeepsTheLevelRunning) {
    startLevel();
    world.step(0.1);
    eng::GameObject& panel = world.createObject("Role Panel");
    gs().roleSelectionPanel = &panel;
    gs().PrepareRoleSelection();
    // Time comes back a frame before the choice: the hold would end before the loadout and freeze the level
    // for good at time scale 0, where the loadout's game-time call never elapses.
    world.frame();
    world.time().setTimeScale(1.f);
    world.frame();
    gs().OnSelectHumanRole();
    // Half a second is ample for the loadout, provided that game time is running.
    world.step(0.5);
    EXPECT_EQ(world.time().timeScale(), 1.f);
    // Shows that the delayed loadout really ran, which a time scale of 1 alone would not.
    EXPECT_TRUE(roles().isRoleSelectionDone);
}

TEST_F(LevelTest, WithoutARolePanelTheLevelsDefaultRoleIsAppliedAtOnce) {
    store().setInt(keys::Level, 3);
    startLevel();
    // No role was saved, so the level began as Human; the switch to Monster comes from this call
    // and the odd level 3.
    gs().PrepareRoleSelection();
    EXPECT_EQ(gs().selectedRole, PlayerRole::Monster); // odd level
    EXPECT_EQ(roles().currentRole, PlayerRole::Monster);
    EXPECT_EQ(world.time().timeScale(), 1.f);
    // Declining the choice ends in the same level default.
    gs().NoThanksDefaultRole();
    EXPECT_EQ(roles().currentRole, PlayerRole::Monster);
}

TEST_F(LevelTest, HumanRoleButtonSpawnsTheRoomNpcsAtOnce) {
    startLevel();
    FleeAISpawner& spawner = comp<FleeAISpawner>("Scripts");
    EXPECT_TRUE(spawner.spawnPoints.empty());
    // No frame is stepped before the checks below, so the points must be filled within this call.
    gs().OnSelectHumanRole();
    EXPECT_EQ(spawner.spawnPoints.size(), 1u);
    EXPECT_EQ(spawner.workPoints.size(), 2u);
}

// ---------------------------------------------------------------- scenes that lack a required reference

TEST_F(LevelTest, MissingRoleManagerIsLoggedAndHarmless) {
    setup.roleManager = false;
    store().setInt(keys::PrefRole, 1);
    startLevel();
    // Long enough for the start's delayed calls to run, which must also cope without the role
    // manager.
    world.step(1.5);
    EXPECT_TRUE(
        log.contains("GameStat: monsterTransformManager is not set; the saved role reaches no player body"));
    EXPECT_EQ(gs().selectedRole, PlayerRole::Monster);
    // The mission text stays empty while the intro text is set, so only the mission depends on the
    // role manager.
    EXPECT_EQ(comp<eng::Text>("HUD/Mission").text, "");
    EXPECT_EQ(comp<eng::Text>("HUD/Intro").text, "Find them All Before Time Runs out");
    // Both calls concern the player's body or weapons and must return without a role manager; the
    // second logs its own line.
    gs().OnlyMeleePlayerWeapon();
    gs().ApplyRoleSelection(0, -1);
    EXPECT_TRUE(log.contains("GameStat: monsterTransformManager is not set; the role is not applied"));
}

TEST_F(LevelTest, MissingIntroCameraIsLoggedAndTheEnvironmentStillLoads) {
    setup.introCamera = false;
    startLevel();
    EXPECT_TRUE(log.contains("GameStat: envIntroCameraManager is not set; no intro plays for environment 0"));
    // A missing intro must not hold back the environment or its context.
    EXPECT_EQ(envLoaded(), kEnvScenes[0]);
    EXPECT_NE(context(), nullptr);
}

TEST_F(LevelTest, FewerLevelRootsThanTheSavedLevelFallBackToTheFirstRoot) {
    // Level 15 is in the normal range, so it is not redrawn. With ten roots the valid indices are
    // 0 to 9, and the start falls back to root 0.
    setup.levelRoots = 10;
    store().setInt(keys::Level, 15);
    startLevel();
    EXPECT_TRUE(log.contains("GameStat: no level root for level 15 (Levels has 10); using level root 0"));
    EXPECT_EQ(gs().SelectedLevel, 0);
    EXPECT_EQ(activeRoot(), 0);
    // The environment still follows the saved level.
    EXPECT_EQ(envLoaded(), kEnvScenes[0]);
}

TEST_F(LevelTest, NoLevelRootsAtAllIsLoggedAndHarmless) {
    setup.levelRoots = 0;
    startLevel();
    // Runs the delayed part of the start as well, with no active level to work on.
    world.step(1.5);
    EXPECT_TRUE(log.contains("GameStat: the scene has no level roots (Levels is empty); no level is active"));
    EXPECT_TRUE(
        log.contains("GameStat: level 0 has no level root with a LevelManager; the enemy count stays 0"));
    EXPECT_EQ(envLoaded(), kEnvScenes[0]);
    // Nothing is checked after this call: the test passes if choosing a role without a level root
    // returns normally.
    gs().OnSelectHumanRole();
}

} // namespace
