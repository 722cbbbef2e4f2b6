/*
 * Overwrites three ranges of the AI on the same object with 500, once at start; nothing here
 * restores the old values.
 */
#include "shooter/AlertEnemy.h"

#include "platform/log/Log.h"
#include "shooter/AI.h"

void AlertEnemy::start() {
    AI* brain = getComponent<AI>();
    if (!brain) {
        eng::logWarningF("AlertEnemy on '{}': no AI on the object; the shot alerts nothing", name());
        return;
    }
    brain->listenRange = kAlertedRange;
    brain->attackRange = kAlertedRange;
    brain->shootRange = kAlertedRange;
}
