#pragma once

#include "platform/core/Component.h"

// Freezes time while its object is shown (a panel over play); hiding it runs time at full speed again.
class TimeStopAtEnable : public eng::Component {
    ENG_CLASS(TimeStopAtEnable, eng::Component)

protected:
    void onEnable() override;
    void onDisable() override;
};
