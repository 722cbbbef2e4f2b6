// The wallet display: one live display, labels that follow the saved counters on real time, and the
// additions other components make through it.
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "tests/support/TestWorld.h"
#include "ui/CoinKeyUIManager.h"

namespace {

// Helpers that put each display or label on an object of its own, so a test can destroy one
// without touching the others.
class Wallet : public testing_support::WorldTest {
protected:
    CoinKeyUIManager& make(const char* name) {
        return world.createObject(name).addComponent<CoinKeyUIManager>();
    }
    eng::Text& text(const char* name) { return world.createObject(name).addComponent<eng::Text>(); }
};

TEST_F(Wallet, ASecondDisplayDestroysItsOwnObject) {
    CoinKeyUIManager& first = make("Wallet");
    make("Second Wallet");
    world.frame();
    // The first display stays the shared one; the newcomer gives way together with its whole
    // object.
    EXPECT_EQ(CoinKeyUIManager::instance.get(), &first);
    EXPECT_EQ(world.find("Second Wallet"), nullptr);
    EXPECT_NE(world.find("Wallet"), nullptr);
}

TEST_F(Wallet, LabelsFollowTheStoreEveryHalfSecondOfRealTimeAlsoWhilePaused) {
    CoinKeyUIManager& wallet = make("Wallet");
    eng::Text& coins = text("Coins");
    eng::Text& keys = text("Keys");
    wallet.RegisterCoinText(&coins);
    wallet.RegisterCoinText(&coins); // listed once
    wallet.RegisterKeyText(&keys);
    EXPECT_EQ(wallet.coinTexts.size(), 1u);
    world.frame();
    world.store().setInt("Coins", 40);
    world.store().setInt("Key", 2);
    // With game time stopped, only a timer on real time can still refresh the labels.
    world.time().setTimeScale(0.f);
    world.step(0.3);
    EXPECT_EQ(coins.text, "0") << "not yet: the cycle is half a second";
    // 0.3 + 0.3 = 0.6 seconds, past the half-second mark.
    world.step(0.3);
    EXPECT_EQ(coins.text, "40");
    EXPECT_EQ(keys.text, "2");
    world.store().setInt("Coins", 41);
    // A full cycle, so one refresh falls inside it wherever the timer stood.
    world.step(0.5);
    EXPECT_EQ(coins.text, "41");
}

// Adding is the stored value plus the change, whatever its sign: the wallet display takes no floor of its
// own.
TEST_F(Wallet, AddingUpdatesEveryLabelAtOnceAndAddsTheChangeAsGiven) {
    CoinKeyUIManager& wallet = make("Wallet");
    eng::Text& a = text("A");
    eng::Text& b = text("B");
    wallet.coinTexts = {&a, &b};
    world.frame();
    wallet.AddCoins(100);
    EXPECT_EQ(a.text, "100");
    EXPECT_EQ(b.text, "100");
    wallet.AddKeys(1);
    EXPECT_EQ(world.store().getInt("Key"), 1);
    wallet.AddCoins(-250);
    EXPECT_EQ(world.store().getInt("Coins"), -150);
    EXPECT_EQ(a.text, "-150");
    world.destroy(b.gameObject());
    world.frame();
    wallet.AddCoins(155); // a label that is gone is skipped
    EXPECT_EQ(a.text, "5");
    wallet.SetCoins(999); // the argument is not kept: the store is
    EXPECT_EQ(wallet.coins, 5);
}

} // namespace
