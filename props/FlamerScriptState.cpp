#include "props/FlamerScript.h"

#include "platform/core/StateWriter.h"

// The charge, the free use and whether the flame runs.
void FlamerScript::writeState(eng::StateWriter& out) const {
    out.write("timer", timer);
    out.write("val", val);
    out.write("freeUseLeft", freeUseLeft);
    out.write("flag", flag);
    out.write("a", a);
}
