#include "props/SpawnAirStrike.h"

#include "platform/core/StateWriter.h"

// The countdown and the free uses left.
void SpawnAirStrike::writeState(eng::StateWriter& out) const {
    out.write("timer", timer);
    out.write("val", val);
    out.write("freeUsesLeft", freeUsesLeft);
}
