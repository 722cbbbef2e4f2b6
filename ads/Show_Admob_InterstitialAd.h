#pragma once

#include "platform/core/Component.h"

// A hook the scenes carry; it does nothing.
class Show_Admob_InterstitialAd : public eng::Component {
    ENG_CLASS(Show_Admob_InterstitialAd, eng::Component)
};
