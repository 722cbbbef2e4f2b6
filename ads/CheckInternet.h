#pragma once

#include "platform/core/Component.h"

// Hides its object when the device is offline at start (things that need the network).
class CheckInternet : public eng::Component {
    ENG_CLASS(CheckInternet, eng::Component)

    void start() override;
};
