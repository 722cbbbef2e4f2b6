#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// The wallet display. For now only the counters the role manager and the coin pick-up raise; the display
// comes with the shop work.
class CoinKeyUIManager : public eng::Component {
    ENG_CLASS(CoinKeyUIManager, eng::Component)

    static inline eng::Ref<CoinKeyUIManager> instance;

    void AddKeys(int delta) { (void)delta; }
    void AddCoins(int delta) { (void)delta; }
};
