#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// The scene's way to the ad manager: each method forwards when the manager is alive and does nothing
// otherwise. Shows the banners before its first frame.
class AdsCall : public eng::Component {
    ENG_CLASS(AdsCall, eng::Component)

    static inline eng::Ref<AdsCall> instance;

    void start() override;

    void ShowBanners();
    void HideBanners();
    void First_Int();
    void Second_Int();
    void Third_Int();
    void Fourth_Int();
    void Fifth_Int();
    void Sixth_Int();
    void Seventh_Int();
    void Show_Int();
    void ShowBigBanner();
    void HideBigBanner();

    static void bindMethods(eng::MethodTable<AdsCall>& t);
};
