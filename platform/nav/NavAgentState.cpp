#include "platform/nav/NavAgent.h"

#include "platform/core/StateWriter.h"

namespace eng {

void NavAgent::writeState(StateWriter& out) const {
    out.write("destination", destination());
    out.write("remainingDistance", remainingDistance());
    out.write("hasPath", hasPath());
    out.write("stopped", isStopped());
}

} // namespace eng
