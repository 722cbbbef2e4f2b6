#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace eng {
class Text;
}

// The wallet display: keeps every registered coin and key label in step with the saved "Coins" and "Key"
// counters, and is the one place through which the game adds coins and keys.
class CoinKeyUIManager : public eng::Component {
    ENG_CLASS(CoinKeyUIManager, eng::Component)
public:
    static constexpr float kRefreshPeriod = 0.5f; // seconds of real time

    static inline eng::Ref<CoinKeyUIManager> instance;

    std::vector<eng::Ref<eng::Text>> coinTexts;
    std::vector<eng::Ref<eng::Text>> keyTexts;
    int coins = 0;
    int keys = 0;

    void awake() override;
    void start() override;

    void AddCoins(int delta);
    void AddKeys(int delta);
    void SetCoins(int value);
    void SetKeys(int value);
    void RegisterCoinText(const eng::Ref<eng::Text>& text);
    void RegisterKeyText(const eng::Ref<eng::Text>& text);

    static void bindMethods(eng::MethodTable<CoinKeyUIManager>& t);

private:
    void refresh();
    static void registerText(std::vector<eng::Ref<eng::Text>>& list, const eng::Ref<eng::Text>& text);

    bool cyclePending_ = false;
};
