#pragma once

#include "flow/PrefKeys.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/store/KeyValueStore.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "tests/player/PlayerRig.h"

#include <memory>
#include <string>
#include <vector>

namespace weapons_test {

inline constexpr int kWeaponCount = 19; // weapon numbers 0..18
inline constexpr int kMelee = 18;

// The switch poses a weapon object can be told to take, each a state of the same name.
inline eng::AnimatorControllerPtr weaponRig() {
    auto c = std::make_shared<eng::AnimatorController>("Weapon");
    c->addState("Idle", 1.f, true);
    for (const char* pose : {"Switch", "SwitchReverse", "SprintBack", "IdleForward", "Neutral"}) {
        c->addTrigger(pose);
        c->addState(pose, 0.5f);
        c->addAnyStateTransition(pose).whenTrigger(pose);
    }
    return c;
}

inline eng::AnimatorControllerPtr cameraRig() {
    auto c = std::make_shared<eng::AnimatorController>("Camera");
    c->addState("Idle", 1.f, true);
    for (const char* move : {"CamSwitch", "CamIdle"}) {
        c->addTrigger(move);
        c->addState(move, 0.5f);
        c->addAnyStateTransition(move).whenTrigger(move);
    }
    return c;
}

// The player rig with a body, three sources on the weapon root and the weapons 0..18 below it, each with a
// weapon component and an animator. Nothing has had a frame yet.
class InventoryTest : public PlayerTest {
protected:
    void build(int count = kWeaponCount) {
        buildPlayer();
        player->setTag("Player");
        fps = &player->addComponent<FPSPlayer>();
        camAnimator = &camera->addComponent<eng::Animator>();
        camAnimator->setController(cameraRig());
        for (int i = 0; i < 3; ++i) {
            weapons->addComponent<eng::AudioSource>().setPlayOnAwake(false);
        }
        inventory = &weapons->addComponent<PlayerWeapons>();
        inventory->changesnd = switchSound;
        fps->PlayerWeaponsComponent = inventory;
        for (int i = 0; i < count; ++i) {
            eng::GameObject& obj = world.createObject("Weapon " + std::to_string(i), weapons);
            obj.addComponent<eng::Animator>().setController(weaponRig());
            obj.addComponent<WeaponBehavior>();
            inventory->weaponOrder.emplace_back(&obj);
        }
    }

    // Built, started, and past the level's first seconds, when switches are quiet and instant.
    void buildAndSettle(int count = kWeaponCount) {
        build(count);
        world.step(2.1);
    }

    eng::GameObject& weaponObj(int i) const { return *inventory->weaponOrder[static_cast<std::size_t>(i)]; }
    WeaponBehavior& weapon(int i) const { return *weaponObj(i).getComponent<WeaponBehavior>(); }
    std::string pose(int i) const { return weaponObj(i).getComponent<eng::Animator>()->currentStateName(); }

    // Which weapon objects are shown.
    std::vector<int> shown() const {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(inventory->weaponOrder.size()); ++i) {
            if (weaponObj(i).activeSelf()) {
                out.push_back(i);
            }
        }
        return out;
    }

    // Exactly the weapons in `numbers` owned.
    void ownOnly(std::initializer_list<int> numbers) {
        for (int i = 0; i < static_cast<int>(inventory->weaponOrder.size()); ++i) {
            weapon(i).haveWeapon = false;
        }
        for (int n : numbers) {
            weapon(n).haveWeapon = true;
        }
        inventory->UpdateTotalWeapons();
    }

    // Starts a switch and lets it and its input block run out.
    void switchTo(int index) {
        inventory->startRoutine(inventory->SelectWeapon(index, false, false));
        world.step(1.0);
    }

    void press(const char* button) {
        input.press(button);
        world.frame();
    }

    std::size_t switchSounds() { return world.system<eng::AudioSystem>().countOf("switch"); }

    eng::AudioClip switchSound{"switch", 0.3f};
    FPSPlayer* fps = nullptr;
    eng::Animator* camAnimator = nullptr;
    PlayerWeapons* inventory = nullptr;
};

} // namespace weapons_test
