/*
 * Reports the remaining hit points, negative after overkill, and the break.
 */
#include "props/BreakableObject.h"

#include "platform/core/StateWriter.h"

void BreakableObject::writeState(eng::StateWriter& out) const {
    out.write("hitPoints", hitPoints);
    out.write("broken", broken);
}
