/*
 * Shows the teleport button when the player enters a portal zone and hides it on exit; a zone with
 * neither portal flag set does nothing.
 */
#include "hideseek/Teleporter.h"

#include "flow/LayersAndTags.h"
#include "flow/LevelSceneContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneRefs.h"
#include "platform/physics/Collider.h"

namespace {} // namespace

void Teleporter::onTriggerEnter(eng::Collider& other) {
    LevelSceneContext* env = LevelSceneContext::instance.get();
    if (!env || !other.gameObject().compareTag(tags::Player) || !(Portal1 || Portal2)) {
        return;
    }
    // Portal2 alone decides both values, so a zone with both flags set gives P1 false and P2 true.
    env->P1 = !Portal2;
    env->P2 = Portal2;
    setActiveIfSet(env->TeleportBtn, true);
}

void Teleporter::onTriggerExit(eng::Collider& other) {
    LevelSceneContext* env = LevelSceneContext::instance.get();
    if (!env || !other.gameObject().compareTag(tags::Player) || !(Portal1 || Portal2)) {
        return;
    }
    setActiveIfSet(env->TeleportBtn, false);
}
