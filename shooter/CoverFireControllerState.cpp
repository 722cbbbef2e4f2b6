#include "shooter/CoverFireController.h"

#include "platform/core/GameObject.h"
#include "platform/core/StateWriter.h"

// The cover reached next, whether a leg runs, and how many cover points are still standing.
void CoverFireController::writeState(eng::StateWriter& out) const {
    out.write("i", i);
    out.write("running", running);
    int left = 0;
    for (const eng::Ref<eng::GameObject>& point : Points) {
        left += point ? 1 : 0;
    }
    out.write("pointsLeft", left);
}
