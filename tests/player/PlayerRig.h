#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "player/CamAndWeapAnims.h"
#include "player/CameraControl.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/SmoothMouseLook.h"
#include "player/WeaponPivot.h"
#include "tests/support/TestWorld.h"

#include <glm/glm.hpp>

// The player as a level builds it: body with its controllers, the main camera with the look, the weapon
// root, on a large floor whose top is at y = 0.
class PlayerTest : public testing_support::WorldTest {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    eng::Input& input = world.system<eng::Input>();

    eng::GameObject* player = nullptr;
    InputControl* in = nullptr;
    FPSRigidBodyWalker* walker = nullptr;
    Ironsights* sights = nullptr;
    eng::Rigidbody* body = nullptr;
    eng::CapsuleCollider* capsule = nullptr;
    eng::GameObject* camera = nullptr;
    CameraControl* cam = nullptr;
    SmoothMouseLook* look = nullptr;
    CamAndWeapAnims* anims = nullptr;
    eng::GameObject* weapons = nullptr;
    WeaponPivot* pivot = nullptr;

    eng::GameObject& box(const char* name, glm::vec3 centre, glm::vec3 size) {
        eng::GameObject& obj = world.createObject(name);
        obj.transform().setPosition(centre);
        obj.addComponent<eng::BoxCollider>().size = size;
        return obj;
    }

    // Feet at `feet`: the capsule (2 m) is centred 1 m above them.
    void buildPlayer(glm::vec3 feet = {0.f, 0.f, 0.f}) {
        box("Floor", {0.f, -0.5f, 0.f}, {200.f, 1.f, 200.f});
        player = &world.createObject("FPS Player");
        player->transform().setPosition(feet + glm::vec3(0.f, 1.f, 0.f));
        body = &player->addComponent<eng::Rigidbody>();
        capsule = &player->addComponent<eng::CapsuleCollider>();
        capsule->radius = 0.4f;
        in = &player->addComponent<InputControl>();
        walker = &player->addComponent<FPSRigidBodyWalker>();
        sights = &player->addComponent<Ironsights>();

        camera = &world.createObject("Main Camera");
        camera->setTag("MainCamera");
        cam = &camera->addComponent<CameraControl>();
        look = &camera->addComponent<SmoothMouseLook>();
        anims = &camera->addComponent<CamAndWeapAnims>();

        weapons = &world.createObject("FPS Weapons");
        pivot = &weapons->addComponent<WeaponPivot>();
    }

    // Lets the body come to rest on the floor.
    void settle() { world.step(0.5); }

    glm::vec3 pos() const { return player->transform().position(); }
};
