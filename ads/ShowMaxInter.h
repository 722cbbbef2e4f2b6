#pragma once

#include "platform/core/Component.h"

// A hook the scenes carry; it does nothing.
class ShowMaxInter : public eng::Component {
    ENG_CLASS(ShowMaxInter, eng::Component)
};
