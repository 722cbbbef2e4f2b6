// The menu scene as shipped: start-up grants and panels, the level locks per role, the level choice, clicks.
#include "flow/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "scenes/Scenes.h"
#include "tests/support/TestWorld.h"
#include "ui/LevelButtonLocker.h"
#include "ui/MainMenuFlow.h"

#include <climits>
#include <optional>
#include <set>
#include <string>

namespace {

// Must match the number of level buttons in the menu scene. The lock table uses it for its "every
// button open" rows, and the lock test asserts it before indexing the list.
constexpr int kButtons = 20;

// Runs against the real menu scene instead of a hand-built one, so object paths and button wiring
// are tested too. Registering the build scenes first lets the tests load the menu, and lets the
// menu load the gameplay scene, by name.
class MainMenu : public testing_support::WorldTest {
protected:
    MainMenu() { scenes::registerBuildScenes(world); }

    // Loads the menu and runs one frame so that its start-up work is done before a test looks at
    // it. Start-up reads the store, so saved values a test depends on at start-up must be written
    // before this call.
    MainMenuFlow& open() {
        world.loadSceneNow(scenes::kMainMenuScene);
        world.stepFrames(1);
        EXPECT_TRUE(MainMenuFlow::instance);
        return *MainMenuFlow::instance;
    }
    eng::GameObject& obj(const std::string& path) {
        eng::GameObject* o = world.find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Takes a zero-based index while the scene's names count from 1: level(0) is the object "Level
    // 1".
    eng::Button& level(int i) {
        return *obj("Menu Canvas/Level Panel/Level Scroll/Level " + std::to_string(i + 1))
                    .getComponent<eng::Button>();
    }
    eng::KeyValueStore& store() { return world.store(); }
};

// One row of saved progress and the button states expected from it. Buttons above openUpTo, other
// than the playable one, are expected grey, not interactable and with their lock shown.
struct LockCase {
    const char* what;
    int role;
    // When both levels are empty the store stays blank and the first-run path is tested. When at
    // least one is set, a missing one would be saved as 0.
    std::optional<int> hide;
    std::optional<int> seek;
    // Copied to the locker's useSeekerAndHiderPref, which makes both roles' progress count instead
    // of the chosen role's alone.
    bool both;
    int openUpTo; // buttons 0..openUpTo are open: white, interactable, no lock
    int playable; // interactable and white with its lock still shown; -1: none
};

// Progress is the index of the last open button. "Hider at 3" opens buttons 0 to 3, makes 4
// playable with its lock still on, and leaves 5 to 19 grey. With both roles at 2 and 5, the lower
// value decides what is open (0 to 2) and the higher one what is playable (5 + 1 = 6), so 3 to 5
// stay locked.
TEST_F(MainMenu, TheLevelButtonsOpenUpToTheRolesProgressAndTheNextOneIsPlayable) {
    const LockCase cases[] = {
        {"first run, hider", 0, std::nullopt, std::nullopt, false, -1, 0},
        {"first run, seeker", 1, std::nullopt, std::nullopt, false, -1, 0},
        {"hider at 3", 0, 3, 9, false, 3, 4},
        {"seeker at 9", 1, 3, 9, false, 9, 10},
        {"the last level: every button open", 1, 0, kButtons - 1, false, kButtons - 1, -1},
        {"both roles: hider 2, seeker 5", 1, 2, 5, true, 2, 6},
        {"a damaged save below -1 reads -1", 0, -7, 0, false, -1, 0},
        {"a role other than 0 or 1 reads as the hider", 2, 3, 9, false, 3, 4},
        {"the largest int does not overflow", 0, INT_MAX, 0, false, kButtons - 1, -1},
    };
    for (const LockCase& c : cases) {
        // Each row starts from a blank store; otherwise the first-run flag and levels of the
        // previous row would leak into it.
        store().reset();
        if (c.hide || c.seek) {
            // Marks the first run as done. Without it the locker would overwrite the two levels
            // saved below with -1.
            store().setInt(keys::FirstTimeGameStarted, 1);
            store().setInt(keys::HideLevel, c.hide.value_or(0));
            store().setInt(keys::SeekLevel, c.seek.value_or(0));
        }
        store().setInt(keys::PrefRole, c.role);
        MainMenuFlow& flow = open();
        LevelButtonLocker& locker = *flow.levelPanel->getComponent<LevelButtonLocker>();
        // Has to be set before the panel is activated, because activation is what makes the locker
        // work out the button states.
        locker.useSeekerAndHiderPref = c.both;
        flow.levelPanel->setActive(true);
        // A fatal check, since the loop below indexes the list up to kButtons - 1.
        ASSERT_EQ(locker.levelButtons.size(), static_cast<std::size_t>(kButtons));
        for (int i = 0; i < kButtons; ++i) {
            const LevelItem& item = locker.levelButtons[static_cast<std::size_t>(i)];
            eng::Button& b = *item.button;
            const bool open = i <= c.openUpTo;
            const bool playable = open || i == c.playable;
            const std::string at = std::string(c.what) + ", button " + std::to_string(i);
            EXPECT_EQ(b.interactable(), playable) << at;
            EXPECT_EQ(b.getComponent<eng::Image>()->color,
                      playable ? glm::vec4(1.f) : glm::vec4(0.5f, 0.5f, 0.5f, 1.f))
                << at;
            // The playable button is the one case where the lock and the clickable state disagree:
            // it can be clicked, yet its lock is still visible.
            EXPECT_EQ(item.Lock->activeSelf(), !open) << at;
        }
    }
}

// Opening the level panel on a blank store saves -1 for both roles, meaning no level is finished,
// and sets the first-run flag. The hider level is then changed to 2 and the panel reopened: the 2
// survives because the flag blocks a second initialisation.
TEST_F(MainMenu, TheFirstRunSetsBothRolesProgressOnce) {
    MainMenuFlow& flow = open();
    flow.levelPanel->setActive(true);
    EXPECT_EQ(store().getInt(keys::HideLevel, 0), -1);
    EXPECT_EQ(store().getInt(keys::SeekLevel, 0), -1);
    EXPECT_EQ(store().getInt(keys::FirstTimeGameStarted, 0), 1);
    store().setInt(keys::HideLevel, 2);
    flow.levelPanel->setActive(false);
    flow.levelPanel->setActive(true);
    EXPECT_EQ(store().getInt(keys::HideLevel, 0), 2);
}

// The first load grants 100 coins and sets its flags. The second load finds both the coin flag and
// a mode-panel request, so the balance stays at 100 and the mode panel opens in place of the main
// one.
TEST_F(MainMenu, TheFirstStartGrantsTheCoinsOnceAndAFinishedLevelOpensTheModePanelOnce) {
    open();
    EXPECT_EQ(store().getInt(keys::Coins, 0), 100);
    EXPECT_EQ(store().getInt(keys::FirstTimeCoins, 0), 1);
    EXPECT_EQ(store().getInt(keys::FirstObjectShown, 0), 1);
    EXPECT_TRUE(obj("Menu Canvas/Main Menu Panel").activeSelf());

    store().setInt(keys::ModePanel, 1);
    world.loadScene(scenes::kMainMenuScene);
    world.stepFrames(2);
    EXPECT_EQ(store().getInt(keys::Coins, 0), 100) << "no second grant";
    EXPECT_TRUE(obj("Menu Canvas/Mode Panel").activeSelf());
    // The same path was found while the main panel was showing, so finding nothing now means that
    // it is hidden.
    EXPECT_EQ(world.find("Menu Canvas/Main Menu Panel"), nullptr);
    // The request is used up by opening the panel. The default of 1 makes a missing key fail the
    // check, so the 0 must really have been written.
    EXPECT_EQ(store().getInt(keys::ModePanel, 1), 0);
}

// The gift is marked given only when a wallet took it.
TEST_F(MainMenu, WithoutAWalletTheFirstRunCoinsWait) {
    // This scene holds just the flow component, with no wallet to receive the coins. The flag must
    // stay 0, or the player would lose the gift on a later start that does have a wallet.
    world.registerScene("Bare Menu",
                        [](eng::World& w) { w.createObject("Flow").addComponent<MainMenuFlow>(); });
    world.loadSceneNow("Bare Menu");
    world.stepFrames(1);
    EXPECT_EQ(store().getInt(keys::FirstTimeCoins, 0), 0);
    EXPECT_EQ(store().getInt(keys::Coins, 0), 0);
    EXPECT_TRUE(log.containsPart("the first-run coins wait"));
}

// Walks the whole path with button clicks: Play, Seek, level, loading panel, gameplay scene. The
// role is saved as 1 for seek and the level as a zero-based index, so "Level 1" saves 0.
TEST_F(MainMenu, PlayHideAndALevelSaveTheChoiceAndOpenTheLoadingPanel) {
    open();
    obj("Menu Canvas/Main Menu Panel/Play Button").getComponent<eng::Button>()->click();
    obj("Menu Canvas/Mode Panel/Seek Button").getComponent<eng::Button>()->click();
    EXPECT_EQ(store().getInt(keys::PrefRole, 0), 1);
    EXPECT_TRUE(obj("Menu Canvas/Level Panel").activeSelf());
    // On a first run just button 0 is playable. click() returns false for the locked button 1, and
    // the level panel stays usable for the valid click that follows.
    EXPECT_FALSE(level(1).click()) << "locked";
    EXPECT_TRUE(level(0).click());
    // The default of -1 cannot be mistaken for the saved 0, so this proves the write.
    EXPECT_EQ(store().getInt(keys::Level, -1), 0);
    EXPECT_TRUE(obj("Loading Canvas/Gameplay Loading Panel").activeSelf());
    // The loading panel stays up for a while before the scene changes; 10.1 s is enough to get
    // past it.
    world.step(10.1);
    EXPECT_EQ(world.activeSceneName(), scenes::kGameplayScene);
}

// The shop shows at the start with its back button hidden; from there and whenever a menu opens it, its
// close button leads back to the main panel.
TEST_F(MainMenu, TheShopClosesOntoTheMainPanelFromTheStartAndFromEitherMenu) {
    // The three rounds share one scene and depend on their order: each close returns to the main
    // panel, where the next round's first click starts. Closing must also switch off the shop's 3D
    // view, or it would stay active behind the menu.
    MainMenuFlow& flow = open();
    EXPECT_TRUE(flow.shopPanel->activeSelf());
    EXPECT_FALSE(flow.shopBackBtn->gameObject().activeSelf());
    // Looked up while the shop is showing and kept for all rounds, as the scene is not reloaded in
    // between.
    eng::Button& close = *obj("Menu Canvas/Shop Panel/Close Button").getComponent<eng::Button>();
    const auto press = [this](const char* path) { return obj(path).getComponent<eng::Button>()->click(); };
    for (const char* from : {"the start", "the main panel", "the mode panel"}) {
        SCOPED_TRACE(from);
        if (std::string(from) == "the main panel") {
            ASSERT_TRUE(press("Menu Canvas/Main Menu Panel/Shop Button"));
        } else if (std::string(from) == "the mode panel") {
            ASSERT_TRUE(press("Menu Canvas/Main Menu Panel/Play Button"));
            ASSERT_TRUE(press("Menu Canvas/Mode Panel/Shop Button"));
        }
        EXPECT_TRUE(flow.shopPanel->activeSelf());
        ASSERT_TRUE(close.click());
        EXPECT_TRUE(flow.mainMenuPanel->activeSelf());
        EXPECT_FALSE(flow.modePanel->activeSelf());
        EXPECT_FALSE(flow.shopPanel->activeSelf());
        EXPECT_FALSE(flow.shop3dView->activeSelf());
    }
}

// The recorded plays tell three cases apart: a normal click at volume 1, a click from a source at
// volume 0, which is still recorded but silent, and music switched off, where no play is recorded
// at all.
TEST_F(MainMenu, ClicksPlayAtFullVolumeOnlyWithMusicOn) {
    MainMenuFlow& flow = open();
    eng::AudioSystem& audio = world.system<eng::AudioSystem>();
    // Drops plays recorded while the menu was starting, so the counts below cover the clicks
    // alone.
    audio.clearPlays();
    flow.PlayClickSound();
    ASSERT_EQ(audio.plays().size(), 1u);
    EXPECT_FLOAT_EQ(audio.plays()[0].volume, 1.f);
    world.step(0.5);
    flow.clickAudioSource->setVolume(0.f);
    flow.Play2ndClickSound();
    ASSERT_EQ(audio.plays().size(), 2u);
    EXPECT_EQ(audio.plays()[1].volume, 0.f) << "a silent source stays silent, no division by zero";
    world.step(0.5);
    store().setString(keys::Music, keys::MusicOff);
    flow.Play2ndClickSound();
    EXPECT_EQ(audio.plays().size(), 2u);
}

// The two calls are made in a fixed order because the device lists opened links in that order: the
// store page first, then the flow's own moreGamesLink.
TEST_F(MainMenu, RateUsOpensTheStorePageOfTheApplication) {
    MainMenuFlow& flow = open();
    flow.RateUs();
    flow.MoreGames();
    const auto urls = world.system<eng::Device>().openedUrls();
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], "https://play.google.com/store/apps/details?id=com.quellary.game");
    EXPECT_EQ(urls[1], flow.moreGamesLink);
}

} // namespace
