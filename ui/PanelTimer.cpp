#include "ui/PanelTimer.h"

#include "ads/Ads_Manager.h"
#include "ads/RemoteConfigurationSetting.h"

void PanelTimer::bindMethods(eng::MethodTable<PanelTimer>& t) {
    ENG_BIND(t, PanelLoop);
}

void PanelTimer::start() {
    const auto& remote = RemoteConfigurationSetting::instance();
    if (Ads_Manager::instance && remote) {
        panel1Delay = remote->InGameADTime;
        panel2Delay = remote->InGameAD2Time;
    }
    startRoutine(&PanelTimer::PanelLoop);
}

eng::Routine PanelTimer::PanelLoop() {
    // The delays as they were before the first frame; a wait of 0 or less resumes on the next frame.
    const float first = panel1Delay;
    const float second = panel2Delay;
    for (;;) {
        co_await eng::waitSeconds(kCycleStart);
        co_await eng::waitSeconds(first);
        requestInterstitial();
        co_await eng::waitSeconds(second);
        requestInterstitial();
    }
}

void PanelTimer::requestInterstitial() {
    if (Ads_Manager::instance) {
        Ads_Manager::instance->ShowGenericInterstitial();
    }
}
