#pragma once

#include "platform/core/Component.h"

#include <string>

// Bound to scene events; no event is logged.
class SendFirebaseEvent : public eng::Component {
    ENG_CLASS(SendFirebaseEvent, eng::Component)

    void SendEvent(std::string EventName) { (void)EventName; }

    static void bindMethods(eng::MethodTable<SendFirebaseEvent>& t) { ENG_BIND(t, SendEvent); }
};
