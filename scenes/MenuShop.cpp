/*
 * Builds the character shop as two parallel halves, seekers and hiders, each with its own
 * ShopManager, panel and 3D stage. For each role buildShop creates the manager and its controls,
 * then buildStage fills the manager's lists from the role's characters. Two tabs switch between
 * the halves by toggling panel and stage together. The seeker half starts visible and the hider
 * half hidden, and that state has to agree between panels and stages.
 */
#include "scenes/MenuShop.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/Characters.h"
#include "scenes/SceneKit.h"
#include "ui/CoinKeyUIManager.h"
#include "ui/ShopManager.h"

#include <memory>
#include <string>

namespace scenes {

namespace {

// The shop stage's characters stand happy when owned and sad behind their cage.
eng::AnimatorControllerPtr moodController() {
    // A function-local static, so the controller is built on the first call and then shared by the
    // characters of both roles. A change to its states or transitions affects them all.
    static const eng::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<eng::AnimatorController>("Shop Character");
        c->addBool("Happy").addBool("Sad");
        c->addLayer("Base Layer");
        c->addState("Idle", 1.f, true);
        c->addState("Happy", 1.2f, true);
        c->addState("Sad", 1.2f, true);
        // Nothing leads back to Idle, so a character that has taken a mood stays in one of the
        // two. Happy and Sad are separate flags: with both true, each mood state has an open
        // transition to the other, so code that sets one must clear the other.
        c->addTransition("Idle", "Happy").whenBool("Happy", true);
        c->addTransition("Idle", "Sad").whenBool("Sad", true);
        c->addTransition("Happy", "Sad").whenBool("Sad", true);
        c->addTransition("Sad", "Happy").whenBool("Happy", true);
        return c;
    }();
    return controller;
}

eng::Button& shopButton(eng::World& w, eng::GameObject& parent, const std::string& name, ShopManager& shop,
                        const std::string& method) {
    eng::Button& b = button(w, parent, name);
    // The button's name is also its icon's sprite name.
    image(w, b.gameObject(), "Icon", name);
    b.onClick.bind(shop, method);
    return b;
}

// The models, cages and animators of one kind, in the shared order of the role's characters.
template <class List>
void buildStage(eng::World& w, eng::GameObject& stage, const List& characters, ShopManager& shop,
                bool hiders) {
    // The flag must match the role of the list passed in, since it alone decides which of the
    // manager's lists are filled.
    auto& models = hiders ? shop.hiders : shop.seekers;
    auto& cages = hiders ? shop.hiderCages : shop.seekerCages;
    auto& animators = hiders ? shop.hiderAnimators : shop.seekerAnimators;
    auto& prices = hiders ? shop.hiderPrices : shop.seekerPrices;
    // Each pass appends one entry to each of the four lists, so one index finds a character's
    // model, animator, cage and price. Skipping an entry in only one list would shift the later
    // ones, for example giving the third character the fourth one's price.
    for (const Character& c : characters) {
        eng::GameObject& model = placeHidden(w, &stage, c.name);
        auto& mood = model.addComponent<eng::Animator>();
        mood.setController(moodController());
        animators.emplace_back(&mood);
        models.emplace_back(&model);
        // The cage is a sibling of the model, not its child, so the two are shown and hidden
        // independently. Both start hidden.
        cages.emplace_back(&placeHidden(w, &stage, std::string(c.name) + " Cage"));
        prices.push_back(c.price);
    }
}

// Creates one role's manager and controls but leaves its character lists empty, so buildStage must
// follow with the returned manager. The controls go on the panel, while the effects and the cage
// position go on the 3D stage.
ShopManager& buildShop(eng::World& w, eng::GameObject& parent, eng::GameObject& stage,
                       const std::string& name, ShopManager::CharacterType type) {
    eng::GameObject& panel = place(w, &parent, name);
    ShopManager& shop = panel.addComponent<ShopManager>();
    shop.currentType = type;
    shopButton(w, panel, "Next Button", shop, "NextCharacter");
    shopButton(w, panel, "Previous Button", shop, "PreviousCharacter");
    shop.buyButton = &shopButton(w, panel, "Buy Button", shop, "BuyCharacter").gameObject();
    shop.watchAdButton = &shopButton(w, panel, "Watch Ad Button", shop, "WatchAdToUnlock").gameObject();
    shop.selectButton = &shopButton(w, panel, "Select Button", shop, "SelectCharacter").gameObject();
    shop.priceText = &label(w, panel, "Price Text");
    shop.lockIcon = &image(w, panel, "Lock Icon", "Lock").gameObject();
    eng::GameObject& lessCoins = placeHidden(w, &panel, "Less Coin Panel");
    shop.lessCoinPanel = &lessCoins;
    eng::Button& ok = button(w, lessCoins, "OK Button");
    // Closing the notice needs nothing from the manager, so the listener only hides the panel,
    // provided it still exists.
    ok.onClick.addListener([target = eng::Ref<eng::GameObject>(&lessCoins)] {
        if (target) {
            target->setActive(false);
        }
    });
    // The shop's name is the prefix, giving for example "Hider Shop Unlock Particles", so the two
    // roles' effects have distinct names.
    shop.shopParticles = &placeHidden(w, &stage, name + " Unlock Particles");
    shop.ParticleEffect = &placeHidden(w, &stage, name + " Particle Effect");
    // An active, otherwise empty object that marks a place on the stage, half a unit along z.
    shop.CagePos = &place(w, &stage, name + " Cage Position", {0.f, 0.f, 0.5f});
    return shop;
}

// A tab shows its shop and its stage and hides the other's.
void tab(eng::World& w, eng::GameObject& bar, const std::string& name, eng::GameObject& show,
         eng::GameObject& showStage, eng::GameObject& hide, eng::GameObject& hideStage) {
    eng::Button& b = button(w, bar, name);
    b.onClick.addListener(
        [on = eng::Ref<eng::GameObject>(&show), onStage = eng::Ref<eng::GameObject>(&showStage),
         off = eng::Ref<eng::GameObject>(&hide), offStage = eng::Ref<eng::GameObject>(&hideStage)] {
            // The order matters: the other shop and its stage go off first, then this stage comes
            // on, and its shop last. Both shops are thus never switched on together by a tab, and
            // a shop wakes with its stage already active.
            for (const auto& [obj, active] : {std::pair{off, false}, std::pair{offStage, false},
                                              std::pair{onStage, true}, std::pair{on, true}}) {
                // Each object is tested separately, so one that is gone does not stop the rest
                // from switching.
                if (obj) {
                    obj->setActive(active);
                }
            }
        });
}

} // namespace

void buildCharacterShop(eng::World& w, eng::GameObject& panel, eng::GameObject& stage,
                        CoinKeyUIManager& wallet) {
    // The seeker stage is active and the hider stage hidden, to match the shop panels' starting
    // state set below.
    eng::GameObject& seekerStage = place(w, &stage, "Seeker Stage");
    eng::GameObject& hiderStage = placeHidden(w, &stage, "Hider Stage");
    ShopManager& seekers =
        buildShop(w, panel, seekerStage, "Seeker Shop", ShopManager::CharacterType::Seeker);
    buildStage(w, seekerStage, kMonsterCharacters, seekers, false);
    ShopManager& hiders = buildShop(w, panel, hiderStage, "Hider Shop", ShopManager::CharacterType::Hider);
    buildStage(w, hiderStage, kHumanCharacters, hiders, true);
    // The panel was placed active, unlike its stage, so it is hidden here once its lists are
    // filled. Without this both shops would show together when the shop first opens.
    hiders.gameObject().setActive(false);

    eng::GameObject& tabs = place(w, &panel, "Tabs");
    // The two calls pass the same four objects with the show and hide pairs swapped. Panel comes
    // before stage in each pair, and the compiler would not notice a mix-up because the types are
    // equal.
    tab(w, tabs, "Seekers Tab", seekers.gameObject(), seekerStage, hiders.gameObject(), hiderStage);
    tab(w, tabs, "Hiders Tab", hiders.gameObject(), hiderStage, seekers.gameObject(), seekerStage);

    // Appended to the wallet's list, so coin labels registered elsewhere are kept.
    wallet.coinTexts.emplace_back(&label(w, panel, "Coins Text", "0"));
}

} // namespace scenes
