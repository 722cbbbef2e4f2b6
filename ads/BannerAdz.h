#pragma once

#include "ads/Ads_Manager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

// A hook that keeps the scene's ad manager and does nothing with it.
class BannerAdz : public eng::Component {
    ENG_CLASS(BannerAdz, eng::Component)

    eng::Ref<Ads_Manager> mediation;

    void awake() override { mediation = world().findObjectOfType<Ads_Manager>(); }
};
