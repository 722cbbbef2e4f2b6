#pragma once

#include "platform/core/Component.h"

// Hides its object `Time` seconds of game time after its latest enable.
class AutoDisableObject : public eng::Component {
    ENG_CLASS(AutoDisableObject, eng::Component)

    static void bindMethods(eng::MethodTable<AutoDisableObject>& t);

    float Time = 0.f;

    void DisabeObject();

protected:
    void onEnable() override;
};
