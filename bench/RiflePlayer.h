#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/CamAndWeapAnims.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothMouseLook.h"
#include "player/WeaponBehavior.h"
#include "player/WeaponPivot.h"

namespace bench {

// The player as a level builds it (body, main camera, weapon root with its three sources and the inventory),
// standing 1 m up, holding an automatic rifle with a deep magazine that hits every layer. The rifle is
// hidden: tune it, then show it.
inline WeaponBehavior& buildRiflePlayer(eng::World& w) {
    eng::GameObject& player = w.createObject("FPS Player");
    player.transform().setPosition({0.f, 1.f, 0.f});
    player.addComponent<eng::Rigidbody>();
    auto& capsule = player.addComponent<eng::CapsuleCollider>();
    capsule.radius = 0.4f;
    player.addComponent<InputControl>();
    // Linked as the levels link them, so that a pool filled first already knows the capsule.
    player.addComponent<FPSRigidBodyWalker>().capsule = &capsule;
    player.addComponent<Ironsights>();
    player.addComponent<FPSPlayer>();
    eng::GameObject& camera = w.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<CameraControl>().playerObj = &player;
    camera.addComponent<SmoothMouseLook>();
    camera.addComponent<CamAndWeapAnims>();
    eng::GameObject& weapons = w.createObject("FPS Weapons");
    weapons.addComponent<WeaponPivot>();
    for (int i = 0; i < 3; ++i) {
        weapons.addComponent<eng::AudioSource>().setPlayOnAwake(false);
    }
    PlayerWeapons& inventory = weapons.addComponent<PlayerWeapons>();
    eng::GameObject& rifle = w.createObject("Rifle", &weapons);
    rifle.setActive(false);
    auto& gun = rifle.addComponent<WeaponBehavior>();
    gun.fireSnd = eng::AudioClip("shot", 0.3f);
    gun.bulletsPerClip = 1000000;
    gun.bulletsLeft = 1000000;
    gun.bulletMask = eng::kAllLayers;
    inventory.weaponOrder = {&rifle};
    return gun;
}

// Ten seconds of game time with the trigger held, then half a second with it up, so that the next round
// starts a fresh press. Returns the shots fired.
inline int holdFireTenSeconds(eng::World& w, const WeaponBehavior& gun) {
    const int before = gun.bulletsLeft;
    w.system<eng::Input>().hold("Fire", 10.0);
    w.step(10.0);
    w.step(0.5);
    return before - gun.bulletsLeft;
}

} // namespace bench
