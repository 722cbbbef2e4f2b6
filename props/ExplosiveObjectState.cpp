/*
 * Records the hit points left and the flags marking detonation and its sound.
 */
#include "props/ExplosiveObject.h"

#include "platform/core/StateWriter.h"

void ExplosiveObject::writeState(eng::StateWriter& out) const {
    out.write("hitPoints", hitPoints);
    out.write("detonated", detonated);
    out.write("audioPlayed", audioPlayed);
}
