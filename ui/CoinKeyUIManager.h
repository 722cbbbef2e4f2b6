#pragma once

#include "flow/PrefKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"

// The wallet display. For now it keeps the coin count in the store and takes the key counter the role manager
// raises; the display comes with the shop work.
class CoinKeyUIManager : public eng::Component {
    ENG_CLASS(CoinKeyUIManager, eng::Component)

    static inline eng::Ref<CoinKeyUIManager> instance;

    void awake() override {
        if (!instance) {
            instance = this;
        }
    }
    void AddCoins(int delta) {
        eng::KeyValueStore& store = world().store();
        store.setInt(keys::Coins, store.getInt(keys::Coins, 0) + delta);
    }
    void AddKeys(int delta) { (void)delta; }
};
