/*
 * Switches the linked collider on at each entry; nothing here switches it off.
 */
#include "player/EdgeClimbTriggerActivate.h"

#include "platform/physics/BoxCollider.h"

void EdgeClimbTriggerActivate::onTriggerEnter(eng::Collider& other) {
    (void)other;
    if (triggerToActivate) {
        triggerToActivate->setEnabled(true);
    }
}
