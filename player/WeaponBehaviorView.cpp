// The held weapon's view: the model's roll for the block and backstab poses and against strafing, the
// weapon's smoothed angles, its tint in the sun's shadow, its shrinking while the camera is in third person,
// and the weapon light the player switches on and off.
#include "player/WeaponBehavior.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "player/CamAndWeapAnims.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/WeaponPivot.h"

#include <algorithm>

namespace {

constexpr float kAngleSmoothTime = 0.14f;
constexpr float kRollSmoothTime = 0.1f;
constexpr float kStrafeFollow = 7.f;  // share per second the smoothed strafe input follows the stick
constexpr float kShadeFollow = 5.f;   // share per second the tint follows the light
constexpr float kSunTestDrop = 0.25f; // the sun test starts this far below the camera
constexpr float kThirdPersonScale = 0.001f;
constexpr float kThirdPersonReady = 0.2f; // share of readyTime a weapon waits in third person
constexpr float kZoomReturnSpeed = 0.05f; // metres per second the zoomed model goes back to its place
constexpr float kLightBehind = 1.2f;      // the third-person light, from the character
constexpr float kLightUp = 0.5f;
constexpr float kLightRight = 0.5f;
constexpr float kFlipLight = 180.f;
constexpr glm::vec4 kUnshaded{1.f};

} // namespace

// ---------------------------------------------------------------- set-up

// The tinted materials are the model's own copies, so a tint never reaches another weapon's model.
void WeaponBehavior::setUpView() {
    meshRenderers.clear();
    materialList.clear();
    if (!weaponMesh) {
        return;
    }
    initialRollAngle = weaponMesh->transform().localEulerAngles().z;
    for (eng::Renderer* r : weaponMesh->getComponentsInChildren<eng::Renderer>()) {
        meshRenderers.emplace_back(r);
        if (r == ignoreMeshShading.get()) {
            continue;
        }
        for (const eng::MaterialPtr& m : r->materials()) {
            if (m) {
                materialList.push_back(m);
            }
        }
    }
}

void WeaponBehavior::switchLight(bool on) {
    setEnabledIfSet(lightConeMesh, on);
    setEnabledIfSet(spot, on);
    setEnabledIfSet(point, on);
}

// The engine runs fixed frame steps, so the smoothed frame time is the frame time itself.
float WeaponBehavior::smoothDelta() const {
    return world().time().deltaTime();
}

// ---------------------------------------------------------------- every frame, with the weapon's state

void WeaponBehavior::updateModelView() {
    fitThirdPerson();
    shadeModel();
}

void WeaponBehavior::fitThirdPerson() {
    if (!thirdPerson()) {
        if (thirdpersonState && weaponMesh) {
            weaponMesh->transform().setLocalScale(initialWeaponMeshScale);
        }
        thirdpersonState = false;
        return;
    }
    readyTimeAmt = kThirdPersonReady * readyTime;
    if (!thirdpersonState && weaponMesh) {
        weaponMesh->transform().setLocalScale(glm::vec3(kThirdPersonScale));
    }
    thirdpersonState = true;
}

void WeaponBehavior::shadeModel() {
    if (!shadeWeapon) {
        shaded = false;
    } else if (sunLightObj && now() - lastUpdate >= updateInterval) {
        const bool blocked = sunBlocked();
        if (!manualShadingMode) {
            shaded = blocked;
        }
        lastUpdate = now();
    }
    const bool darken = shaded && smoothedColor.r > shadeColor.r;
    if (shaded && !darken) {
        return;
    }
    const glm::vec4 target = darken ? shadeColor : kUnshaded;
    const glm::vec4 next =
        eng::math::lerp(smoothedColor, target, std::min(1.f, kShadeFollow * smoothDelta()));
    if (next == smoothedColor) {
        return;
    }
    smoothedColor = next;
    for (const eng::MaterialPtr& m : materialList) {
        m->setColor(smoothedColor);
    }
}

// Whether anything the shots stop on stands between the camera and the sun.
bool WeaponBehavior::sunBlocked() {
    if (!mainCamTransform) {
        return false;
    }
    const eng::Transform& cam = mainCamTransform->transform();
    litPos = cam.position() - kSunTestDrop * cam.up();
    return world().system<eng::Physics>().linecast(litPos, sunLightObj->transform().position(), bulletMask);
}

// ---------------------------------------------------------------- every frame, last

void WeaponBehavior::updateAimView() {
    if (!unarmed && smoothDelta() > 0.f) {
        smoothGunAngles();
    }
    if (!useLight) {
        return;
    }
    placeLight();
    const InputControl& in = *InputComponent;
    if (in.flashlightPress || (in.zoomPress && useZoomSwitch)) {
        toggleLight();
    }
}

void WeaponBehavior::smoothGunAngles() {
    const float dt = smoothDelta();
    const float yOffset = WeaponPivotComponent ? WeaponPivotComponent->animOffsetTarg.y : 0.f;
    const glm::vec3 target = gunAnglesTarget + glm::vec3(0.f, yOffset, 0.f);
    for (int axis = 0; axis < 3; ++axis) {
        gunAngles[axis] = eng::math::smoothDampAngle(gunAngles[axis], target[axis], gunAngleVel[axis],
                                                     kAngleSmoothTime, dt);
    }
    transform().setLocalEulerAngles(gunAngles);
}

// In first person (or aiming) the light shines from the camera along the light base; in third person from
// behind the character's right shoulder, along the character.
void WeaponBehavior::placeLight() {
    if (!spot || !mainCamTransform) {
        return;
    }
    eng::Transform& light = spot->transform();
    const bool zoomed = FPSPlayerComponent->zoomed;
    if (!thirdPerson() || zoomed) {
        light.setPosition(mainCamTransform->transform().position());
        if (lightBaseObj) {
            const glm::quat base = lightBaseObj->transform().rotation();
            light.setRotation(flipLightFacing ? base * eng::math::angleAxis(kFlipLight, eng::math::up())
                                              : base);
        }
        return;
    }
    if (!PlayerCharacterComponent) {
        return;
    }
    const eng::Transform& body = PlayerCharacterComponent->transform();
    light.setPosition(body.position() - kLightBehind * body.forward() + kLightUp * body.up() +
                      kLightRight * body.right());
    light.setRotation(body.rotation());
}

void WeaponBehavior::toggleLight() {
    playOnce(otherfx, noammoSnd);
    switchLight(!lightOn);
    lightOn = !lightOn;
}

// ---------------------------------------------------------------- after every frame

void WeaponBehavior::rollWeapon() {
    const eng::Time& clock = world().time();
    if (clock.timeScale() <= 0.f || clock.deltaTime() <= 0.f || smoothDelta() <= 0.f) {
        return;
    }
    if (!FPSPlayerComponent || !FPSWalkerComponent || !IronsightsComponent) {
        return;
    }
    const float dt = smoothDelta();
    weapRollAmt = rollTarget();
    weapRollAmtSmoothed =
        eng::math::smoothDampAngle(weapRollAmtSmoothed, weapRollAmt, rollAngleVel, kRollSmoothTime, dt);
    strafeSmoothed += (FPSWalkerComponent->inputX - strafeSmoothed) * std::min(1.f, kStrafeFollow * dt);
    const Ironsights& sights = *IronsightsComponent;
    const float pivotRoll = WeaponPivotComponent ? WeaponPivotComponent->animOffsetTarg.z : 0.f;
    const float animRoll = CamAndWeapAnimsComponent ? CamAndWeapAnimsComponent->weapAngleAnim.z : 0.f;
    rollRot = initialRollAngle + weapRollAmtSmoothed + sights.side * rollSwayAmt + pivotRoll -
              strafeSmoothed * strafeRoll - animRoll * sights.weapAngleBobAmt.z;
    if (!weaponMesh) {
        return;
    }
    eng::Transform& model = weaponMesh->transform();
    rollNeutralAngle = eng::math::deltaAngle(model.localEulerAngles().z, rollRot);
    if (FPSPlayerComponent->zoomed && !zoomIsBlock) {
        model.setLocalPosition(
            eng::math::moveTowards(model.localPosition(), weaponMeshInitalPos, kZoomReturnSpeed * dt));
    }
    turnModel(rollNeutralAngle);
}

// None within fireRate of a shot; the block pose while a blocking weapon is zoomed; the backstab pose
// whenever a backstab is possible.
float WeaponBehavior::rollTarget() const {
    if (now() - shootStartTime < fireRate) {
        return 0.f;
    }
    const FPSPlayer& body = *FPSPlayerComponent;
    if (body.canBackstab) {
        return backstabRoll;
    }
    return zoomIsBlock && body.zoomed ? blockRoll : 0.f;
}

// About the model's own forward axis through the muzzle: the model keeps pointing where it pointed.
void WeaponBehavior::turnModel(float degrees) {
    if (!muzzleFlash) {
        return;
    }
    eng::Transform& model = weaponMesh->transform();
    model.rotateAround(muzzleFlash->transform().position(), model.forward(), degrees);
}
