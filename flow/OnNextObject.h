#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// Before its first frame: after a delay, shows the next object and, when asked, hides its own.
class OnNextObject : public eng::Component {
    ENG_CLASS(OnNextObject, eng::Component)

    static void bindMethods(eng::MethodTable<OnNextObject>& t);

    float _timeToOnNextObject = 0.f;
    eng::Ref<eng::GameObject> _objectToOn;
    bool isDeActivateThisObject = false;

    void ActiveNewObject();

protected:
    void start() override;
};
