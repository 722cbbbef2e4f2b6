/*
 * Shows the saved coin and key counters on the registered labels and adds to them. A change goes
 * to the store first, then refresh reads both counters back and writes the labels, so coins and
 * keys are only copies of what is stored. refresh also keeps itself going with a delayed call,
 * which picks up values that other code has saved.
 */
#include "ui/CoinKeyUIManager.h"

#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/TweenSystem.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <string>

namespace {

const eng::StaticsReset kStaticsReset([] { CoinKeyUIManager::instance.reset(); });

void writeAll(const std::vector<eng::Ref<eng::Text>>& labels, int value) {
    const std::string text = std::to_string(value);
    for (const eng::Ref<eng::Text>& label : labels) {
        if (label) {
            label->text = text;
        }
    }
}

} // namespace

void CoinKeyUIManager::bindMethods(eng::MethodTable<CoinKeyUIManager>& t) {
    ENG_BIND(t, AddCoins);
    ENG_BIND(t, AddKeys);
    ENG_BIND(t, SetCoins);
    ENG_BIND(t, SetKeys);
}

void CoinKeyUIManager::awake() {
    // The first live display keeps the place; a later one destroys its whole object and leaves
    // instance alone.
    if (instance && instance.get() != this) {
        world().destroy(gameObject());
        return;
    }
    instance = this;
}

void CoinKeyUIManager::start() {
    refresh();
}

void CoinKeyUIManager::AddCoins(int delta) {
    world().store().add(keys::Coins, delta);
    refresh();
}

void CoinKeyUIManager::AddKeys(int delta) {
    world().store().add(keys::Key, delta);
    refresh();
}

// The value a caller passes is not kept: the store is the one truth the labels show.
void CoinKeyUIManager::SetCoins(int value) {
    (void)value;
    refresh();
}

void CoinKeyUIManager::SetKeys(int value) {
    (void)value;
    refresh();
}

void CoinKeyUIManager::RegisterCoinText(const eng::Ref<eng::Text>& text) {
    registerText(coinTexts, text);
    refresh();
}

void CoinKeyUIManager::RegisterKeyText(const eng::Ref<eng::Text>& text) {
    registerText(keyTexts, text);
    refresh();
}

void CoinKeyUIManager::registerText(std::vector<eng::Ref<eng::Text>>& list, const eng::Ref<eng::Text>& text) {
    // An empty or already listed label is not added, so no label is written twice in a pass.
    if (!text || std::find(list.begin(), list.end(), text) != list.end()) {
        return;
    }
    list.push_back(text);
}

void CoinKeyUIManager::refresh() {
    const eng::KeyValueStore& store = world().store();
    coins = store.getInt(keys::Coins);
    keys = store.getInt(keys::Key);
    writeAll(coinTexts, coins);
    writeAll(keyTexts, keys);
    // One delayed call waits at a time: refreshes at 0, 0.1 and 0.2 seconds leave a single one,
    // due at 0.5.
    if (cyclePending_) {
        return;
    }
    cyclePending_ = true;
    world()
        .system<eng::TweenSystem>()
        .delayedCall(kRefreshPeriod,
                     [this] {
                         // Cleared first, or refresh would return at its check and the cycle would
                         // end here.
                         cyclePending_ = false;
                         refresh();
                     })
        .setUpdate(true)
        .setOwner(eng::Ref<eng::Object>(this));
}
