// The celebration of a won level: the winner's view by role and character index, the player frozen and the
// round stopped, the win UI three seconds later, skip once, the no-thanks and skip roads' payout and
// progress, and the win screen gone dead once a choice leaves the level.
#include "flow/PrefKeys.h"
#include "hideseek/GameplayTimerController.h"
#include "hideseek/QuellarySingleton.h"
#include "platform/device/Device.h"
#include "player/CameraControl.h"
#include "tests/flow/LevelFixture.h"
#include "ui/CelebrationScript.h"
#include "ui/RewardGaugeController.h"
#include "ui/RewardedAdSeam.h"

#include <functional>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture for a won level on top of LevelTest. The tests call startLevel(), then build(), then
// addGaugeAndResult() if payouts matter, and last show(), which sets the celebration going.
// build() and addGaugeAndResult() hang their objects on gs(), and the gauge goes under the canvas
// that build() made, so the order matters. The pointers refer to the objects built last.
class Celebration : public flow_test::LevelTest {
protected:
    // The celebration object as the win entry shows it: hidden until `show()`.
    void build(int humanBodies, int monsterBodies) {
        eng::GameObject& root = world.createObject("Celebration");
        // Switched off before the script is added, so the canvas, cameras and bodies are all set
        // by the time show() switches it on.
        root.setActive(false);
        celebration = &root.addComponent<CelebrationScript>();
        celebration->Canvas = &world.createObject("Win UI", &root);
        celebration->humanWinCam = &world.createObject("Human Win Cam", &root);
        celebration->monsterWinCam = &world.createObject("Monster Win Cam", &root);
        for (int i = 0; i < humanBodies; ++i) {
            celebration->humanBodys.emplace_back(&world.createObject("Human " + std::to_string(i), &root));
        }
        for (int i = 0; i < monsterBodies; ++i) {
            celebration->monsterBodys.emplace_back(
                &world.createObject("Monster " + std::to_string(i), &root));
        }
        gs().CelebrationPrefab = {&root};
        // The loop goes over the addresses of the two fields, so each gets its own hidden object.
        // loadingScreensShown() reads both and needs them set.
        for (eng::Ref<eng::GameObject>* screen : {&gs().FakeLoadingHome, &gs().FakeLoadingGame}) {
            *screen = &world.createObject("Loading");
            (*screen)->setActive(false);
        }
    }
    // The win UI's gauge (no track: multiplier 1) and the result panel that skip opens.
    void addGaugeAndResult() {
        eng::GameObject& obj = world.createObject("Gauge", celebration->Canvas.get());
        obj.setActive(false);
        gauge = &obj.addComponent<RewardGaugeController>();
        // Bound by the method's name as text, so renaming NoThanks means changing this string too.
        gauge->onNothanks.bind(*celebration, "NoThanks");
        gs().rewardGaugeController = gauge;
        gs().winPanel = &world.createObject("Win Panel");
        gs().winPanel->setActive(false);
        gs().TotalRewardText = &world.createObject("Total", gs().winPanel.get()).addComponent<eng::Text>();
        gs().TotalNumberOfHeadshots = 2; // a base reward of 50
    }
    // Rewarded ads through a road that keeps the reward for the test to pay.
    void adsAvailable() {
        ui::setRewardedAdRoad([this](eng::World&, std::function<void()> onReward) {
            // The callback is kept and not run, so a test decides when the reward arrives, even
            // after the level has been left.
            pendingReward = std::move(onReward);
            return true;
        });
    }
    // The frame after switching on lets the celebration do its work before the test looks at it.
    void show() {
        celebration->gameObject().setActive(true);
        world.frame();
    }
    std::vector<int> shownBodies(const std::vector<eng::Ref<eng::GameObject>>& bodies) const {
        std::vector<int> out;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (bodies[i]->activeSelf()) {
                out.push_back(static_cast<int>(i));
            }
        }
        return out;
    }

    // A missing key reads as 0 here, so tests that care whether a key was written at all ask
    // hasKey().
    int saved(std::string_view key) { return store().getInt(key, 0); }
    int loadingScreensShown() {
        return int(gs().FakeLoadingHome->activeSelf()) + int(gs().FakeLoadingGame->activeSelf());
    }

    CelebrationScript* celebration = nullptr;
    RewardGaugeController* gauge = nullptr;
    std::function<void()> pendingReward;
};

TEST_F(Celebration, AMonsterWithoutAWornBodyShowsBodyZeroForAStraySavedIndex) {
    store().setInt(keys::PrefRole, 1);
    startLevel();
    // No body is worn, and the saved index 7 lies outside the five bodies 0 to 4, so neither
    // source gives a usable index and body 0 must appear.
    roles().currentMonsterIndex = -1;
    store().setInt(keys::SelectedMonsterIndex, 7);
    build(2, 5);
    show();
    EXPECT_EQ(shownBodies(celebration->monsterBodys), std::vector<int>{0});
    EXPECT_TRUE(shownBodies(celebration->humanBodys).empty());
    EXPECT_TRUE(celebration->monsterWinCam->activeSelf());
    EXPECT_FALSE(celebration->humanWinCam->activeSelf());
}

TEST_F(Celebration, AHumanShowsTheRoleManagersCurrentBodyFreezesThePlayerAndStopsTheRound) {
    setup.humans = 3;
    startLevel();
    eng::GameObject& roundObj = world.createObject("Round");
    auto& round = roundObj.addComponent<QuellarySingleton>();
    auto& timer = roundObj.addComponent<GameplayTimerController>();
    timer.quellarySingleton = &round;
    round.gameplayTimerController = &timer;
    // This frame runs before the flags are raised, so nothing the two components do on starting
    // can be mistaken for the celebration's work.
    world.frame();
    // All four flags are raised by hand, so finding them false below shows that the celebration
    // lowered them.
    round.GameplayStarted = true;
    round.GameplayStartSeeker = true;
    timer._runningInitial = true;
    timer._runningRound = true;
    // The worn index 2 and the saved index 1 differ on purpose: the body shown tells which of the
    // two was used.
    roles().currentHumanIndex = 2;
    store().setInt(keys::SelectedHumanIndex, 1);
    build(3, 2);
    show();
    EXPECT_EQ(shownBodies(celebration->humanBodys), std::vector<int>{2});
    EXPECT_TRUE(celebration->humanWinCam->activeSelf());
    EXPECT_FALSE(celebration->monsterWinCam->activeSelf());
    EXPECT_TRUE(player().getComponent<eng::Rigidbody>()->isKinematic) << "the player is frozen";
    EXPECT_FALSE(gs().PlayerScr->CameraControlComponent->WeaponCamera->activeSelf());
    EXPECT_FALSE(round.GameplayStarted);
    EXPECT_FALSE(round.GameplayStartSeeker);
    EXPECT_FALSE(timer._runningInitial);
    EXPECT_FALSE(timer._runningRound);
    EXPECT_FALSE(celebration->Canvas->activeSelf());
    EXPECT_TRUE(celebration->flag);
}

TEST_F(Celebration, TheWinUiShowsThreeSecondsLaterAndSkipWorksOnce) {
    startLevel();
    build(2, 2);
    show();
    // The two steps, 2.9 and then 0.2, land on either side of the three seconds.
    world.step(2.9);
    EXPECT_FALSE(celebration->Canvas->activeSelf());
    world.step(0.2);
    EXPECT_TRUE(celebration->Canvas->activeSelf());

    eng::GameObject& panel = world.createObject("Win Panel");
    panel.setActive(false);
    gs().winPanel = &panel;
    celebration->Skip();
    EXPECT_FALSE(celebration->Canvas->activeSelf());
    EXPECT_TRUE(panel.activeSelf()) << "the result panel opens";
    EXPECT_FALSE(celebration->flag);
    // Closed by hand, so a second Skip that still worked would be seen opening it again.
    panel.setActive(false);
    celebration->Skip();
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(Celebration, NoThanksWritesTheProgressOnceAndOpensTheMenuLoading) {
    store().setInt(keys::Level, 4);
    store().setInt(keys::HideLevel, 3);
    startLevel();
    build(2, 2);
    show();
    celebration->NoThanks();
    // The second call must add nothing: counted twice, Level would reach 6 and HideLevel 5.
    celebration->NoThanks();
    EXPECT_EQ(store().getInt(keys::ModePanel, 0), 1);
    EXPECT_EQ(store().getInt(keys::Level, 0), 5);
    EXPECT_EQ(store().getInt(keys::HideLevel, 0), 4);
    // This was a hide level, so the seek progress must not even get a key.
    EXPECT_FALSE(store().hasKey(keys::SeekLevel));
    EXPECT_TRUE(gs().FakeLoadingHome->activeSelf());
}

// Skip opens the result panel, whose total is the base reward: the level is paid that once and counted won,
// so the panel's next button loads the next level.
TEST_F(Celebration, SkipPaysTheShownTotalAndNextGoesOnToTheNextLevel) {
    store().setInt(keys::Level, 4);
    store().setInt(keys::HideLevel, 3);
    startLevel();
    build(2, 2);
    addGaugeAndResult();
    show();
    ASSERT_FALSE(store().hasKey(keys::ScoreCoins)) << "the gauge waits for the player";
    celebration->Skip();
    EXPECT_TRUE(gs().winPanel->activeSelf());
    EXPECT_EQ(gs().TotalRewardText->text, "50");
    EXPECT_EQ(saved(keys::ScoreCoins), 50);
    EXPECT_EQ(saved(keys::Diamond), 10);
    EXPECT_EQ(saved(keys::Level), 5);
    EXPECT_EQ(saved(keys::HideLevel), 4);
    EXPECT_TRUE(gauge->resultFinalized) << "a late ad reward pays nothing more";
    // A second payout would bring the coins to 100.
    gauge->CollectBaseReward();
    EXPECT_EQ(saved(keys::ScoreCoins), 50);

    gs().dummyVal = GameStat::kLevelCount - 1;
    gs().Next();
    EXPECT_TRUE(gs().FakeLoadingGame->activeSelf());
    // Skip already moved Level from 4 to 5, so Next must load without counting the win again.
    EXPECT_EQ(saved(keys::Level), 5) << "the reloaded scene plays the next level";
}

// Whichever way the player leaves the won level, every other button of the win screen does nothing after:
// one loading screen, one payout, one progress step, one "Energy" at most.
TEST_F(Celebration, OnceAChoiceLeavesTheLevelTheWinScreensButtonsDoNothing) {
    // The callbacks capture the fixture and read gauge, celebration and pendingReward only when
    // called. The table can thus be written before those are set, and each round acts on its own
    // objects.
    const struct {
        const char* name;
        std::function<void()> leave;
        bool resultPanel;
    } cases[] = {
        {"no thanks", [this] { gauge->CollectBaseReward(); }, false},
        {"collect",
         [this] {
             // Stopping the gauge asks for an ad, which fills pendingReward; calling that pays the
             // reward and leaves the level. With the multiplier at 1 it is the same 50 as on the
             // other roads.
             gauge->StopGaugeAndApply();
             pendingReward();
         },
         false},
        {"skip, then next",
         [this] {
             celebration->Skip();
             gs().Next();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share one fixture and one store, so the values checked below are set back
        // before each level starts.
        store().setInt(keys::Level, 4);
        store().setInt(keys::Energy, 5);
        store().setInt(keys::ScoreCoins, 0);
        startLevel();
        build(2, 2);
        addGaugeAndResult();
        adsAvailable();
        show();
        // Past the three seconds, so the win UI is up when the choice is made.
        world.step(3.5);
        c.leave();
        ASSERT_EQ(loadingScreensShown(), 1);
        // Read after leaving, since the choice itself may change it; only the late presses must
        // not.
        const int energy = saved(keys::Energy);
        // Emptied so that a callback found below can only come from the late press on the gauge.
        pendingReward = nullptr;

        celebration->Skip();
        celebration->NoThanks();
        gauge->StopGaugeAndApply();
        // A dead gauge asks for no ad and leaves this empty, and calling an empty std::function
        // would throw.
        if (pendingReward) {
            pendingReward();
        }
        gauge->CollectBaseReward();
        gs().Next();
        EXPECT_EQ(loadingScreensShown(), 1);
        EXPECT_EQ(gs().winPanel->activeSelf(), c.resultPanel) << "a late skip opens no result panel";
        EXPECT_EQ(saved(keys::ScoreCoins), 50);
        EXPECT_EQ(saved(keys::Level), 5);
        EXPECT_EQ(saved(keys::Energy), energy);
    }
}

} // namespace
