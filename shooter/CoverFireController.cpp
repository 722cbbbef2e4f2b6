/*
 * Runs the player from one cover point to the next and holds the fight at each. start collects the
 * points and schedules the first SetDestination; startLeg sends the agent off and shows the
 * running pose; update measures the distance each frame and calls StopDestination on arrival,
 * which uses up the point, advances i and gives the controls back. A later leg needs another call
 * to SetDestination; arriving does not start one.
 */
#include "shooter/CoverFireController.h"

#include "flow/GameStat.h"
#include "flow/LayersAndTags.h"
#include "flow/PrefKeys.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/Ironsights.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "props/PowerHud.h"
#include "shooter/ChangeCameraAngle.h"
#include "shooter/MovePlayerAndCamera.h"

#include <glm/gtx/norm.hpp>

namespace {

const eng::StaticsReset kStaticsReset([] { CoverFireController::Instance.reset(); });

} // namespace

void CoverFireController::bindMethods(eng::MethodTable<CoverFireController>& t) {
    ENG_BIND(t, SetDestination);
    ENG_BIND(t, StopDestination);
}

void CoverFireController::awake() {
    Instance = this;
}

void CoverFireController::start() {
    world().system<eng::RenderSettings>().fog = true;
    world().store().setInt(keys::AutoShoot, 0);
    findLinks();
    findPoints();
    invoke(&CoverFireController::SetDestination, kFirstRunDelay);
}

void CoverFireController::findLinks() {
    if (!PlayerScr) {
        PlayerScr = getComponent<FPSPlayer>();
    }
    // The camera is read from the player body, so PlayerScr has to be resolved first. References
    // that are already set are kept.
    if (!CameraScr && PlayerScr) {
        CameraScr = PlayerScr->CameraControlComponent;
    }
    sights_ = getComponent<Ironsights>();
}

void CoverFireController::findPoints() {
    RootCoverObject = world().findWithTag(tags::Cover);
    Points.clear();
    eng::GameObject* root = RootCoverObject.get();
    ENG_FAIL_IF(!root, "CoverFireController on '{}': no object tagged \"Cover\"; there is nothing to run to",
                name());
    const eng::Transform& t = root->transform();
    for (std::size_t n = 0; n < t.childCount(); ++n) {
        Points.emplace_back(&t.child(n)->gameObject());
    }
}

// Null covers two cases: i out of range, as with an empty list, and a point whose object has been
// destroyed, since its Ref then reads empty.
eng::GameObject* CoverFireController::currentPoint() const {
    if (i < 0 || i >= static_cast<int>(Points.size())) {
        return nullptr;
    }
    return Points[static_cast<std::size_t>(i)].get();
}

// With no cover point left the run is not started: it would leave the HUD off and the player running on
// the spot with nothing to end it.
void CoverFireController::SetDestination() {
    eng::GameObject* point = currentPoint();
    if (!point) {
        if (!nothingToRunWarned_) {
            eng::logWarningF("CoverFireController on '{}': no cover point {} to run to; the run stays put",
                             name(), i);
            nothingToRunWarned_ = true;
        }
        return;
    }
    startLeg(*point);
}

void CoverFireController::startLeg(eng::GameObject& point) {
    const glm::vec3 target = point.transform().position();
    // With a mover the leg can be refused. The failure check then leaves before running is set and
    // the controls go off, so the player can still fight where he stands.
    if (mover && agent) {
        ENG_FAIL_IF(!mover->MoveTo(*agent, target), "CoverFireController on '{}': no way to cover point {}",
                    name(), i);
    } else if (agent) {
        // StopDestination disables the agent, so it has to be enabled again before it gets a
        // target.
        agent->setEnabled(true);
        agent->setDestination(target);
    }
    running = true;
    setFireButtons(false);
    setAnim(true, false, false, false);
    if (const auto* angle = point.getComponent<ChangeCameraAngle>()) {
        setCameraOffset(angle->NewCameraAngles);
    }
    setGameplayCanvas(false);
}

void CoverFireController::StopDestination() {
    eng::GameObject* point = currentPoint();
    // The facing is taken from the point before it is destroyed further down; without a point the
    // object's own rotation is used.
    const glm::quat facing = point ? point->transform().rotation() : transform().rotation();
    if (mover) {
        mover->Stop(facing);
    } else if (agent) {
        agent->setEnabled(false);
    }
    running = false;
    if (point) {
        world().destroy(*point);
    }
    // The index stops at the last point: with 3 points i goes 0, 1, 2 and stays 2. The destroyed
    // last point then makes currentPoint null, which is how SetDestination learns that no cover is
    // left.
    if (i < static_cast<int>(Points.size()) - 1) {
        i += 1;
    }
    if (PlayerAnimator) {
        PlayerAnimator->setBool("isCover", true);
        PlayerAnimator->setBool("isRun", false);
    }
    setGameplayCanvas(true);
    setFireButtons(true);
    setCameraOffset(OriginalCameraAngles);
}

void CoverFireController::update() {
    // Written again every frame, so a value stored elsewhere lasts no longer than the next update.
    world().store().setInt(keys::AutoShoot, 0);
    animate();
    if (sights_) {
        sights_->defaultFov = weaponShooting() ? kShootingFov : kCoverFov;
    }
    const eng::GameObject* point = currentPoint();
    if (point && glm::distance2(transform().position(), point->transform().position()) <
                     kArrivalDistance * kArrivalDistance) {
        StopDestination();
    }
    // Comes after the arrival check: StopDestination has cleared running by then, so its cover
    // pose survives, while an unfinished leg has the run pose set again over whatever animate
    // chose.
    if (running) {
        setAnim(true, false, false, false);
    }
}

// Shooting at the cover shows the firing pose, a reload the reloading pose, anything else the cover pose.
void CoverFireController::animate() {
    eng::Animator* anim = PlayerAnimator.get();
    if (!anim) {
        return;
    }
    const bool reloading = weaponReloading();
    // Reloading outranks shooting: with both set and isRun false, this branch is skipped, the next
    // one sets isCover, and the reload block below clears it again, leaving isReload as the pose.
    if (weaponShooting() && !reloading && !running) {
        anim->setBool("isCover", false);
        anim->setBool("isFire", true);
    } else if (!anim->getBool("isRun")) {
        anim->setBool("isCover", true);
        anim->setBool("isFire", false);
    }
    if (reloading && !running) {
        anim->setBool("isCover", false);
        anim->setBool("isFire", false);
        anim->setBool("isReload", true);
    } else {
        anim->setBool("isReload", false);
    }
}

void CoverFireController::setAnim(bool run, bool cover, bool fire, bool reload) {
    if (eng::Animator* anim = PlayerAnimator.get()) {
        anim->setBool("isReload", reload);
        anim->setBool("isFire", fire);
        anim->setBool("isCover", cover);
        anim->setBool("isRun", run);
    }
}

const WeaponBehavior* CoverFireController::currentWeapon() const {
    // A missing player, weapons component or current weapon gives null, which the two queries
    // below report as not shooting and not reloading.
    const PlayerWeapons* weapons = PlayerScr ? PlayerScr->PlayerWeaponsComponent.get() : nullptr;
    return weapons ? weapons->CurrentWeaponBehaviorComponent.get() : nullptr;
}

bool CoverFireController::weaponShooting() const {
    const WeaponBehavior* w = currentWeapon();
    return w && w->shooting;
}

bool CoverFireController::weaponReloading() const {
    const WeaponBehavior* w = currentWeapon();
    return w && w->isReloading;
}

void CoverFireController::setFireButtons(bool on) {
    power_hud::setButtonOn(Fire1, on);
    power_hud::setButtonOn(Fire2, on);
}

void CoverFireController::setGameplayCanvas(bool on) {
    const GameStat* level = GameStat::instance.get();
    eng::Canvas* canvas =
        level && level->GamePlayCanvas ? level->GamePlayCanvas->getComponent<eng::Canvas>() : nullptr;
    if (canvas) {
        canvas->setEnabled(on);
    }
}

void CoverFireController::setCameraOffset(glm::vec2 angles) {
    if (CameraScr) {
        CameraScr->offset = angles;
    }
}
