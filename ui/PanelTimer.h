#pragma once

#include "platform/core/Component.h"

// Asks the ad manager for its generic interstitial twice per cycle while the level runs, at delays the
// remote configuration sets (read once, before the first frame).
class PanelTimer : public eng::Component {
    ENG_CLASS(PanelTimer, eng::Component)

    static constexpr float kCycleStart = 2.0f;

    float panel1Delay = 80.0f;
    float panel2Delay = 120.0f;

    void start() override;

    static void bindMethods(eng::MethodTable<PanelTimer>& t);

private:
    eng::Routine PanelLoop();
    void requestInterstitial();
};
