// The flamethrower power and the air strike: the charge and its labels, the burst's timing and the weapon it
// returns to, the Monster role's refusal, the retry's endless flame, and the air strike's free uses, offer
// panel and damage.
#include "flow/GameStat.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "props/FlamerScript.h"
#include "props/SpawnAirStrike.h"
#include "tests/player/PlayerWeaponsTest.h"
#include "tests/shooter/EnemyFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives two powers, the flamethrower burst and the air strike, through their press, offer and
// reward methods, and checks labels, buttons, the weapon in hand, spawned objects and the time
// scale. Each fixture's build method creates the power and wires it to hand-made labels, buttons
// and panels; the test then steps the world to just before and just after the moment a change is
// due. An offer panel stops game time and a reward or purchase starts it again, so the time scale
// is checked on both sides.
constexpr int kFlamer = FlamerScript::kFlamerWeapon;

eng::Text& text(eng::World& w, const char* name) {
    return w.createObject(name).addComponent<eng::Text>();
}

// Hidden, so it runs no level start of its own; published by hand.
GameStat& levelFlow(eng::World& w, PlayerRole role) {
    eng::GameObject& obj = w.createObject("Level Flow");
    obj.setActive(false);
    GameStat& gs = obj.addComponent<GameStat>();
    gs.selectedRole = role;
    GameStat::instance = &gs;
    return gs;
}

// ---------------------------------------------------------------- flamethrower

class FlamerTest : public weapons_test::InventoryTest {
protected:
    void buildFlamer() {
        build();
        weapon(kFlamer).isFlamer = true;
        // The flame is a child of the weapon, so activeInHierarchy, checked during the burst,
        // needs both the weapon and the flame to be active.
        flame = &world.createObject("Flame", &weaponObj(kFlamer));
        flame->setActive(false);
        weapon(kFlamer).FirePrefab = flame;
        eng::GameObject& obj = world.createObject("Flamer Power");
        // The references below are filled in before a frame runs with the power in the world, so
        // its first frame finds the labels and buttons it works on.
        flamer = &obj.addComponent<FlamerScript>();
        flamer->RemainingTime = &text(world, "Flamer Time");
        flamer->freeUseLeft_Text = &text(world, "Flamer Free Uses");
        flamer->Filler = &world.createObject("Flamer Fill").addComponent<eng::Image>();
        eng::GameObject& charging = world.createObject("Flamer Power Button");
        charging.addComponent<eng::Button>();
        flamer->FlamerPanelOpenBtn = &charging;
        ready = &world.createObject("Flamer Ready Button");
        ready->setActive(false);
        flamer->FlamerButtonInner = ready;
        panel = &world.createObject("Flamer Offer Panel");
        panel->setActive(false);
        flamer->FlamerBuyPanel = panel;
        fire = &world.createObject("Fire Button").addComponent<eng::Button>();
        fire2 = &world.createObject("Grenade Fire Button").addComponent<eng::Button>();
        flamer->FireTouch = fire;
        flamer->FireTouch2 = fire2;
    }

    std::string remaining() const { return flamer->RemainingTime->text; }
    std::string freeUses() const { return flamer->freeUseLeft_Text->text; }
    // Looks at the Button component and not at the object: a finished charge switches off the
    // component, while the retry hides the whole object.
    bool chargingButtonOn() const {
        return flamer->FlamerPanelOpenBtn->getComponent<eng::Button>()->enabled();
    }
    float timeScale() { return world.time().timeScale(); }

    FlamerScript* flamer = nullptr;
    eng::GameObject* flame = nullptr;
    eng::GameObject* ready = nullptr;
    eng::GameObject* panel = nullptr;
    eng::Button* fire = nullptr;
    eng::Button* fire2 = nullptr;
};

TEST_F(FlamerTest, TheChargeCountsDownInSecondsThenReportsReady) {
    buildFlamer();
    world.frame();
    EXPECT_EQ(freeUses(), "Free: 1");
    EXPECT_TRUE(chargingButtonOn());
    struct Tick {
        double at; // seconds after the start
        const char* shown;
    };
    double now = 0.0;
    // The checks sit 0.05 s past a whole second, just after its tick: at 20.05 the label shows 30
    // - 20 = 10. The number is not padded, so the last second reads 00:1.
    for (const Tick t :
         {Tick{1.05, "00:29"}, Tick{2.05, "00:28"}, Tick{20.05, "00:10"}, Tick{29.05, "00:1"}}) {
        world.step(t.at - now);
        now = t.at;
        EXPECT_EQ(remaining(), t.shown) << "at " << t.at;
        EXPECT_FALSE(ready->activeSelf()) << "at " << t.at;
    }
    world.step(1.0);
    EXPECT_EQ(remaining(), "Ready");
    EXPECT_TRUE(ready->activeSelf());
    EXPECT_FALSE(chargingButtonOn());
    EXPECT_EQ(flamer->timer, 0);
    EXPECT_NEAR(flamer->Filler->fillAmount(), 30 * FlamerScript::kChargeStep, 1e-4f);
    // At one tick a second, ticks that went on would take the timer to -3 here.
    world.step(3.0);
    EXPECT_EQ(flamer->timer, 0) << "the ticks stop once ready";
}

TEST_F(FlamerTest, TheReadyButtonHidesFromThePressUntilTheNextReady) {
    buildFlamer();
    world.step(30.1);
    ASSERT_TRUE(ready->activeSelf());
    flamer->FlameStartMyabe();
    EXPECT_FALSE(ready->activeSelf());
    // By now the burst is long over, yet the button stays hidden. The new charge runs from the
    // press and not from the end of the burst, so it is full 30 s after the press, within the next
    // step.
    world.step(29.5);
    EXPECT_FALSE(ready->activeSelf()) << "through the burst and the new charge";
    world.step(1.0);
    EXPECT_EQ(remaining(), "Ready");
    EXPECT_TRUE(ready->activeSelf());
}

TEST_F(FlamerTest, APressWhileChargingRestartsTheOneCountdown) {
    buildFlamer();
    world.frame();
    world.step(5.05);
    ASSERT_EQ(remaining(), "00:25");
    flamer->FlameStartMyabe();
    world.step(1.0);
    // The charge begins again from 30 and shows 29 after a second, where the old one would have
    // reached 24. An old countdown still running beside it would take off two a second, which the
    // step from 29 to 28 below rules out.
    EXPECT_EQ(remaining(), "00:29");
    EXPECT_EQ(flamer->timer, 29);
    world.step(1.0);
    EXPECT_EQ(flamer->timer, 28) << "one tick a second";
}

TEST_F(FlamerTest, TheFreeBurstSwapsInTheFlamethrowerFlamesForFiveSecondsAndReturns) {
    buildFlamer();
    world.step(2.1);
    ASSERT_EQ(inventory->currentWeapon, 0);
    flamer->FlameStartMyabe();
    EXPECT_EQ(freeUses(), "Ad");
    EXPECT_EQ(flamer->a, 0);
    EXPECT_FALSE(fire->enabled());
    EXPECT_FALSE(fire2->enabled());
    struct Moment {
        double at; // seconds after the press
        int weapon;
        bool flaming;
        bool fireButtons;
    };
    // The moments bracket two events. The flame lights 1.5 s after the press, off at 1.45 and on
    // at 1.6, though the weapon has changed by 0.5. At 6.5, after 5 s of flame, it goes out,
    // weapon 0 returns and the fire buttons work again.
    const Moment moments[] = {
        {0.5, kFlamer, false, false}, {1.45, kFlamer, false, false}, {1.6, kFlamer, true, false},
        {6.4, kFlamer, true, false},  {6.7, 0, false, true},
    };
    double now = 0.0;
    for (const Moment& m : moments) {
        world.step(m.at - now);
        now = m.at;
        SCOPED_TRACE("at " + std::to_string(m.at));
        EXPECT_EQ(inventory->currentWeapon, m.weapon);
        EXPECT_EQ(flamer->flag, m.flaming);
        EXPECT_EQ(fire->enabled(), m.fireButtons);
        EXPECT_EQ(fire2->enabled(), m.fireButtons);
        if (m.flaming) {
            EXPECT_TRUE(flame->activeInHierarchy());
        }
    }
    world.step(0.5);
    EXPECT_EQ(weapon(0).bulletsLeft, 60) << "the return comes with the \"SetAmmoTryWeapon\" preset";
    EXPECT_EQ(weapon(0).ammo, 999);
}

TEST_F(FlamerTest, WithoutAFreeUseThePressOpensTheOfferWhoseRewardBurnsOnGameTime) {
    buildFlamer();
    world.step(2.1);
    flamer->freeUseLeft = 0;
    flamer->FlameStartMyabe();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(timeScale(), 0.f);
    EXPECT_EQ(inventory->currentWeapon, 0);

    // The reward has to restore the time scale before its burst can start: at 0 the 1.5 s of game
    // time before the flame would never pass. It does not draw on the free uses, so the count
    // stays at 0 and does not go below.
    flamer->UseFlamerOnReward();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(timeScale(), 1.f) << "the burst waits on game time";
    EXPECT_EQ(flamer->freeUseLeft, 0);
    world.step(1.6);
    EXPECT_EQ(inventory->currentWeapon, kFlamer);
    EXPECT_TRUE(flamer->flag);
}

TEST_F(FlamerTest, BuyingTheFlamethrowerKeepsItAndResumesTime) {
    buildFlamer();
    world.step(2.1);
    flamer->OpenFlamerPanel();
    flamer->HandleShowResult();
    // The purchase is recorded in the store as well as on the weapon, and no free use or burst is
    // involved.
    EXPECT_EQ(world.store().getInt("GunBought16", 0), 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(timeScale(), 1.f);
    world.step(0.5);
    EXPECT_EQ(inventory->currentWeapon, kFlamer);
    EXPECT_TRUE(weapon(kFlamer).haveWeapon);
}

// A level without the offer panel has nothing to start time again: the press is refused and says why.
TEST_F(FlamerTest, WithoutAnOfferPanelTimeRunsOn) {
    buildFlamer();
    flamer->FlamerBuyPanel = nullptr;
    world.step(2.1);
    flamer->OpenFlamerPanel();
    EXPECT_EQ(timeScale(), 1.f);
    EXPECT_EQ(log.countOf("FlamerScript on 'Flamer Power': no FlamerBuyPanel to offer the flamethrower; time "
                          "runs on"),
              1u);
}

TEST_F(FlamerTest, TheMonsterRoleGetsNoFlamethrower) {
    buildFlamer();
    levelFlow(world, PlayerRole::Monster);
    world.step(2.1);
    // Each of the five ways in has to refuse by itself. The free use stays at 1, so a refused
    // press costs nothing, and the 2 s that follow outlast the 1.5 s a burst needs to light its
    // flame.
    flamer->FlameStartMyabe();
    flamer->FlamerButtonWork();
    flamer->UseFlamerOnReward();
    flamer->FlamerButtonWorkInfinity();
    flamer->OpenFlamerPanel();
    world.step(2.0);
    EXPECT_EQ(inventory->currentWeapon, 0);
    EXPECT_EQ(flamer->freeUseLeft, 1);
    EXPECT_FALSE(flamer->flag);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(timeScale(), 1.f);
}

// The retry starts on weapon 0, takes up an endless flamethrower 1 s of real time in, flame on 1.5 s later.
TEST_F(FlamerTest, TheFlamethrowerRetryBurnsForTheRestOfTheLevelOnRealTime) {
    // Written before the power is built, so the flag is already in the store when the power first
    // runs.
    world.store().setInt("UseFlamethrower", 1);
    buildFlamer();
    world.frame();
    EXPECT_EQ(inventory->currentWeapon, 0);
    // At quarter speed 1.05 s of real time is only about 0.26 s of game time, so a 1 s wait on
    // game time would still be running when the buttons are checked.
    world.time().setTimeScale(0.25f); // real time decides, not game time
    world.step(0.95);
    EXPECT_EQ(flamer->a, 0) << "nothing before 1 s";
    world.step(0.1);
    EXPECT_FALSE(flamer->FlamerPanelOpenBtn->activeSelf());
    EXPECT_FALSE(fire->enabled());
    // This makes 1.05 + 1.3 = 2.35 s, short of the 1 + 1.5 = 2.5 s at which the flame lights; the
    // next 0.2 s go past it.
    world.step(1.3);
    EXPECT_FALSE(flamer->flag);
    world.step(0.2);
    EXPECT_TRUE(flamer->flag);
    EXPECT_EQ(inventory->currentWeapon, kFlamer);
    EXPECT_TRUE(flame->activeInHierarchy());
    world.time().setTimeScale(1.f);
    world.step(10.0);
    EXPECT_TRUE(flamer->flag) << "no end to the retry's burst";
    EXPECT_EQ(inventory->currentWeapon, kFlamer);
}

// ---------------------------------------------------------------- air strike

class AirStrikeTest : public EnemyTest {
protected:
    void buildStrike() {
        eng::GameObject& obj = world.createObject("Air Strike Drop");
        obj.transform().setPosition({0.f, 15.f, 0.f});
        strike = &obj.addComponent<SpawnAirStrike>();
        // The prefabs are factories here: each call counts itself and returns an empty object, so
        // spawned and notices tell how often the power asked for one.
        strike->AirStrikePrefab = [this](eng::World& w) -> eng::GameObject& {
            ++spawned;
            return w.createObject("Air Strike");
        };
        strike->NoInternetConnectionPrefab = [this](eng::World& w) -> eng::GameObject& {
            ++notices;
            return w.createObject("No Internet Connection");
        };
        strike->RemainingTime = &text(world, "Air Strike Time");
        strike->freeUsesLeft_Text = &text(world, "Air Strike Free Uses");
        eng::GameObject& counting = world.createObject("Air Strike Counter");
        counting.addComponent<eng::Button>();
        strike->AirStrikePanelOpenBtn = &counting;
        button = &world.createObject("Air Strike Button");
        button->setActive(false);
        strike->AirStrikeButton = button;
        panel = &world.createObject("Air Strike Offer Panel");
        panel->setActive(false);
        strike->AirStrikeBuyPanel = panel;
    }
    bool counterOn() const { return strike->AirStrikePanelOpenBtn->getComponent<eng::Button>()->enabled(); }
    std::string freeUses() const { return strike->freeUsesLeft_Text->text; }

    SpawnAirStrike* strike = nullptr;
    eng::GameObject* button = nullptr;
    eng::GameObject* panel = nullptr;
    int spawned = 0;
    int notices = 0;
};

TEST_F(AirStrikeTest, TwoFreeStrikesATickApartThenThePressOpensTheOfferAndStopsTime) {
    buildStrike();
    world.frame();
    EXPECT_EQ(freeUses(), "Free: 2");
    world.step(1.0);
    EXPECT_EQ(strike->RemainingTime->text, "Ready");
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(counterOn());

    strike->StartAirStrike();
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(freeUses(), "Free: 1");
    EXPECT_FALSE(button->activeSelf());
    // The press hides the button and the next one-second tick shows it again: still hidden at 0.9
    // s, back at 1.05 s.
    world.step(0.9);
    EXPECT_FALSE(button->activeSelf()) << "the second strike waits for the next tick";
    world.step(0.15);
    EXPECT_TRUE(button->activeSelf());

    strike->StartAirStrike();
    EXPECT_EQ(spawned, 2);
    EXPECT_EQ(freeUses(), "Ad");
    world.step(1.05);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_TRUE(counterOn()) << "with no free use the counter leads to the offer";
    EXPECT_EQ(strike->timer, SpawnAirStrike::kOfferCountdown);
    // With no free use left each tick sets the timer to the same number, so three more ticks must
    // not lower it.
    world.step(3.0);
    EXPECT_EQ(strike->timer, SpawnAirStrike::kOfferCountdown) << "the same tick every second";

    // This press spawns nothing and leaves the count at 2. The strike comes with the reward, which
    // also closes the panel and starts time again.
    strike->StartAirStrike();
    EXPECT_EQ(spawned, 2);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(world.time().timeScale(), 0.f);

    strike->HandleShowResult();
    EXPECT_EQ(spawned, 3) << "each reward gives one strike";
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(world.time().timeScale(), 1.f);
}

TEST_F(AirStrikeTest, WithoutAnOfferPanelTimeRunsOn) {
    buildStrike();
    strike->AirStrikeBuyPanel = nullptr;
    world.frame();
    strike->freeUsesLeft = 0;
    strike->StartAirStrike();
    EXPECT_EQ(spawned, 0);
    EXPECT_EQ(world.time().timeScale(), 1.f);
    EXPECT_EQ(log.countOf("SpawnAirStrike on 'Air Strike Drop': no AirStrikeBuyPanel to offer a strike; time "
                          "runs on"),
              1u);
}

TEST_F(AirStrikeTest, TwoSecondsAfterTheDropEveryShooterEnemyTakesTwoHundred) {
    // The order matters: KilledEnemies is not reset between the rounds, and the round without
    // enemies adds 0, so after the second it reads exactly 3. The empty round also shows that a
    // strike with nothing to hit logs no error.
    for (int count : {0, 3}) {
        SCOPED_TRACE(std::to_string(count) + " enemies");
        std::vector<CharacterDamage*> enemies;
        for (int n = 0; n < count; ++n) {
            // The 150 hit points are fewer than the 200 dealt, so one strike kills. The check
            // below asks for 0 or less and so does not depend on whether health stops at 0.
            enemies.push_back(&enemy({static_cast<float>(n) * 3.f, 0.f, 10.f}, 150.f));
        }
        buildStrike();
        world.step(1.1);
        strike->StartAirStrike();
        EXPECT_EQ(spawned, 1) << "the strike drops whatever it finds";
        world.step(1.9);
        for (const CharacterDamage* e : enemies) {
            EXPECT_EQ(e->hitPoints, 150.f);
        }
        world.step(0.2);
        for (const CharacterDamage* e : enemies) {
            EXPECT_LE(e->hitPoints, 0.f);
        }
        EXPECT_EQ(counter->KilledEnemies, count);
        EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 0u);
        // Both rounds use one world and one fixture, so the enemies, the strike and the spawn
        // count are cleared here; otherwise they would carry over into the next round's checks.
        for (CharacterDamage* e : enemies) {
            world.destroy(e->gameObject());
        }
        world.destroy(strike->gameObject());
        world.frame();
        spawned = 0;
    }
}

TEST_F(AirStrikeTest, TheAdButtonShowsTheNoticeOnlyOffline) {
    buildStrike();
    world.frame();
    // With reachability left at its default there is no notice, so the single one counted below
    // comes from the second call.
    strike->ShowRewardedAd();
    EXPECT_EQ(notices, 0);
    world.system<eng::Device>().setReachability(eng::Reachability::NotReachable);
    strike->ShowRewardedAd();
    EXPECT_EQ(notices, 1);
}

} // namespace
