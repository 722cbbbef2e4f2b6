#include "ads/RewardedVideoHandler.h"

#include "platform/core/StateWriter.h"
#include "platform/ui/Canvas.h"

namespace {

bool shown(const eng::Ref<eng::GameObject>& panel) {
    return panel && panel->activeInHierarchy();
}

} // namespace

// What the runner's state file shows of the offers: which panels are up, how the main canvas draws, and the
// last grant that went through.
void RewardedVideoHandler::writeState(eng::StateWriter& out) const {
    out.write("confirmPanel", shown(confirmPanel));
    out.write("Loadingpanel", shown(Loadingpanel));
    const eng::Canvas* canvas = MainCanvas ? MainCanvas->getComponent<eng::Canvas>() : nullptr;
    out.write("overlay", canvas && canvas->renderMode == eng::CanvasRenderMode::ScreenSpaceOverlay);
    out.write("lastGrant", lastGrant_);
}
