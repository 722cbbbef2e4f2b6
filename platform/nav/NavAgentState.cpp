/*
 * Writes an agent's path and stop state through its const getters, so the agent itself is
 * unchanged.
 */
#include "platform/nav/NavAgent.h"

#include "platform/core/StateWriter.h"

namespace eng {

namespace {

const char* statusName(NavPathStatus status) {
    switch (status) {
    case NavPathStatus::Complete:
        return "complete";
    case NavPathStatus::Partial:
        return "partial";
    case NavPathStatus::Invalid:
        // Shares the return below with values outside the enum.
        break;
    }
    return "none";
}

} // namespace

void NavAgent::writeState(StateWriter& out) const {
    out.write("destination", destination());
    out.write("remainingDistance", remainingDistance());
    out.write("hasPath", hasPath());
    // Gives "none" whenever hasPath_ is false, whatever status_ still holds.
    out.write("pathStatus", statusName(pathStatus()));
    out.write("stopped", isStopped());
}

} // namespace eng
