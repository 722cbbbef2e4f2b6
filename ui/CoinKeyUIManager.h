#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// The wallet display. For now only the key counter the role manager raises; the display comes with the
// shop work.
class CoinKeyUIManager : public eng::Component {
    ENG_CLASS(CoinKeyUIManager, eng::Component)

    static inline eng::Ref<CoinKeyUIManager> instance;

    void AddKeys(int delta) { (void)delta; }
};
