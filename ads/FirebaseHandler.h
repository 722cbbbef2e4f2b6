#pragma once

#include "platform/core/Component.h"

// A hook the scenes carry; it does nothing.
class FirebaseHandler : public eng::Component {
    ENG_CLASS(FirebaseHandler, eng::Component)
};
