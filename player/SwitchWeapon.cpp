/*
 * Labels the shop with the level number at start and passes a chosen weapon number on to the
 * player's inventory. StatScr serves both ends: it supplies the level and closes the shop.
 */
#include "player/SwitchWeapon.h"

#include "flow/GameStat.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"
#include "player/PlayerWeapons.h"

#include <string>

void SwitchWeapon::bindMethods(eng::MethodTable<SwitchWeapon>& t) {
    ENG_BIND(t, ChangeWeapon);
}

void SwitchWeapon::start() {
    ENG_FAIL_IF(!StatScr, "SwitchWeapon: StatScr is not set; the level labels keep their text");
    // Level 10 reads "010": the shop's labels always lead with a zero.
    const std::string label = "0" + std::to_string(StatScr->SelectedLevel + 1);
    for (const eng::Ref<eng::Text>& text : {LevelNumberText, LevelNumberText2}) {
        if (text) {
            text->text = label;
        }
    }
}

void SwitchWeapon::ChangeWeapon(int num) {
    // Found by name on each call, so renaming that object stops weapons from being given.
    eng::GameObject* root = world().find("FPS Weapons");
    PlayerWeapons* weapons = root ? root->getComponent<PlayerWeapons>() : nullptr;
    if (weapons) {
        weapons->RevivalGun(num);
    } else {
        eng::logError("SwitchWeapon: no PlayerWeapons on \"FPS Weapons\"; no weapon is given");
    }
    // The shop closes through the level flow.
    if (StatScr) {
        // Runs even when no weapon could be given, so a failed lookup does not keep the shop open.
        StatScr->CloseInGameShop();
    }
}
