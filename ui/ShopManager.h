#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace eng {
class Animator;
class Text;
} // namespace eng

// The menu's character shop for one kind of character: browse, unlock with coins or one rewarded ad, then
// select the one the role manager puts on the player (the same index names the same character there).
class ShopManager : public eng::Component {
    ENG_CLASS(ShopManager, eng::Component)
public:
    enum class CharacterType { Seeker = 0, Hider = 1 };

    static constexpr int kAdPrice = 1; // this price means one rewarded ad and no coins
    static constexpr float kParticlesTime = 1.f;

    CharacterType currentType = CharacterType::Seeker;
    std::vector<eng::Ref<eng::GameObject>> seekers;
    std::vector<eng::Ref<eng::GameObject>> hiders;
    std::vector<eng::Ref<eng::GameObject>> seekerCages;
    std::vector<eng::Ref<eng::GameObject>> hiderCages;
    std::vector<eng::Ref<eng::Animator>> seekerAnimators;
    std::vector<eng::Ref<eng::Animator>> hiderAnimators;
    std::vector<int> seekerPrices;
    std::vector<int> hiderPrices;
    eng::Ref<eng::GameObject> lockIcon;
    eng::Ref<eng::GameObject> buyButton;
    eng::Ref<eng::GameObject> watchAdButton;
    eng::Ref<eng::GameObject> selectButton;
    eng::Ref<eng::Text> priceText;
    eng::Ref<eng::GameObject> lessCoinPanel;
    eng::Ref<eng::GameObject> shopParticles;
    eng::Ref<eng::GameObject> ParticleEffect;
    eng::Ref<eng::GameObject> CagePos;
    int currentIndex = 0;

    void awake() override;
    void onEnable() override;

    void NextCharacter();
    void PreviousCharacter();
    void BuyCharacter();
    void WatchAdToUnlock();
    void SelectCharacter();
    void DisableParticles();

    static void bindMethods(eng::MethodTable<ShopManager>& t);

private:
    const std::vector<eng::Ref<eng::GameObject>>& characters() const;
    const std::vector<eng::Ref<eng::GameObject>>& cages() const;
    const std::vector<eng::Ref<eng::Animator>>& animators() const;
    const std::vector<int>& prices() const;
    std::string unlockKey(int index) const;
    std::string_view selectedKey() const;
    int count() const { return static_cast<int>(characters().size()); }
    bool isUnlocked(int index) const;
    // The price of a character; one the price table does not reach is logged and read as an ad unlock.
    int priceOf(int index) const;
    void showCharacter();
    void redraw();
    void unlock();
};
