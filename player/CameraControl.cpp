/*
 * Builds the camera's pose each frame from the look rotation, the animation angles and the shot
 * kick, then sets it back from the walker's eye by an eased, wall-limited distance and passes the
 * result to the weapon pivot. The walker is the one link the pose cannot do without: lateUpdate
 * does nothing until it is found. Separately, the end of the intro hides the environment's view
 * camera, shows the HUD and switches the weapon camera on after a delay.
 */
#include "player/CameraControl.h"

#include "flow/GameStat.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "player/CamAndWeapAnims.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/SmoothMouseLook.h"
#include "player/WeaponPivot.h"
#include "ui/FillImageManager.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kWeaponCameraDelay = 0.2f;

void show(const eng::Ref<eng::GameObject>& obj) {
    if (obj) {
        obj->setActive(true);
    }
}
} // namespace

void CameraControl::bindMethods(eng::MethodTable<CameraControl>& t) {
    ENG_BIND(t, TurnOffGrandViewCamera);
    ENG_BIND(t, ShowWeaponCamera);
}

// The weapons read the player and the weapon root from here before their first frame, so the links are
// looked for as early as the camera exists, and again once the whole scene does.
void CameraControl::awake() {
    findLinks();
}

void CameraControl::start() {
    findLinks();
    if (!FPSWalkerComponent) {
        eng::logWarningF("CameraControl on '{}': no player walker; the camera stays where it is", name());
    }
}

// Only empty links are filled, so a second call keeps what is set. The order matters: the walker
// supplies playerObj, and playerObj then supplies the input; the pivot supplies weaponObj in the
// same way.
void CameraControl::findLinks() {
    if (!FPSWalkerComponent) {
        FPSWalkerComponent = playerObj ? playerObj->getComponent<FPSRigidBodyWalker>()
                                       : world().findObjectOfType<FPSRigidBodyWalker>();
    }
    if (!playerObj && FPSWalkerComponent) {
        playerObj = &FPSWalkerComponent->gameObject();
    }
    if (!InputComponent && playerObj) {
        InputComponent = playerObj->getComponent<InputControl>();
    }
    if (!MouseLookComponent) {
        MouseLookComponent = gameObject().getComponent<SmoothMouseLook>();
    }
    if (!CamAndWeapAnimsComponent) {
        CamAndWeapAnimsComponent = world().findObjectOfType<CamAndWeapAnims>();
    }
    if (!WeaponPivotComponent) {
        WeaponPivotComponent =
            weaponObj ? weaponObj->getComponent<WeaponPivot>() : world().findObjectOfType<WeaponPivot>();
    }
    if (!weaponObj && WeaponPivotComponent) {
        weaponObj = &WeaponPivotComponent->gameObject();
    }
}

void CameraControl::readViewInput() {
    if (!InputComponent || !InputComponent->isActiveAndEnabled()) {
        return;
    }
    const InputControl& in = *InputComponent;
    if (in.toggleCameraPress && !rotating) {
        thirdPersonActive = !thirdPersonActive;
    }
    // The toggle above is applied first, so the wheel counts in the very frame that enters third
    // person. With the defaults one unit of scroll takes 2.5 m to 2.0 m.
    if (thirdPersonActive && in.mouseWheel != 0.f) {
        thirdPersonDistance = eng::math::clamp(thirdPersonDistance - in.mouseWheel * zoomStep,
                                               minZoomDistance, maxZoomDistance);
    }
}

void CameraControl::easeKick() {
    const float dt = world().time().deltaTime();
    if (dt <= 0.f) {
        return;
    }
    // A recovery time of zero would divide by zero below, so it means no easing: the kick ends at
    // once.
    if (kickRecoveryTime <= 0.f) {
        kick_ = eng::math::identity();
        return;
    }
    // The exponential keeps the decay independent of frame rate: two steps of 0.01 s leave the
    // same share as one of 0.02 s.
    kick_ = eng::math::slerp(eng::math::identity(), kick_, std::exp(-dt / kickRecoveryTime));
}

// Casts a little past the wanted distance, so a wall just behind the camera counts too. For 2.5 m
// and a 0.2 m margin the ray is 2.7 m long; a hit at 1.5 m gives 1.3 m, one at 0.1 m gives 0. The
// walker must be set, which lateUpdate checks first.
float CameraControl::clippedDistance(glm::vec3 eye, glm::vec3 back, float wanted) const {
    eng::RaycastHit hit;
    if (wanted <= 0.f || !FPSWalkerComponent->castPastSelf(eye, back, wanted + wallMargin, hit)) {
        return wanted;
    }
    return std::max(0.f, hit.distance - wallMargin);
}

void CameraControl::lateUpdate() {
    if (!FPSWalkerComponent) {
        return;
    }
    readViewInput();
    glm::quat rot = MouseLookComponent ? MouseLookComponent->lookRotation() : transform().rotation();
    glm::vec3 anim = CameraAnglesAnim + glm::vec3(offset.x, offset.y, 0.f);
    if (CamAndWeapAnimsComponent) {
        anim += CamAndWeapAnimsComponent->camAngleAnim;
    }
    // Factors on the right turn the view about its own axes, so pitch stays pitch whichever way
    // the player looks.
    rot = rot * eng::math::fromEuler(anim) * kick_;
    easeKick();

    // Real time: the view still moves in and out while the game is paused.
    const float dt = world().time().unscaledDeltaTime();
    zoomDistance = thirdPersonActive ? thirdPersonDistance : 0.f;
    currentDistance = eng::math::moveTowards(currentDistance, zoomDistance, distanceSpeed * dt);
    const glm::vec3 eye = FPSWalkerComponent->eyePosition();
    const glm::vec3 back = rot * eng::math::back();
    // The shortened distance is stored, so once a wall is gone the camera moves out from there at
    // distanceSpeed and does not jump.
    currentDistance = clippedDistance(eye, back, currentDistance);
    transform().setPositionAndRotation(eye + back * currentDistance, rot);

    if (WeaponPivotComponent) {
        WeaponPivotComponent->follow(transform());
    }
}

void CameraControl::TurnOffGrandViewCamera() {
    GameStat* level = GameStat::instance.get();
    if (level) {
        hideViewCameraOf(*level);
        if (eng::Transform* holder = level->PausePanel ? level->PausePanel->transform().parent() : nullptr) {
            holder->gameObject().setActive(true);
        }
    }
    show(crosshair);
    for (const eng::Ref<eng::GameObject>& obj : gameplayPlayerUi) {
        show(obj);
    }
    if (FillImageManager* meter = FillImageManager::instance.get()) {
        if (meter->fillImageParent) {
            meter->fillImageParent->setEnabled(false);
        }
    }
    useStartingEnvViewCameraDelay = false;
    if (MonsterTransformManager* roles = GameStat::roleManager()) {
        roles->HideCutsceneBody();
    }
    invoke(&CameraControl::ShowWeaponCamera, kWeaponCameraDelay);
}

// The view camera of the environment loaded last, by its scene's name.
void CameraControl::hideViewCameraOf(const GameStat& level) {
    const std::string& loaded = level.currentAdditiveSceneLoadedName;
    // A loaded name that matches none of the three hides nothing.
    const eng::Ref<eng::GameObject>* view = loaded == level.Env1stScene   ? &OutDoor_City_ViewCamera
                                            : loaded == level.Env2ndScene ? &Tenvik_Env_ViewCamera
                                            : loaded == level.Env3rdScene ? &School_Env_ViewCamera
                                                                          : nullptr;
    if (view && *view) {
        (*view)->setActive(false);
    }
}

void CameraControl::ShowWeaponCamera() {
    show(WeaponCamera);
}
