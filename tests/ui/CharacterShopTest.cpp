// The character shop of one kind: first-run unlocks, the opening character, the price table, browsing,
// buying, the ad unlock and the selection; and the shipped menu's shops against the level's role manager.
#include "flow/GameStat.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/TestWorld.h"
#include "ui/ShopManager.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Type = ShopManager::CharacterType;

// Built on the first call and then shared by all seekers' animators. It declares the two bools
// that tests read back by name to see a character's mood.
eng::AnimatorControllerPtr moodController() {
    static const eng::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<eng::AnimatorController>("Mood");
        c->addBool("Happy").addBool("Sad");
        return c;
    }();
    return controller;
}

// A shop of three seekers priced 0, 250 and 1 (an ad) and two hiders, with its controls, hidden until
// opened.
struct ShopRig {
    // Plain pointers into the world passed to make(); the rig must not be used after that world is
    // gone.
    ShopManager* shop = nullptr;
    eng::GameObject* panel = nullptr;

    // Builds the shop hidden, so its lists, prices and controls are complete before open()
    // activates it. Saved keys that should affect the opening have to be in the store before
    // open(), not before make().
    static ShopRig make(eng::World& w, Type type) {
        ShopRig r;
        r.panel = &w.createObject("Shop");
        r.panel->setActive(false);
        ShopManager& s = r.panel->addComponent<ShopManager>();
        s.currentType = type;
        auto obj = [&](const std::string& name) {
            return eng::Ref<eng::GameObject>(&w.createObject(name, r.panel));
        };
        for (int i = 0; i < 3; ++i) {
            // Characters, cages, animators and prices are matched by index, so the lists must grow
            // together.
            s.seekers.push_back(obj("Seeker " + std::to_string(i)));
            s.seekerCages.push_back(obj("Seeker Cage " + std::to_string(i)));
            auto& mood = s.seekers.back()->addComponent<eng::Animator>();
            mood.setController(moodController());
            s.seekerAnimators.emplace_back(&mood);
        }
        for (int i = 0; i < 2; ++i) {
            s.hiders.push_back(obj("Hider " + std::to_string(i)));
            s.hiderCages.push_back(obj("Hider Cage " + std::to_string(i)));
        }
        s.seekerPrices = {0, 250, 1};
        s.hiderPrices = {0, 300};
        s.lockIcon = obj("Lock");
        s.buyButton = obj("Buy");
        s.watchAdButton = obj("Watch Ad");
        s.selectButton = obj("Select");
        s.priceText = &w.createObject("Price", r.panel).addComponent<eng::Text>();
        // The panels and effects start hidden, so finding one active in a test means the shop
        // turned it on.
        s.lessCoinPanel = obj("Less Coins");
        s.lessCoinPanel->setActive(false);
        s.shopParticles = obj("Particles");
        s.shopParticles->setActive(false);
        s.ParticleEffect = obj("Effect");
        s.ParticleEffect->setActive(false);
        r.shop = &s;
        return r;
    }
    void open() { panel->setActive(true); }
    // Which controls show: select, buy, watch ad, and the price text.
    std::string controls() const {
        ShopManager& s = *shop;
        // The names come in a fixed order and the price is quoted, so price 250 with two buttons
        // reads "buy ad '250'" and an owned character reads "select ''".
        return std::string(s.selectButton->activeSelf() ? "select " : "") +
               (s.buyButton->activeSelf() ? "buy " : "") + (s.watchAdButton->activeSelf() ? "ad " : "") +
               "'" + s.priceText->text + "'";
    }
    // Index of the seeker on display, or -1 if none is. Two at once fail the test here. It looks
    // at seekers only, so it says nothing about a hider shop.
    int shown() const {
        int found = -1;
        for (std::size_t i = 0; i < shop->seekers.size(); ++i) {
            if (shop->seekers[i]->activeSelf()) {
                EXPECT_EQ(found, -1) << "two characters on display";
                found = static_cast<int>(i);
            }
        }
        return found;
    }
};

class CharacterShop : public testing_support::WorldTest {
protected:
    eng::KeyValueStore& store() { return world.store(); }
};

TEST_F(CharacterShop, AFreshInstallOwnsTheFirstOfEachKindAndOpensOnItWithSelect) {
    ShopRig r = ShopRig::make(world, Type::Seeker);
    r.open();
    EXPECT_EQ(store().getInt("UnlockSeeker0"), 1);
    // The first hider is unlocked too, although this shop shows seekers.
    EXPECT_EQ(store().getInt("UnlockHider0"), 1);
    EXPECT_EQ(r.shop->currentIndex, 0);
    EXPECT_EQ(r.shown(), 0);
    EXPECT_EQ(r.controls(), "select ''");
    EXPECT_TRUE(r.shop->ParticleEffect->activeSelf());
    EXPECT_FALSE(r.shop->lockIcon->activeSelf());
    EXPECT_TRUE(r.shop->seekerAnimators[0]->getBool("Happy"));
}

TEST_F(CharacterShop, ASavedIndexThatIsLockedOrBeyondTheCharactersOpensOnTheFirst) {
    struct Case {
        int saved;
        bool unlockIt;
        int opens;
    };
    // Index 1 opens only if its unlock key is set. Index 7 is past the three seekers, so even an
    // unlock key doesn't help it, and -2 is below the range.
    for (const Case c : {Case{1, false, 0}, Case{1, true, 1}, Case{7, true, 0}, Case{-2, false, 0}}) {
        // A world per case keeps one case's saved index and unlock key out of the next.
        eng::World w;
        w.store().setInt("SelectedMonsterIndex", c.saved);
        if (c.unlockIt) {
            w.store().setInt("UnlockSeeker" + std::to_string(c.saved), 1);
        }
        ShopRig r = ShopRig::make(w, Type::Seeker);
        r.open();
        EXPECT_EQ(r.shop->currentIndex, c.opens) << "saved " << c.saved;
        EXPECT_EQ(r.shown(), c.opens) << "saved " << c.saved;
    }
}

TEST_F(CharacterShop, ThePriceTableDrawsTheControls) {
    ShopRig r = ShopRig::make(world, Type::Seeker);
    r.open();
    r.shop->NextCharacter();
    // A coin price offers both ways to get the character; the price of 1 on the next one leaves
    // just the ad, with words in place of the number.
    EXPECT_EQ(r.controls(), "buy ad '250'");
    EXPECT_TRUE(r.shop->lockIcon->activeSelf());
    EXPECT_TRUE(r.shop->seekerCages[1]->activeSelf());
    EXPECT_FALSE(r.shop->seekerCages[0]->activeSelf());
    EXPECT_TRUE(r.shop->seekerAnimators[1]->getBool("Sad"));
    r.shop->NextCharacter();
    EXPECT_EQ(r.controls(), "ad 'Watch Ad'");
    EXPECT_TRUE(r.shop->ParticleEffect->activeSelf()) << "browsing to a locked one leaves the effect";
}

TEST_F(CharacterShop, NextAndPreviousWrapAround) {
    ShopRig r = ShopRig::make(world, Type::Seeker);
    r.open();
    // Back from 0 wraps to the last index, 2, and the step forward returns to 0.
    r.shop->PreviousCharacter();
    EXPECT_EQ(r.shop->currentIndex, 2);
    EXPECT_EQ(r.shown(), 2);
    r.shop->NextCharacter();
    EXPECT_EQ(r.shop->currentIndex, 0);
    EXPECT_EQ(r.shown(), 0);
}

TEST_F(CharacterShop, BuyingTakesThePriceAndUnlocksWithoutSelectingOrTheLessCoinsPanel) {
    struct Case {
        int coins;
        int left;
        bool unlocked;
    };
    // 300 leaves 50, exactly 250 is enough and leaves 0, and 200 is refused with the coins
    // untouched.
    for (const Case c : {Case{300, 50, true}, Case{250, 0, true}, Case{200, 200, false}}) {
        eng::World w;
        w.store().setInt("Coins", c.coins);
        ShopRig r = ShopRig::make(w, Type::Seeker);
        r.open();
        r.shop->NextCharacter();
        r.shop->BuyCharacter();
        EXPECT_EQ(w.store().getInt("Coins"), c.left) << c.coins;
        // Tests for the key and not its value: a refused buy must not write even a zero.
        EXPECT_EQ(w.store().hasKey("UnlockSeeker1"), c.unlocked) << c.coins;
        EXPECT_EQ(r.shop->lessCoinPanel->activeSelf(), !c.unlocked) << c.coins;
        EXPECT_FALSE(w.store().hasKey("SelectedMonsterIndex")) << "buying does not select";
        if (c.unlocked) {
            EXPECT_EQ(r.controls(), "select ''");
            EXPECT_TRUE(r.shop->shopParticles->activeSelf());
            // Just over the one second that the particles stay on.
            w.step(1.05);
            EXPECT_FALSE(r.shop->shopParticles->activeSelf()) << "the unlock effect lasts one second";
        }
    }
}

// The shop writes the store but never saves it: a buy reaches the file only with the next save.
TEST_F(CharacterShop, SelectingSavesTheIndexButNotTheStore) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "quellary-shop-test.db";
    // Clears what an interrupted run may have left, which would otherwise be loaded by open().
    std::filesystem::remove(file);
    store().open(file);
    ShopRig r = ShopRig::make(world, Type::Hider);
    // Unlocks the second hider directly, so the selection needs no coins and no buy.
    store().setInt("UnlockHider1", 1);
    r.open();
    r.shop->NextCharacter();
    r.shop->SelectCharacter();
    // A hider shop saves under the human index and leaves the monster index alone.
    EXPECT_EQ(store().getInt("SelectedHumanIndex", -1), 1);
    EXPECT_FALSE(store().hasKey("SelectedMonsterIndex"));
    // A second store reads the file as it stands now; the missing key shows that the selection is
    // still only in memory.
    eng::KeyValueStore onDisk;
    onDisk.open(file);
    EXPECT_FALSE(onDisk.hasKey("SelectedHumanIndex"));
    std::filesystem::remove(file);
}

class CharacterShopAds : public ads_test::AdsTest {};

// The reward may come while the player browses: it unlocks the character on display at that moment.
TEST_F(CharacterShopAds, TheAdUnlocksTheCharacterShownWhenTheRewardArrives) {
    // With a manager present the reward comes later and not inside WatchAdToUnlock(), which leaves
    // time to browse in between.
    makeManager();
    ShopRig r = ShopRig::make(world, ShopManager::CharacterType::Seeker);
    r.open();
    r.shop->PreviousCharacter(); // 2: an ad character
    r.shop->WatchAdToUnlock();
    r.shop->PreviousCharacter(); // 1, still locked, while the ad plays
    EXPECT_FALSE(world.store().hasKey("UnlockSeeker1"));
    // Long enough for the ad to end and the reward to arrive, with character 1 on display.
    world.step(2.0);
    EXPECT_EQ(world.store().getInt("UnlockSeeker1"), 1);
    EXPECT_FALSE(world.store().hasKey("UnlockSeeker2"));
}

TEST_F(CharacterShop, WithoutTheAdManagerTheAdButtonUnlocksAtOnce) {
    ShopRig r = ShopRig::make(world, Type::Seeker);
    r.open();
    // Wraps from 0 to 2, the ad character.
    r.shop->PreviousCharacter();
    r.shop->WatchAdToUnlock();
    EXPECT_EQ(store().getInt("UnlockSeeker2"), 1);
}

// The shipped menu: the monster chosen in its shop is the body the level's role manager puts on.
class ShippedShop : public testing_support::WorldTest {
protected:
    // The scenes must be registered before a test can load them.
    ShippedShop() { scenes::registerBuildScenes(world); }
};

TEST_F(ShippedShop, TheSelectedMonsterIsWornInTheNextLevel) {
    world.store().setInt("Coins", 1000);
    world.loadSceneNow(scenes::kMainMenuScene);
    world.stepFrames(1);
    world.find("Menu Canvas/Main Menu Panel/Shop Button")->getComponent<eng::Button>()->click();
    ShopManager& shop = *world.find("Menu Canvas/Shop Panel/Seeker Shop")->getComponent<ShopManager>();
    EXPECT_EQ(shop.currentIndex, 0);
    // Read after the menu has loaded, so the check below measures the cost of 250 whatever the
    // balance is by then.
    const int coins = world.store().getInt("Coins");
    shop.NextCharacter();
    shop.BuyCharacter();
    shop.SelectCharacter();
    // Copied as a string because the shop belongs to the menu scene, and the name is compared
    // after the gameplay scene has been loaded.
    const std::string chosen = shop.seekers[1]->name();
    EXPECT_EQ(world.store().getInt("Coins"), coins - 250);

    // Puts the player in the monster role; it has to be stored before the scene loads and the role
    // manager picks a body.
    world.store().setInt("PREF_ROLE", 1);
    world.loadSceneNow(scenes::kGameplayScene);
    world.stepFrames(2);
    MonsterTransformManager* roles = GameStat::roleManager();
    ASSERT_NE(roles, nullptr);
    EXPECT_EQ(roles->currentMonsterIndex, 1);
    ASSERT_NE(roles->currentMonster(), nullptr);
    EXPECT_EQ(roles->currentMonster()->monsterName, chosen);
}

} // namespace
