/*
 * Saves the hit points, and the enabled state as "down".
 */
#include "props/TargetTrainingHealth.h"

#include "platform/core/StateWriter.h"

void TargetTrainingHealth::writeState(eng::StateWriter& out) const {
    out.write("HP", HP);
    out.write("down", enabled());
}
