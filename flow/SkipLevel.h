#pragma once

#include "flow/GameStat.h"
#include "platform/core/Component.h"

// The skip button of a level: moves on as the next button does.
class SkipLevel : public eng::Component {
    ENG_CLASS(SkipLevel, eng::Component)

    void FunctionCall() {
        if (GameStat* flow = GameStat::instance.get()) {
            flow->SkipLevel();
        }
    }

    static void bindMethods(eng::MethodTable<SkipLevel>& t) { ENG_BIND(t, FunctionCall); }
};
