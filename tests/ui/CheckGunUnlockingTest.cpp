// A weapon-shop button drawn in its owned state when its weapon is owned.
#include "ui/CheckGunUnlocking.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "tests/support/TestWorld.h"

namespace {

class GunButton : public testing_support::WorldTest {};

TEST_F(GunButton, AnOwnedWeaponShowsSelectInsteadOfItsPrice) {
    // Both passes build the same button in one world, so a single set of checks covers both
    // states, with `owned` inverted where needed.
    for (const bool owned : {true, false}) {
        eng::GameObject& obj = world.createObject("Gun Button");
        auto& b = obj.addComponent<eng::Button>();
        auto& check = obj.addComponent<CheckGunUnlocking>();
        check.GunNumber = 3;
        check.Price = &world.createObject("Price", &obj);
        check.ShopIcon = &world.createObject("Icon", &obj);
        check.SelectGunButton = &world.createObject("Select", &obj);
        // Starts hidden like an unowned weapon's, so the owned pass proves that the script shows
        // it.
        check.SelectGunButton->setActive(false);
        // The key ends in the GunNumber set above, and it is written before the frame that reads
        // it.
        world.store().setInt("GunBought3", owned ? 1 : 0);
        world.frame();
        EXPECT_EQ(b.interactable(), !owned) << owned;
        EXPECT_EQ(check.Price->activeSelf(), !owned) << owned;
        EXPECT_EQ(check.ShopIcon->activeSelf(), !owned) << owned;
        EXPECT_EQ(check.SelectGunButton->activeSelf(), owned) << owned;
        // Takes this button away before the second pass builds its own.
        world.destroy(obj);
        world.frame();
    }
}

} // namespace
