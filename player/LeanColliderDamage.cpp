/*
 * Passes damage on to the player's body, which start looks up through the main camera's control
 * unless the link is already set. Without a body, start logs a warning and later damage is
 * dropped.
 */
#include "player/LeanColliderDamage.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"

void LeanColliderDamage::bindMethods(eng::MethodTable<LeanColliderDamage>& t) {
    ENG_BIND(t, ApplyDamage);
}

void LeanColliderDamage::start() {
    if (FPSPlayerComponent) {
        return;
    }
    CameraControl* cam = FPSPlayer::findMainCameraControl(world());
    // The camera control or its player may be absent; both cases end in the warning below.
    if (cam && cam->playerObj) {
        FPSPlayerComponent = cam->playerObj->getComponent<FPSPlayer>();
    }
    if (!FPSPlayerComponent) {
        eng::logWarningF("LeanColliderDamage on '{}': no player body found; hits on it are lost", name());
    }
}

void LeanColliderDamage::ApplyDamage(float damage) {
    if (FPSPlayerComponent) {
        FPSPlayerComponent->ApplyDamage(damage, nullptr, false);
    }
}
