/*
 * Turns its object toward the player about the vertical axis, covering a fraction of the remaining
 * angle each frame. The player is looked up until found, and turning starts on the following
 * frame.
 */
#include "shooter/EnemyLookAtPlayer.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "player/FPSPlayer.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <cmath>

void turnTowardFlat(eng::Transform& t, glm::vec3 direction, float amount) {
    const glm::vec3 flat(direction.x, 0.f, direction.z);
    // With no horizontal distance there is no heading to compute, so the rotation stays.
    if (glm::length2(flat) < 1e-8f) {
        return;
    }
    const glm::quat want = glm::angleAxis(std::atan2(flat.x, flat.z), glm::vec3(0.f, 1.f, 0.f));
    // A speed of 5 over a 0.02 s frame turns a tenth of the way; the cap at 1 keeps a long frame
    // from overshooting.
    t.setRotation(glm::slerp(t.rotation(), want, std::min(1.f, amount)));
}

void EnemyLookAtPlayer::update() {
    if (!player) {
        if (const FPSPlayer* body = world().findObjectOfType<FPSPlayer>()) {
            player = &body->gameObject();
        }
        return;
    }
    turnTowardFlat(transform(), player->transform().position() - transform().position(),
                   rotationSpeed * world().time().deltaTime());
}
