// The reward offers: their panels and timed close, the grants and what they save, the offline paths and the
// scene objects the grants need.
#include "ads/RewardedVideoHandler.h"
#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "flow/ReviveScript.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "player/InputControl.h"
#include "scenes/Scenes.h"
#include "tests/ads/ShippedButtons.h"
#include "tests/support/TestWorld.h"
#include "ui/ButtonFunctions.h"
#include "ui/ConfirmPanel.h"
#include "ui/RewardedAdSeam.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using eng::CanvasRenderMode;

// Builds a small world around one handler, with the panels, the notices and, if wanted, a level.
// Most tests run a frame after makeHandler, so that the new objects have started, and then call an
// offer or a grant and look at the panels, the saved keys and the log.
class RewardOffers : public testing_support::WorldTest {
protected:
    // A handler with every panel and notice; `level` adds "Scripts" with a light level flow manager.
    RewardedVideoHandler& makeHandler(bool withLevel = true) {
        if (withLevel) {
            makeLevelFlow();
        }
        eng::GameObject& ui = world.createObject("Main Canvas");
        mainCanvas = &ui.addComponent<eng::Canvas>();
        // Starts in camera mode, so that an offer's change to overlay and the change back can both
        // be seen.
        mainCanvas->renderMode = CanvasRenderMode::ScreenSpaceCamera;
        host = &world.createObject("Reward Offers");
        handler = &host->addComponent<RewardedVideoHandler>();
        handler->MainCanvas = &ui;
        eng::GameObject& confirm = world.createObject("Confirm Panel", &ui);
        // Closed before its component is added; the panel has to stay hidden until an offer opens
        // it, because once open it confirms by itself after a while.
        confirm.setActive(false);
        auto& panel = confirm.addComponent<ConfirmPanel>();
        showBtn = &world.createObject("Show Button", &confirm).addComponent<eng::Button>();
        // showBtn is also kept in the fixture, so tests can click it and count its listeners even
        // when the panel has lost its own pointer.
        panel.showBtn = showBtn;
        handler->confirmPanel = &confirm;
        handler->Loadingpanel = &world.createObject("Loading Panel", &ui);
        handler->Loadingpanel->setActive(false);
        handler->TotalText = &world.createObject("Total", &ui).addComponent<eng::Text>();
        handler->UpgradeGunReward = &world.createObject("Upgrade Gun Reward", &ui);
        handler->UpgradeGunReward->setActive(false);
        // Each notice gets its own object name, and that name is how a test tells which one was
        // shown.
        handler->NoInternetConnectionPrefab = notice("No Internet");
        handler->RewardPrefab = notice("Reward Notice");
        handler->DoubleRewardPrefab = notice("Double Notice");
        handler->FiftyCoinsReward = notice("Coins Notice");
        handler->UnlockAnyLevelRewardPrefab = notice("Any Level Notice");
        handler->SkipLevelRewardPrefab = notice("Skip Notice");
        return *handler;
    }
    void makeLevelFlow() {
        eng::GameObject& scripts = world.createObject("Scripts");
        // Kept inactive while the fields are filled and switched on last, so the flow manager does
        // not come to life before its level and loading screens are set.
        scripts.setActive(false);
        level = &scripts.addComponent<GameStat>();
        level->useQuellarySingletonMenu = true;
        level->Levels = {&world.createObject("Level")};
        level->FakeLoadingHome = &world.createObject("Fake Loading Home");
        level->FakeLoadingHome->setActive(false);
        level->FakeLoadingGame = &world.createObject("Fake Loading Game");
        level->FakeLoadingGame->setActive(false);
        scripts.setActive(true);
    }
    static eng::Template notice(std::string name) {
        // The name is moved into the returned function, which therefore stays valid after this
        // call. Every call of that function makes a new object with the same name.
        return [name = std::move(name)](eng::World& w) -> eng::GameObject& { return w.createObject(name); };
    }
    void setOnline(bool online) {
        world.system<eng::Device>().setReachability(online ? eng::Reachability::ViaLocalAreaNetwork
                                                           : eng::Reachability::NotReachable);
    }
    bool shown(std::string_view name) const { return world.find(name) != nullptr; }
    bool loadingShown() const { return handler->Loadingpanel->activeSelf(); }
    bool confirmShown() const { return handler->confirmPanel->activeSelf(); }
    // A key that was never written also reads 0, so this cannot tell unset from a saved 0.
    int saved(std::string_view key) { return world.store().getInt(key, 0); }
    void runFor(double seconds) { world.step(seconds); }

    GameStat* level = nullptr;
    eng::GameObject* host = nullptr;
    RewardedVideoHandler* handler = nullptr;
    eng::Canvas* mainCanvas = nullptr;
    eng::Button* showBtn = nullptr;
};

// ---------------------------------------------------------------- grants

struct SavedGrant {
    const char* name;
    const char* grant; // by name, as the scene binds it
    std::string_view key;
    // Written to the key before the grant; `after` is what must be saved once it has run. For the
    // coins 120 becomes 170, a gain of 50, and for the revive tokens 1 becomes 3, a gain of 2. The
    // unlock flags go from 0 to 1.
    int before;
    int after;
    const char* notice;
};

// All rows share one handler, so each one sets its own key first and removes its notice at the
// end.
TEST_F(RewardOffers, EachGrantSavesItsEffectAndShowsItsNotice) {
    const std::vector<SavedGrant> cases = {
        {"coins", "ShowResultCoins", keys::ScoreCoins, 120, 170, "Coins Notice"},
        {"revive tokens", "HandleShowResultRevivalCount", keys::RevivalCount, 1, 3, "Reward Notice"},
        {"revive tokens offer", "ShowRewardedAdForRevivalCount", keys::RevivalCount, 0, 2, "Reward Notice"},
        {"map 2", "HandleShowResultMap2", keys::Map2Unlocked, 0, 1, "Reward Notice"},
        {"map 2 offer", "ShowRewardedAdForUnlockMap2", keys::Map2Unlocked, 0, 1, "Reward Notice"},
        {"any level", "ShowResultUnlockAnyLevel", keys::AnyLevel, 0, 1, "Any Level Notice"},
    };
    makeHandler();
    world.frame();
    for (const SavedGrant& c : cases) {
        SCOPED_TRACE(c.name);
        world.store().setInt(c.key, c.before);
        // The method is found by its name at run time, so a renamed grant fails its row here and
        // not the build.
        handler->callMethod(c.grant);
        EXPECT_EQ(saved(c.key), c.after);
        eng::GameObject* made = world.find(c.notice);
        // The pointer is used next, so a missing notice has to end the test.
        ASSERT_NE(made, nullptr);
        // Four rows expect the same "Reward Notice". One left standing would let the next row pass
        // without showing its own, and the frame lets the removal take effect.
        world.destroy(*made);
        world.frame();
    }
}

TEST_F(RewardOffers, DoubleRewardDoublesTheLevelScoreShowsItAndPaysTheOldScore) {
    makeHandler();
    world.frame();
    level->Score = 350;
    world.store().setInt(keys::ScoreCoins, 1000);
    handler->HandleShowResultDoubleReward();
    EXPECT_EQ(level->Score, 700);
    EXPECT_EQ(handler->TotalText->text, "700");
    // The score from before the doubling is paid: 1000 + 350 = 1350. Paying the doubled 700 would
    // give 1700.
    EXPECT_EQ(saved(keys::ScoreCoins), 1350);
    EXPECT_TRUE(shown("Double Notice"));
}

struct CarriedGrant {
    const char* name;
    const char* grant; // by name, as the scene binds it
    // Expected in GameStat::CheckString after the grant; an empty string means that no request is
    // carried, as for the retry.
    const char* checkString;
    const char* checkString2;
    const char* leavesThrough; // the loading screen shown, or nullptr
};

TEST_F(RewardOffers, WeaponGrantsCarryTheirRequestIntoTheNextLevel) {
    const std::vector<CarriedGrant> cases = {
        {"try weapon", "HandleShowResultTryWeapon", "TryWeapon", "TryWeapon", nullptr},
        {"upgrade", "UpgradeWeapon", "UpgradeWeapon", "", "Fake Loading Home"},
        {"medkits", "GetMedKitsAndGrenades", "GetMedKitsAndGrenades", "", "Fake Loading Home"},
        {"retry", "Restart", "", "", "Fake Loading Game"},
    };
    makeHandler();
    world.frame();
    for (const CarriedGrant& c : cases) {
        SCOPED_TRACE(c.name);
        // Both strings are static and keep their value between rows. Without the clearing, the
        // retry row, which expects them empty, would still find "GetMedKitsAndGrenades".
        GameStat::CheckString.clear();
        GameStat::CheckString2.clear();
        handler->callMethod(c.grant);
        EXPECT_EQ(GameStat::CheckString, c.checkString);
        EXPECT_EQ(GameStat::CheckString2, c.checkString2);
        if (c.leavesThrough) {
            EXPECT_TRUE(shown(c.leavesThrough)) << "the level is left through its loading screen";
        } else {
            // A grant that stays in the level opens this panel instead. The panel is not hidden
            // between rows, so a further row of this kind would have to close it first.
            EXPECT_TRUE(handler->UpgradeGunReward->activeSelf());
        }
        // Two rows leave through the same home screen, so it is hidden again to make each row show
        // it anew.
        level->FakeLoadingHome->setActive(false);
        level->FakeLoadingGame->setActive(false);
    }
}

TEST_F(RewardOffers, TheReviveGrantRevivesThroughItsOwnOfferAndHidesTheLoadingPanel) {
    makeHandler();
    // Added to the handler's own object, which is also where the gameplay scene keeps it.
    auto& revive = host->addComponent<ReviveScript>();
    revive.ReviveScreen = &world.createObject("Revive Screen");
    world.frame();
    revive.ShowRevivePanel();
    handler->ShowRewardedAdForRevival();
    // Makes sure the panel was open; otherwise the last check would also pass if the offer had
    // never shown it.
    ASSERT_TRUE(loadingShown());
    handler->HandleShowResultRevival();
    EXPECT_FALSE(revive.isReviveActive);
    EXPECT_FALSE(revive.ReviveScreen->activeSelf());
    EXPECT_FALSE(loadingShown()) << "the revive hides the offer's loading panel";
}

TEST_F(RewardOffers, TheGrenadeGrantHoldsThePlayersGrenadeAndLetsTimeRun) {
    makeHandler();
    auto& input = world.createObject("FPS Player").addComponent<InputControl>();
    world.frame();
    // Time stands still before the grant, so the 1 read at the end must come from the grant.
    world.time().setTimeScale(0.f);
    handler->ResetTimeAndGrenade();
    EXPECT_TRUE(input.grenadeHold);
    EXPECT_EQ(world.time().timeScale(), 1.f);
}

// ---------------------------------------------------------------- offers and panels

TEST_F(RewardOffers, AConfirmedOfferShowsTheLoadingPanelForSevenSeconds) {
    makeHandler();
    world.frame();
    handler->ShowRewardedAdForLevels();
    EXPECT_TRUE(confirmShown());
    // The canvas changes to overlay when the offer opens, not at the click, and changes back when
    // the loading panel closes.
    EXPECT_EQ(mainCanvas->renderMode, CanvasRenderMode::ScreenSpaceOverlay);
    showBtn->click();
    EXPECT_FALSE(confirmShown());
    EXPECT_TRUE(loadingShown());
    // The two steps, 6.9 s and then 0.2 s, put the checks just before and just after the seven
    // seconds.
    runFor(6.9);
    EXPECT_TRUE(loadingShown());
    EXPECT_EQ(mainCanvas->renderMode, CanvasRenderMode::ScreenSpaceOverlay);
    runFor(0.2);
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(mainCanvas->renderMode, CanvasRenderMode::ScreenSpaceCamera);
}

TEST_F(RewardOffers, RepeatedOffersKeepOneConfirmListenerSoOneClickLoadsOnce) {
    makeHandler();
    world.frame();
    handler->ShowRewardedAdForLevels();
    handler->ShowRewardedAdForLevels();
    // One listener after two offers: a new offer replaces the one before and does not add to it.
    // Two listeners would load twice on one click.
    EXPECT_EQ(showBtn->onClick.listenerCount(), 1u);
    handler->ShowRewardedAdForGuns(); // the latest offer is the one the click loads
    showBtn->click();
    EXPECT_TRUE(loadingShown());
    // The pending call is known by its method name. Only the guns call may be waiting, which shows
    // that the replaced levels offer did not run on the click.
    EXPECT_TRUE(handler->isInvoking("ShowRewardedGuns"));
    EXPECT_FALSE(handler->isInvoking("ShowRewardedLevels"));
    runFor(7.1);
    EXPECT_FALSE(loadingShown());
}

TEST_F(RewardOffers, TheConfirmPanelConfirmsByItselfWhenThePlayerWaits) {
    makeHandler();
    world.frame();
    handler->ShowRewardedAdForGuns();
    // Nobody clicks. At 5.3 s the panel has confirmed by itself, and the loading panel's seven
    // seconds cannot have passed yet, so it must still be open.
    runFor(5.3);
    EXPECT_FALSE(confirmShown());
    EXPECT_TRUE(loadingShown());
}

TEST_F(RewardOffers, TheRevivalOfferGoesStraightToTheLoadingPanel) {
    makeHandler();
    world.frame();
    handler->ShowRewardedAdForRevival();
    EXPECT_FALSE(confirmShown());
    EXPECT_TRUE(loadingShown());
    EXPECT_EQ(mainCanvas->renderMode, CanvasRenderMode::ScreenSpaceOverlay);
    // Called directly, without waiting for the timed close: it hides the loading panel and gives
    // the canvas its camera mode back.
    handler->ShowRewardedRevival();
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(mainCanvas->renderMode, CanvasRenderMode::ScreenSpaceCamera);
}

struct OfferCase {
    const char* name;
    const char* offer;
};

// Each row runs its offer offline first and then online, with the same handler, so the state has
// to be put back before the next row.
TEST_F(RewardOffers, OfflineEveryOfferShowsOnlyTheNoConnectionNotice) {
    const std::vector<OfferCase> cases = {
        {"levels", "ShowRewardedAdForLevels"},
        {"guns", "ShowRewardedAdForGuns"},
        {"revival", "ShowRewardedAdForRevival"},
        {"double", "ShowRewardedAdForDoubleReward"},
        {"any level", "ShowRewardedAdForUnlockAnyLevel"},
        {"guns at start", "ShowRewardedAdForGunsAtStart"},
        {"try weapon", "ShowRewardedAdForTryWeapon"},
        {"more games", "ShowRewardedAdForMoreGames"},
    };
    makeHandler();
    world.frame();
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        setOnline(false);
        handler->callMethod(c.offer);
        EXPECT_TRUE(shown("No Internet"));
        EXPECT_FALSE(confirmShown());
        EXPECT_FALSE(loadingShown());
        // The offer gives up before it touches the canvas, which stays in camera mode.
        EXPECT_EQ(mainCanvas->renderMode, CanvasRenderMode::ScreenSpaceCamera);
        // Removed before the online half, where a leftover notice would look like a new one.
        world.destroy(*world.find("No Internet"));
        world.frame();
        setOnline(true);
        handler->callMethod(c.offer);
        EXPECT_FALSE(shown("No Internet")) << "online there is a connection to speak of";
        // Online the offer may have opened the confirm panel or the loading panel and changed the
        // canvas. These two calls undo that, as the next row expects both panels closed and camera
        // mode.
        handler->CloseConfirm();
        handler->ShowRewardedRevival();
    }
}

// Online or not, the flamethrower retry button only shows the no-connection notice.
TEST_F(RewardOffers, TheFlamethrowerRetryButtonShowsTheNoticeWhateverTheConnection) {
    makeHandler();
    // The buttons get no reference to the handler, yet the notice that appears is the one from the
    // handler's template.
    auto& buttons = world.createObject("Buttons").addComponent<ButtonFunctions>();
    world.frame();
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        setOnline(online);
        buttons.RestartWithFlameThrowerBtn();
        // The object is looked up again and destroyed below, so the test cannot go on without it.
        ASSERT_TRUE(shown("No Internet"));
        EXPECT_FALSE(confirmShown());
        world.destroy(*world.find("No Internet"));
        world.frame();
    }
}

// ---------------------------------------------------------------- missing scene objects

TEST_F(RewardOffers, AGrantWhoseSceneObjectIsMissingLogsAndChangesNothing) {
    // Each of these needs an object that the menu set-up lacks: the level flow, the player's input
    // or the revive offer.
    const char* const grants[] = {"HandleShowResultGuns",
                                  "UpgradeWeapon",
                                  "GetMedKitsAndGrenades",
                                  "ResetTime",
                                  "Restart",
                                  "HandleShowResultRevival",
                                  "HandleShowResultDoubleReward",
                                  "ResetTimeAndGrenade"};
    makeHandler(false); // a menu: no "Scripts", no player, no revive offer
    world.frame();
    for (const char* grant : grants) {
        SCOPED_TRACE(grant);
        handler->callMethod(grant);
        // The space after the name keeps rows apart: "ResetTime " is not found in a line about
        // "ResetTimeAndGrenade ", so neither can pass on the other's message.
        EXPECT_TRUE(log.containsPart(std::string(grant) + " ")) << "a line names the grant";
        EXPECT_FALSE(shown("Reward Notice"));
    }
    // UpgradeWeapon and GetMedKitsAndGrenades normally leave their names here. Written before the
    // check for the level, such a name would wait and take effect in some later level.
    EXPECT_EQ(GameStat::CheckString, "") << "no request is carried when the level cannot be left";
}

TEST_F(RewardOffers, TheSkipLevelGrantNeedsItsNotice) {
    makeHandler();
    world.frame();
    handler->HandleShowResultSkipLevel();
    EXPECT_TRUE(shown("Skip Notice"));
    // The second call differs from the first only in the missing template. The first notice still
    // stands, so the log is what tells the two calls apart.
    handler->SkipLevelRewardPrefab = nullptr;
    handler->HandleShowResultSkipLevel();
    EXPECT_TRUE(log.containsPart("SkipLevelRewardPrefab is not set"));
}

TEST_F(RewardOffers, AnOfferWithoutItsConfirmButtonLogsAndLoadsNothing) {
    makeHandler();
    // The panel loses its button, but the fixture's showBtn still points to it, so the listener
    // count can be read at the end.
    handler->confirmPanel->getComponent<ConfirmPanel>()->showBtn = nullptr;
    world.frame();
    handler->ShowRewardedAdForLevels();
    EXPECT_TRUE(log.containsPart("the confirm panel or its button is not set"));
    EXPECT_EQ(showBtn->onClick.listenerCount(), 0u);
}

TEST_F(RewardOffers, ARewardThatComesAfterItsHandlerIsGoneGrantsNothing) {
    makeHandler();
    world.frame();
    // The wrapped grant can outlive its handler, as when a video ends after the scene has changed.
    // It has to notice that by itself when it is called.
    const std::function<void()> reward = handler->rewardFor(&RewardedVideoHandler::ShowResultCoins);
    world.destroy(*host);
    // Lets the removal take effect, so the reward really runs without a handler.
    world.frame();
    reward();
    // With a live handler the coins would now be 50.
    EXPECT_EQ(saved(keys::ScoreCoins), 0);
    EXPECT_TRUE(log.containsPart("nothing is granted"));
}

// ---------------------------------------------------------------- life cycle

TEST_F(RewardOffers, TheMenuClearsTheUnlockAnyLevelFlagAndALevelKeepsIt) {
    // The scene name is the only difference between the two rounds, so it alone decides whether
    // the flag is cleared.
    for (const auto& [scene, expected] : {std::pair{"MainMenu", 0}, std::pair{"Gameplay", 1}}) {
        SCOPED_TRACE(scene);
        // The function runs when the scene is loaded, so the handler is created as part of that
        // scene. It gets no level flow, not even in "Gameplay".
        world.registerScene(scene, [this](eng::World&) { makeHandler(false); });
        // Saved before the load, because the clearing happens while the scene's handler starts up.
        world.store().setInt(keys::AnyLevel, 1);
        world.loadSceneNow(scene);
        world.frame();
        EXPECT_EQ(saved(keys::AnyLevel), expected);
    }
}

TEST_F(RewardOffers, TheFirstHandlerStaysInUseUntilItIsGone) {
    RewardedVideoHandler& first = makeHandler(false);
    world.createObject("Second").addComponent<RewardedVideoHandler>();
    // A later handler does not take over while the first one lives.
    EXPECT_EQ(RewardedVideoHandler::instance.get(), &first);
    world.destroy(*host);
    world.frame();
    auto& third = world.createObject("Third").addComponent<RewardedVideoHandler>();
    // Once the first is gone, the place goes to the next handler created and not to "Second",
    // which was there before.
    EXPECT_EQ(RewardedVideoHandler::instance.get(), &third);
}

// ---------------------------------------------------------------- the shipped scenes

class ShippedRewardOffers : public testing_support::WorldTest {
protected:
    // Registers the real scenes, so the tests below check the handlers and buttons as the scenes
    // wire them, not as the fixture above does.
    ShippedRewardOffers() { scenes::registerBuildScenes(world); }

    void open(const char* scene) {
        world.loadSceneNow(scene);
        // Two frames let the objects of the scene start before a test reads or presses something.
        world.stepFrames(2);
    }
    void press(const std::string& path) { ads_test::pressButton(world, path); }
    bool shown(std::string_view path) const { return world.find(path) != nullptr; }
};

TEST_F(ShippedRewardOffers, EveryLevelSceneAndTheMenuHasAHandlerWithItsPanels) {
    for (const char* scene : {scenes::kMainMenuScene, scenes::kGameplayScene, "Sniper", "CoverFire"}) {
        SCOPED_TRACE(scene);
        open(scene);
        // Read again for each scene, since the handler of the scene before went with it.
        const RewardedVideoHandler* offers = RewardedVideoHandler::instance.get();
        ASSERT_NE(offers, nullptr);
        // Shows that the handler belongs to the scene just opened and was not carried over from
        // the previous one.
        EXPECT_EQ(offers->gameObject().sceneName(), scene);
        EXPECT_TRUE(offers->confirmPanel && offers->Loadingpanel && offers->MainCanvas);
        EXPECT_TRUE(offers->NoInternetConnectionPrefab && offers->RewardPrefab && offers->DoubleRewardPrefab);
    }
}

TEST_F(ShippedRewardOffers, TheMenuClearsAnyLevelAndItsButtonsOpenTheirOffers) {
    world.store().setInt(keys::AnyLevel, 1);
    open(scenes::kMainMenuScene);
    // The default of -1 shows that the menu wrote a 0 and did not merely remove the key.
    EXPECT_EQ(world.store().getInt(keys::AnyLevel, -1), 0);
    press("Menu Canvas/Mode Panel/Unlock Map 2 Button");
    // The map is unlocked by the press itself; no time runs between the press and this check.
    EXPECT_EQ(world.store().getInt(keys::Map2Unlocked, 0), 1);
    // Goes offline only now, because the next offer is checked by its no-connection notice.
    world.system<eng::Device>().setReachability(eng::Reachability::NotReachable);
    press("Menu Canvas/Main Menu Panel/More Games Button");
    EXPECT_TRUE(shown("No Internet Connection"));
}

TEST_F(ShippedRewardOffers, TheLevelsDoubleRewardPaysThroughTheRewardedVideo) {
    // Stands in for the video: it pays the reward at once and reports success, so neither a
    // network nor any waiting is needed.
    ui::setRewardedAdRoad([](eng::World&, std::function<void()> onReward) {
        onReward();
        return true;
    });
    open(scenes::kGameplayScene);
    GameStat::instance->Score = 350;
    press("GamePlay Canvas/Win Panel/Double Reward Button");
    EXPECT_EQ(GameStat::instance->Score, 700);
    EXPECT_EQ(GameStat::instance->TotalRewardText->text, "700");
    // Nothing was saved before, so the coins equal the old score of 350 while the level shows the
    // doubled 700.
    EXPECT_EQ(world.store().getInt(keys::ScoreCoins, 0), 350);
    EXPECT_TRUE(shown("Double Reward Notice"));
}

TEST_F(ShippedRewardOffers, TheRevivesRewardedButtonOpensTheLoadingPanelAndTheReviveClosesIt) {
    open(scenes::kGameplayScene);
    eng::GameObject& loading = *RewardedVideoHandler::instance->Loadingpanel;
    // The revive offer has to sit on the handler's own object and be the one in use; otherwise the
    // button and the revive below would work on different offers.
    ASSERT_EQ(RewardedVideoHandler::instance->getComponent<ReviveScript>(), ReviveScript::Instance.get());
    press("GamePlay Canvas/Revive Screen/Revival Rewarded Button");
    EXPECT_TRUE(loading.activeSelf());
    ReviveScript::Instance->ReviveButtonWork();
    // No time has run since the press, so it is the revive that closes the panel and not the
    // seven-second limit.
    EXPECT_FALSE(loading.activeSelf());
}

} // namespace
