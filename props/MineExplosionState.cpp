/*
 * Records what set the mine off and how far its detonation has come.
 */
#include "props/MineExplosion.h"

#include "platform/core/StateWriter.h"

void MineExplosion::writeState(eng::StateWriter& out) const {
    out.write("triggered", triggered);
    out.write("detonated", detonated);
    out.write("audioPlayed", audioPlayed);
}
