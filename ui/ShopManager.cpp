/*
 * Shows one character at a time, of the kind set by currentType, and lets the player unlock it
 * with coins or an ad and then select it. The accessors choose the lists and store keys for that
 * kind, so browsing and unlocking work the same for both. Unlocks and the selection live in the
 * store, while currentIndex is only the character on display. Browsing, unlocking and selecting
 * end in redraw(), which derives the panel from the two.
 */
#include "ui/ShopManager.h"

#include "ads/Ads_Manager.h"
#include "flow/PrefKeys.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"

void ShopManager::bindMethods(eng::MethodTable<ShopManager>& t) {
    ENG_BIND(t, NextCharacter);
    ENG_BIND(t, PreviousCharacter);
    ENG_BIND(t, BuyCharacter);
    ENG_BIND(t, WatchAdToUnlock);
    ENG_BIND(t, SelectCharacter);
    ENG_BIND(t, DisableParticles);
}

// ---------------------------------------------------------------- the arrays of the kind sold

const std::vector<eng::Ref<eng::GameObject>>& ShopManager::characters() const {
    return currentType == CharacterType::Seeker ? seekers : hiders;
}

const std::vector<eng::Ref<eng::GameObject>>& ShopManager::cages() const {
    return currentType == CharacterType::Seeker ? seekerCages : hiderCages;
}

const std::vector<eng::Ref<eng::Animator>>& ShopManager::animators() const {
    return currentType == CharacterType::Seeker ? seekerAnimators : hiderAnimators;
}

const std::vector<int>& ShopManager::prices() const {
    return currentType == CharacterType::Seeker ? seekerPrices : hiderPrices;
}

std::string ShopManager::unlockKey(int index) const {
    return currentType == CharacterType::Seeker ? keys::unlockSeeker(index) : keys::unlockHider(index);
}

std::string_view ShopManager::selectedKey() const {
    return currentType == CharacterType::Seeker ? keys::SelectedMonsterIndex : keys::SelectedHumanIndex;
}

// Only a stored 1 counts as unlocked.
bool ShopManager::isUnlocked(int index) const {
    return world().store().getInt(unlockKey(index)) == 1;
}

int ShopManager::priceOf(int index) const {
    const std::vector<int>& table = prices();
    // A price list shorter than the character list is tolerated: with 3 prices, character 3 is
    // logged and offered for an ad.
    ENG_FAIL_IF_V(index < 0 || index >= static_cast<int>(table.size()), kAdPrice,
                  "ShopManager on '{}': no price for character {} ({} prices); it unlocks by an ad", name(),
                  index, table.size());
    return table[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- life cycle

void ShopManager::awake() {
    eng::KeyValueStore& store = world().store();
    // Unlocking index 0 of both kinds gives onEnable() a character to fall back on. A key that
    // already exists is left as it is.
    for (const std::string& first : {keys::unlockSeeker(0), keys::unlockHider(0)}) {
        if (!store.hasKey(first)) {
            store.setInt(first, 1);
        }
    }
}

void ShopManager::onEnable() {
    const int saved = world().store().getInt(selectedKey());
    // The range is tested before the unlock, so no key is looked up for an index outside the list.
    // A saved 5 among 4 characters shows 0; the stored selection itself is not changed here.
    currentIndex = saved >= 0 && saved < count() && isUnlocked(saved) ? saved : 0;
    if (saved != currentIndex) {
        eng::logWarningF("ShopManager on '{}': saved character {} is not an unlocked one of {}; showing 0",
                         name(), saved, count());
    }
    showCharacter();
    redraw();
}

// ---------------------------------------------------------------- browsing

void ShopManager::showCharacter() {
    const std::vector<eng::Ref<eng::GameObject>>& list = characters();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        setActiveIfSet(list[static_cast<std::size_t>(i)], i == currentIndex);
    }
}

void ShopManager::NextCharacter() {
    ENG_FAIL_IF(count() == 0, "ShopManager on '{}': no characters to browse", name());
    // Wraps at the end: with 4 characters, 3 is followed by 0.
    currentIndex = currentIndex + 1 >= count() ? 0 : currentIndex + 1;
    showCharacter();
    redraw();
}

void ShopManager::PreviousCharacter() {
    ENG_FAIL_IF(count() == 0, "ShopManager on '{}': no characters to browse", name());
    // Wraps at the start: with 4 characters, 0 is followed by 3.
    currentIndex = currentIndex - 1 < 0 ? count() - 1 : currentIndex - 1;
    showCharacter();
    redraw();
}

// Has to run after any change to currentIndex or to an unlock key, since nothing else refreshes
// the buttons, price, cage and mood. There are three cases: unlocked, ad only, and coins or ad.
void ShopManager::redraw() {
    const bool unlocked = isUnlocked(currentIndex);
    const int price = priceOf(currentIndex);
    setActiveIfSet(lockIcon, !unlocked);

    const std::vector<eng::Ref<eng::GameObject>>& cageList = cages();
    // All cages go off first, because the one of the character shown before may still be on.
    for (const eng::Ref<eng::GameObject>& cage : cageList) {
        setActiveIfSet(cage, false);
    }
    const auto at = static_cast<std::size_t>(currentIndex);
    // The cage and animator lists may be shorter than the character list; a character beyond their
    // end simply goes without.
    if (!unlocked && at < cageList.size()) {
        setActiveIfSet(cageList[at], true);
    }
    if (at < animators().size()) {
        if (eng::Animator* mood = animators()[at].get()) {
            mood->setBool("Sad", !unlocked);
            mood->setBool("Happy", unlocked);
        }
    }

    if (unlocked) {
        setActiveIfSet(selectButton, true);
        setActiveIfSet(buyButton, false);
        setActiveIfSet(watchAdButton, false);
        if (priceText) {
            priceText->text.clear();
        }
        setActiveIfSet(ParticleEffect, true);
    } else if (price == kAdPrice) {
        setActiveIfSet(selectButton, false);
        setActiveIfSet(buyButton, false);
        setActiveIfSet(watchAdButton, true);
        if (priceText) {
            priceText->text = "Watch Ad";
        }
    } else {
        setActiveIfSet(selectButton, false);
        setActiveIfSet(buyButton, true);
        setActiveIfSet(watchAdButton, true);
        if (priceText) {
            priceText->text = std::to_string(price);
        }
    }

    // Only hider cages are gathered at CagePos, whichever kind is on display; seeker cages keep
    // their own places.
    if (CagePos) {
        const glm::vec3 to = CagePos->transform().position();
        for (const eng::Ref<eng::GameObject>& cage : hiderCages) {
            if (cage) {
                cage->transform().setPosition(to);
            }
        }
    }
}

// ---------------------------------------------------------------- unlock and select

void ShopManager::BuyCharacter() {
    eng::KeyValueStore& store = world().store();
    const int coins = store.getInt(keys::Coins);
    const int price = priceOf(currentIndex);
    // Having exactly the price is enough: 500 coins at a price of 500 leave 0. Too few coins open
    // the panel and leave the store untouched.
    if (coins < price) {
        setActiveIfSet(lessCoinPanel, true);
        return;
    }
    store.setInt(keys::Coins, coins - price);
    unlock();
}

void ShopManager::WatchAdToUnlock() {
    Ads_Manager* ads = Ads_Manager::instance.get();
    if (!ads) {
        unlock();
        return;
    }
    // The reward may come after the player has browsed on: it unlocks the character then on display.
    ads->ShowRewardedVideo([self = eng::Ref<ShopManager>(this)] {
        // The shop may be gone by the time the reward arrives; the Ref then reads empty and
        // nothing is unlocked.
        if (self) {
            self->unlock();
        }
    });
}

// The common end of buying and watching an ad. With an empty character list currentIndex is 0,
// which the check refuses, so no key is written for a character that does not exist.
void ShopManager::unlock() {
    ENG_FAIL_IF(currentIndex < 0 || currentIndex >= count(), "ShopManager on '{}': no character {} to unlock",
                name(), currentIndex);
    world().store().setInt(unlockKey(currentIndex), 1);
    if (shopParticles) {
        shopParticles->setActive(true);
        // The particles are hidden again after kParticlesTime.
        invoke(&ShopManager::DisableParticles, kParticlesTime);
    }
    // Comes after the store write, so the panel already sees the character as unlocked.
    redraw();
}

void ShopManager::DisableParticles() {
    setActiveIfSet(shopParticles, false);
}

// Stores the index on display without testing the unlock; onEnable() makes that test when the shop
// next opens and shows 0 if it fails.
void ShopManager::SelectCharacter() {
    world().store().setInt(selectedKey(), currentIndex);
    redraw();
}
