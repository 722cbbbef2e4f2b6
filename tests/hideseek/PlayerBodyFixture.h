/*
 * Builds a player body with a chosen number of monster and human forms for tests of
 * MonsterTransformManager. makePlayer fills the manager's lists while the body is inactive, taking
 * each model from makeModel, which puts a bodyRig controller on it, and then by default activates
 * the body and runs one frame. makeLevelFlow adds a separate, inactive object that is reached
 * through the static GameStat::instance. The handles `player`, `fps` and `walker` are empty until
 * makePlayer runs.
 */
#pragma once

#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace hideseek_test {

// The parameters, states and layer the body rigs declare.
inline eng::AnimatorControllerPtr bodyRig() {
    // Each call makes a new controller, so no two models share one. Names differ by case: the
    // trigger "hit" leads to the state "Hit".
    auto c = std::make_shared<eng::AnimatorController>("Body");
    c->addBool("IsMoving").addBool("IsIdle").addTrigger("Attack").addBool("isRun").addTrigger("hit");
    c->addState("Idle", 1.f, true);
    c->addState("Attack", 0.5f);
    c->addState("Hit", 0.5f);
    c->addAnyStateTransition("Attack").whenTrigger("Attack");
    c->addAnyStateTransition("Hit").whenTrigger("hit");
    c->addLayer("Attack hand", 1.f);
    c->addState("Swing", 1.f, true);
    return c;
}

// A player body on a floating capsule with `monsters` monster and `humans` human bodies, each model with an
// animator of the body rig and a cutscene body; monster i hides the part "Arm i" while worn.
class PlayerBodyTest : public testing_support::WorldTest {
protected:
    eng::KeyValueStore& store() { return world.store(); }

    // With `start` false the body stays inactive and no frame runs, so a test can change the setup
    // first and activate it itself.
    MonsterTransformManager& makePlayer(int monsters, int humans, bool start = true) {
        eng::GameObject& body = world.createObject("Player Body");
        player = &body;
        body.setActive(false);
        fps = &body.addComponent<FPSPlayer>();
        // No gravity, so the body keeps its height without a floor.
        body.addComponent<eng::Rigidbody>().useGravity = false;
        body.addComponent<eng::CapsuleCollider>();
        walker = &body.addComponent<FPSRigidBodyWalker>();
        body.addComponent<InputControl>();
        MonsterTransformManager& mtm = body.addComponent<MonsterTransformManager>();
        mtm.humanHandsRoot = &world.createObject("Hands", &body);
        for (int i = 0; i < monsters; ++i) {
            MonsterData m;
            m.monsterName = "M" + std::to_string(i);
            m.monsterModel = &makeModel(m.monsterName, body);
            // Created without a parent, unlike the model, so hiding the player body does not hide
            // the cutscene body.
            m.cutsceneBody = &world.createObject(m.monsterName + " Cutscene");
            // Monster 0 gets "Arm 0", monster 1 "Arm 1", so a test can tell whose part was hidden.
            m.bodyPartsToHide = {&world.createObject("Arm " + std::to_string(i), &body)};
            mtm.monsterList.push_back(m);
        }
        for (int i = 0; i < humans; ++i) {
            HumanData h;
            h.humanName = "H" + std::to_string(i);
            h.humanModel = &makeModel(h.humanName, body);
            // The key model is a child of the human model and starts hidden, so it shows only once
            // something activates it.
            h.humanKeyModel = &world.createObject(h.humanName + " Key", &*h.humanModel);
            h.humanKeyModel->setActive(false);
            h.cutsceneBody = &world.createObject(h.humanName + " Cutscene");
            h.roleIcon = "icon " + h.humanName;
            mtm.humanList.push_back(h);
        }
        if (start) {
            body.setActive(true);
            world.frame();
        }
        return mtm;
    }

    eng::GameObject& makeModel(const std::string& name, eng::GameObject& parent) {
        eng::GameObject& model = world.createObject(name, &parent);
        // The animator sits on a child of the returned model, so it has to be looked up below the
        // model, not on it.
        eng::GameObject& rig = world.createObject(name + " Rig", &model);
        rig.addComponent<eng::Animator>().setController(bodyRig());
        return model;
    }

    // The level flow manager that the weapon camera call looks for, with a body and camera of its own so that
    // they outlive the player body under test. Nothing of it is started.
    CameraControl& makeLevelFlow() {
        eng::GameObject& holder = world.createObject("Scripts");
        holder.setActive(false);
        GameStat& gs = holder.addComponent<GameStat>();
        // Assigned directly because the holder is never activated here. The camera is then reached
        // from instance through PlayerScr and CameraControlComponent to WeaponCamera, and each of
        // these links is set below.
        GameStat::instance = &gs;
        CameraControl& cam = holder.addComponent<CameraControl>();
        cam.WeaponCamera = &world.createObject("Weapon Camera");
        // Starts off, so a test can see it being switched on.
        cam.WeaponCamera->setActive(false);
        FPSPlayer& body = holder.addComponent<FPSPlayer>();
        body.CameraControlComponent = &cam;
        gs.PlayerScr = &body;
        return cam;
    }

    // An empty handle counts as not shown.
    static bool shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeSelf(); }

    eng::Ref<eng::GameObject> player;
    eng::Ref<FPSPlayer> fps;
    eng::Ref<FPSRigidBodyWalker> walker;
};

} // namespace hideseek_test
