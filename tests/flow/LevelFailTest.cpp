// The level fail, revive and pause on the shipped level scene: the fail screen after a Human death, the
// monster's dead body, the revive offer's countdown and tokens, the health restores, the weapon after a
// revive, the trial gun, pause and resume, and the ways out of a failed level.
#include "flow/GameStat.h"
#include "flow/ReviveScript.h"
#include "hideseek/MonsterTransformManager.h"
#include "hideseek/QuellarySingleton.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/DeathPlayer.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "scenes/Scenes.h"
#include "tests/support/TestWorld.h"

#include <string>

namespace {

// Drives the level scene that scenes::registerBuildScenes registers, so the tests work on its real
// object paths and buttons. A test calls start() first: gs(), body() and offer() dereference
// pointers that the loaded scene fills. They look the object up again on every call, so they still
// hold after a retry has reloaded the scene.
class LevelFail : public testing_support::WorldTest {
protected:
    LevelFail() { scenes::registerBuildScenes(world); }

    // The level of a fresh store in the role given, run past the round's countdown.
    void start(int role = 0) {
        // Both settings go into the store before the load, so the scene already finds them when it
        // is built and started.
        world.store().setInt("PREF_ROLE", role);
        world.store().setString("Music", "MusicOn");
        world.loadSceneNow(scenes::kGameplayScene);
        world.step(4.0);
    }
    GameStat& gs() { return *GameStat::instance; }
    FPSPlayer& body() { return *gs().PlayerScr; }
    ReviveScript& offer() { return *ReviveScript::Instance; }
    // Asks for activeInHierarchy, so an object that is switched on under a hidden parent counts as
    // not shown. An unbound reference also counts as not shown.
    bool shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); }
    bool hudOn() { return gs().PlayerCanvas->getComponent<eng::Canvas>()->enabled(); }
    bool weaponCameraOn() { return world.find("Weapon Camera")->getComponent<eng::Camera>()->enabled(); }
    eng::GameObject& obj(const std::string& path) {
        eng::GameObject* o = world.find(path);
        EXPECT_NE(o, nullptr) << path;
        // EXPECT_NE does not end the test, so a missing path still needs an object to return. The
        // empty one lets the remaining checks run after the failure is recorded.
        return o ? *o : world.createObject("missing");
    }
    // Clicks the button at path and says whether the click went through; a missing one fails the test.
    bool click(const std::string& path) {
        eng::Button* b = obj(path).getComponent<eng::Button>();
        EXPECT_NE(b, nullptr) << path << " has no button";
        // The null check comes first, so a missing button gives false instead of a crash.
        return b && b->click();
    }
    // Counts the play records whose clip is "Die". A death that sounds twice gives 2, which is how
    // the tests notice a repeated death.
    std::size_t deathSounds() {
        std::size_t n = 0;
        for (const eng::PlayRecord& p : world.system<eng::AudioSystem>().plays()) {
            n += p.clip == "Die" ? 1 : 0;
        }
        return n;
    }
    // One point above the maximum, so a single hit kills from any health up to full.
    void kill() { body().ApplyDamage(body().maximumHitPoints + 1.f); }
};

TEST_F(LevelFail, AHumanDeathShowsTheFailScreenAfterFifteenMillisecondsAndDiesOnce) {
    start();
    EXPECT_TRUE(weaponCameraOn());
    kill();
    EXPECT_EQ(gs().State, GameStat::GameState::Failed);
    EXPECT_TRUE(shown(body().deathCutscene));
    EXPECT_FALSE(weaponCameraOn());
    EXPECT_FALSE(shown(gs().FailScreen)) << "not before 0.015 s";
    // At full speed one frame (0.0167 s) would already pass the 0.015 s delay. At half speed the
    // first frame ends at 0.0083 s, still hidden, and the second at 0.0167 s, shown.
    world.time().setTimeScale(0.5f); // one frame of 1/60 s is 0.0083 s of game time
    world.frame();
    EXPECT_FALSE(shown(gs().FailScreen));
    world.frame();
    EXPECT_TRUE(shown(gs().FailScreen));
    EXPECT_FALSE(hudOn());
    world.time().setTimeScale(1.f);
    // Leaves time for a late second death sound before the count is taken.
    world.step(3.0);
    EXPECT_EQ(deathSounds(), 1u) << "the fail road's second Die repeats nothing";
}

TEST_F(LevelFail, AMonsterDeathShowsTheFirstBodyForAnIndexBeyondTheListAndNoFailScreen) {
    start(1);
    DeathPlayer& death = *body().deathCutscene->getComponent<DeathPlayer>();
    ASSERT_EQ(death.deathCharacters.size(), 3u);
    // The list has three bodies, indices 0 to 2, so 7 lies outside it and the first body has to be
    // used instead.
    GameStat::roleManager()->currentMonsterIndex = 7;
    kill();
    EXPECT_TRUE(shown(death.deathCharacters[0]));
    EXPECT_FALSE(shown(death.deathCharacters[1]));
    // Far longer than the 0.015 s after which a Human death shows the fail screen, so a screen
    // that is merely late would be caught.
    world.step(1.0);
    EXPECT_FALSE(shown(gs().FailScreen));
    EXPECT_EQ(gs().State, GameStat::GameState::Failed);
}

// The delayed death bound in the scene takes the same fail road.
TEST_F(LevelFail, TheDelayedDeathFailsTheLevel) {
    start();
    body().PlayerDelayDeath();
    // Just over the 0.015 s delay of the fail screen.
    world.step(0.02);
    EXPECT_TRUE(shown(gs().FailScreen));
    EXPECT_LT(body().hitPoints, 200.f);
    world.step(3.0);
    EXPECT_EQ(deathSounds(), 1u);
}

TEST_F(LevelFail, TheOfferCountsFiveSecondsOfGameTimeThenRunsTheFailStepAgain) {
    start();
    kill();
    world.step(0.02);
    gs().FailScreen->setActive(false); // the second fail step shows it again
    offer().ShowRevivePanel();
    EXPECT_TRUE(shown(offer().ReviveScreen));
    // The timer drops in whole seconds: after 1.6 s one has passed, so 5 - 1 = 4.
    world.step(1.6);
    // A restart would put the timer back to 5, which the next check would show.
    offer().ShowRevivePanel(); // ignored while counting
    EXPECT_FLOAT_EQ(offer().Timer, 4.f);
    world.frame();
    // The circle shows the share of time left: 4 of 5 seconds is 0.8.
    EXPECT_FLOAT_EQ(offer().RevivalCircle->fillAmount(), 0.8f);
    EXPECT_EQ(offer().RevivalTimerText->text, "4");
    world.time().setTimeScale(0.f);
    world.step(3.0);
    EXPECT_FLOAT_EQ(offer().Timer, 4.f) << "held at time scale 0";
    world.time().setTimeScale(1.f);
    // 1.6 + 3.3 s and one frame make about 4.9 s of game time; the 3 s at time scale 0 do not
    // count. Four whole seconds are gone, so 5 - 4 = 1.
    world.step(3.3);
    EXPECT_FLOAT_EQ(offer().Timer, 1.f);
    EXPECT_FALSE(shown(gs().FailScreen));
    // Carries the count past its fifth second, which closes the offer.
    world.step(1.1);
    EXPECT_FALSE(shown(offer().ReviveScreen));
    EXPECT_FALSE(offer().isReviveActive);
    world.step(0.02);
    EXPECT_TRUE(shown(gs().FailScreen));
}

TEST_F(LevelFail, ARevivePlaysOnWithFullHealthTheHudAndTheWeaponCamera) {
    start();
    kill();
    world.step(0.02);
    offer().ShowRevivePanel();
    world.step(3.0);
    // Time is stopped, so everything checked up to the restart below has to happen within the
    // button call itself.
    world.time().setTimeScale(0.f);
    offer().ReviveButtonWork();
    EXPECT_EQ(body().hitPoints, 100.f);
    EXPECT_FALSE(shown(gs().FailScreen));
    EXPECT_FALSE(shown(offer().ReviveScreen));
    EXPECT_TRUE(hudOn());
    EXPECT_TRUE(weaponCameraOn());
    EXPECT_EQ(gs().State, GameStat::GameState::Failed) << "a revive leaves the state";
    world.time().setTimeScale(1.f);
    // About 2 s of the countdown were left at the revive. Six seconds outlast them, so a countdown
    // that went on running would bring the fail screen back here.
    world.step(6.0);
    EXPECT_FALSE(shown(gs().FailScreen)) << "no fail step follows";
    EXPECT_EQ(world.time().timeScale(), 1.f);
}

TEST_F(LevelFail, TheTimeComesBackFifteenMillisecondsAfterARevive) {
    start();
    kill();
    world.step(0.02);
    gs().GiveHealthOnRewardedVideo(100.f);
    // Set after the revive call, so the return to 1 has to come from the step that call delayed.
    world.time().setTimeScale(0.5f);
    world.step(0.02);
    EXPECT_EQ(world.time().timeScale(), 1.f);
}

TEST_F(LevelFail, TheSavedTokensChooseTheOffersButton) {
    start();
    struct Case {
        int tokens;
        bool rewarded;
        const char* text;
    };
    // Above 0 tokens the counted button shows, otherwise the rewarded one. The text is a "0" put
    // in front of the number, not padding to two digits, which is why -1 reads "0-1".
    for (const Case c : {Case{0, true, "00"}, Case{3, false, "03"}, Case{-1, true, "0-1"}}) {
        world.store().setInt("RevivalCount", c.tokens);
        // The buttons and the text follow the store on the next frame; no call is needed.
        world.frame();
        EXPECT_EQ(offer().RevivalRewardedButton->activeSelf(), c.rewarded) << c.tokens;
        EXPECT_EQ(offer().RevivalCountButton->activeSelf(), !c.rewarded) << c.tokens;
        EXPECT_EQ(offer().CountText->text, c.text) << c.tokens;
    }
    world.store().setInt("RevivalCount", 1);
    offer().DecreaseCounter();
    EXPECT_EQ(world.store().getInt("RevivalCount"), 0);
}

TEST_F(LevelFail, AMedkitRestoresHealthAndLocksItsButtonForFourSeconds) {
    start();
    // With no medkit in the store, health has to stay at 30. The same call with one medkit then
    // heals to 100 and uses it up.
    world.store().setInt("Health_Box", 0);
    body().hitPoints = 30.f;
    gs().GiveHealth();
    EXPECT_EQ(body().hitPoints, 30.f) << "without medkits nothing happens";
    world.store().setInt("Health_Box", 1);
    gs().GiveHealth();
    EXPECT_EQ(body().hitPoints, 100.f);
    EXPECT_EQ(world.store().getInt("Health_Box"), 0);
    EXPECT_EQ(gs().HealthBoxCount->text, "0");
    EXPECT_FALSE(gs().HealthButton->interactable());
    EXPECT_TRUE(shown(gs().HealthParticle));
    // 3.9 s is just short of the four-second lock, and the 0.2 s that follow pass it at 4.1 s.
    world.step(3.9);
    EXPECT_FALSE(gs().HealthButton->interactable());
    world.step(0.2);
    EXPECT_TRUE(gs().HealthButton->interactable());
    EXPECT_FALSE(shown(gs().HealthParticle));
}

TEST_F(LevelFail, TheTrialGunTwoGivesWeaponFourTwoSecondsAfterTheReward) {
    start();
    // The scripted draw is scaled to the range: 0.9 * 3 = 2.7, cut to 2.
    world.random().script({0.9f}); // range(0, 3) draws 2
    gs().OpenRewardedGunPanel();
    EXPECT_EQ(gs().GunNumber, 2);
    EXPECT_TRUE(shown(gs().GunImages[2]));
    EXPECT_FALSE(shown(gs().GunImages[0]));
    EXPECT_EQ(world.time().timeScale(), 0.f);
    EXPECT_FALSE(hudOn());
    gs().OnTryItNow();
    EXPECT_EQ(world.time().timeScale(), 1.f);
    EXPECT_FALSE(shown(gs().RewardedVideoGunPanel));
    PlayerWeapons& weapons = *body().PlayerWeaponsComponent;
    world.step(1.9);
    EXPECT_NE(weapons.lastSelectedWeapon, 4);
    // 3.4 s in all: the two-second delay plus time for the weapon switch to finish.
    world.step(1.5);
    EXPECT_EQ(weapons.lastSelectedWeapon, 4);
}

TEST_F(LevelFail, TheWeaponAfterAReviveFallsBackToTheSavedWeaponThenTheFirst) {
    start();
    PlayerWeapons& weapons = *body().PlayerWeaponsComponent;
    const int count = static_cast<int>(weapons.weaponOrder.size());
    struct Case {
        int last;
        int saved;
        int expect;
    };
    // Differs from the 2 and 3 used in the cases, so the result tells which source the weapon came
    // from.
    weapons.firstWeapon = 5;
    // Valid indices run from 0 to count - 1, so count, -1 and -4 are all refused. The last weapon
    // wins when valid, whatever is saved: {2, count} gives 2. Next comes the saved one: {count, 3}
    // gives 3. With both refused, {count, -4} gives firstWeapon, 5.
    const Case cases[] = {
        {-1, 3, 3}, {-1, count, 5}, {2, 3, 2}, {2, count, 2}, {count, 3, 3}, {count, -4, 5},
    };
    for (const Case& c : cases) {
        weapons.lastSelectedWeapon = c.last;
        world.store().setInt("Selected_Weapon", c.saved);
        gs().EquipWeaponAfterRevive();
        // The switch takes time, so currentWeapon is read only after it has had 0.6 s.
        world.step(0.6);
        EXPECT_EQ(weapons.currentWeapon, c.expect) << "last " << c.last << ", saved " << c.saved;
    }
}

TEST_F(LevelFail, PauseAndResumeSetTimeAndTheHudButLeaveTheState) {
    start();
    click("Player Canvas/Pause Button");
    EXPECT_EQ(world.time().timeScale(), 0.f);
    EXPECT_TRUE(shown(gs().PausePanel));
    EXPECT_FALSE(hudOn());
    // The pause shows in the time scale, the panel and the HUD, not in State, so State cannot be
    // used to tell whether the game is paused.
    EXPECT_EQ(gs().State, GameStat::GameState::Playing);
    click("GamePlay Canvas/Pause Panel/Resume Button");
    EXPECT_EQ(world.time().timeScale(), 1.f);
    EXPECT_FALSE(shown(gs().PausePanel));
    EXPECT_TRUE(hudOn());
    EXPECT_EQ(gs().State, GameStat::GameState::Playing);
}

// After the round's time lock (the round ran out) the loading screens still fill and leave the level.
TEST_F(LevelFail, RetryAndHomeLeaveThroughTheirLoadingScreensAfterTheTimeLock) {
    // Every pass loads the level afresh through start(), since the pass before has left it.
    for (const char* button : {"Retry Button", "Home Button", "Retry With Flamethrower Button"}) {
        start();
        kill();
        world.step(0.02);
        QuellarySingleton::instance->StopGameplay(); // the round is over: time held at 0
        ASSERT_EQ(world.time().timeScale(), 0.f);
        EXPECT_TRUE(click(std::string("GamePlay Canvas/Fail Screen/") + button)) << button;
        if (std::string(button) == "Retry With Flamethrower Button") {
            EXPECT_EQ(world.store().getInt("UseFlamethrower"), 1);
        }
        world.step(11.0);
        const std::string expected = std::string(button) == "Home Button" ? "MainMenu" : "Gameplay";
        EXPECT_EQ(world.activeSceneName(), expected) << button;
        // A retry ends in a scene of the same name, so the name alone proves nothing. Without a
        // new load the time would include the 4 s from start() and exceed 2.
        EXPECT_LT(world.time().timeSinceLevelLoad(), 2.0) << button << ": the scene was loaded again";
    }
}

} // namespace
