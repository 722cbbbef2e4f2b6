#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// The hide-mode round control. For now only the key cue the role manager asks for; the round comes with the
// hide-mode work.
class QuellarySingleton : public eng::Component {
    ENG_CLASS(QuellarySingleton, eng::Component)

    static inline eng::Ref<QuellarySingleton> instance;

    void PlayKeyPickup() {}
};
