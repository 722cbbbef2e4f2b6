// The level's fail and offer panels: the revive offer the fail screen opens, with its countdown ring and its
// rewarded and token buttons; the pause and medkit buttons of the HUD; the trial-gun offer and the in-level
// weapon shop.
#include "flow/GameStat.h"
#include "flow/ReviveScript.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "player/SwitchWeapon.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"
#include "ui/ButtonFunctions.h"
#include "ui/CheckGunUnlocking.h"
#include "ui/RewardedAdSeam.h"

#include <string>

namespace scenes {

namespace {

eng::Button& boundButton(eng::World& w, eng::GameObject& parent, const std::string& name,
                         eng::Component& target, const std::string& method, eng::Arg arg = {}) {
    eng::Button& b = button(w, parent, name);
    b.onClick.bind(target, method, std::move(arg));
    return b;
}

// A revive: the offer closes and restores the player, the body shows its HUD again and puts its death view
// away (so a later death runs the fail road again), and the weapon in hand comes back.
void revive(const eng::Ref<ReviveScript>& offer, const eng::Ref<FPSPlayer>& body,
            const eng::Ref<GameStat>& gs) {
    if (offer) {
        offer->ReviveButtonWork();
    }
    if (body) {
        body->OnRevive();
    }
    if (gs) {
        gs->EquipWeaponAfterRevive();
    }
}

void buildReviveOffer(eng::World& w, GameStat& gs, const PlayerRig& rig) {
    eng::GameObject& ui = *gs.GamePlayCanvas;
    // The offer lives on an object of its own: its countdown must outlive the screen it hides.
    ReviveScript& offer = place(w, &ui, "Revive Offer").addComponent<ReviveScript>();
    eng::GameObject& screen = placeHidden(w, &ui, "Revive Screen");
    offer.ReviveScreen = &screen;
    offer.RevivalCircle = &image(w, screen, "Revival Circle", "RevivalRing");
    offer.RevivalTimerText = &label(w, screen, "Revival Timer Text", "5");

    eng::Button& rewarded = button(w, screen, "Revival Rewarded Button");
    offer.RevivalRewardedButton = &rewarded.gameObject();
    rewarded.onClick.addListener(
        [&w, o = eng::Ref<ReviveScript>(&offer), b = eng::Ref<FPSPlayer>(rig.body),
         g = eng::Ref<GameStat>(&gs)] { ui::showRewardedVideo(w, [o, b, g] { revive(o, b, g); }); });

    eng::Button& token = boundButton(w, screen, "Revival Count Button", offer, "DecreaseCounter");
    offer.RevivalCountButton = &token.gameObject();
    offer.CountText = &label(w, token.gameObject(), "Count Text", "00");
    token.onClick.bind(offer, "ReviveButtonWork");
    token.onClick.bind(*rig.body, "OnRevive");
    token.onClick.bind(gs, "EquipWeaponAfterRevive");

    boundButton(w, screen, "Close Button", offer, "StopReviveSequence");
    boundButton(w, *gs.FailScreen, "Revive Button", offer, "ShowRevivePanel");
    boundButton(w, *gs.FailScreen, "Retry With Flamethrower Button", gs, "RetryWithFlameThrower");
}

void buildHudButtons(eng::World& w, GameStat& gs) {
    eng::GameObject& hud = *gs.PlayerCanvas;
    if (auto* buttons = gs.GamePlayCanvas->getComponent<ButtonFunctions>()) {
        boundButton(w, hud, "Pause Button", *buttons, "GamePause");
    }
    gs.HealthButton = &boundButton(w, hud, "Health Button", gs, "GiveHealth");
    gs.HealthParticle = &placeHidden(w, nullptr, "Health Particle");
    boundButton(w, hud, "Trial Gun Button", gs, "OpenRewardedGunPanel");
    boundButton(w, hud, "Weapon Shop Button", gs, "OpenInGameShop");
}

// The trial gun: a picture per offered gun; the rewarded ad hands it over, no thanks puts the level back.
void buildTrialGunPanel(eng::World& w, GameStat& gs) {
    eng::GameObject& panel = *gs.RewardedVideoGunPanel;
    for (int number : GameStat::kTrialGuns) {
        const std::string name = "Gun " + std::to_string(number);
        gs.GunImages.emplace_back(&image(w, panel, name + " Image", name).gameObject());
        gs.GunImages.back()->setActive(false);
    }
    eng::Button& tryIt = button(w, panel, "Try It Now Button");
    tryIt.onClick.addListener([&w, g = eng::Ref<GameStat>(&gs)] {
        ui::showRewardedVideo(w, [g] {
            if (g) {
                g->OnTryItNow();
            }
        });
    });
    eng::Button& noThanks = button(w, panel, "No Thanks Button");
    noThanks.onClick.addListener([&w, g = eng::Ref<GameStat>(&gs)] {
        if (!g) {
            return;
        }
        for (const eng::Ref<eng::GameObject>& picture : g->GunImages) {
            if (picture) {
                picture->setActive(false);
            }
        }
        if (g->RewardedVideoGunPanel) {
            g->RewardedVideoGunPanel->setActive(false);
        }
        if (eng::Canvas* hud = g->PlayerCanvas ? g->PlayerCanvas->getComponent<eng::Canvas>() : nullptr) {
            hud->setEnabled(true);
        }
        w.time().setTimeScale(1.f);
    });
}

// The in-level weapon shop: one button per trial gun, each handing it over and closing the shop.
void buildWeaponShop(eng::World& w, GameStat& gs) {
    eng::GameObject& panel = placeHidden(w, gs.GamePlayCanvas.get(), "In App Panel");
    gs.InAppPanel = &panel;
    for (int number : GameStat::kTrialGuns) {
        eng::Button& b = button(w, panel, "Weapon " + std::to_string(number) + " Button");
        auto& change = b.gameObject().addComponent<SwitchWeapon>();
        change.StatScr = &gs;
        b.onClick.bind(change, "ChangeWeapon", number);
        auto& owned = b.gameObject().addComponent<CheckGunUnlocking>();
        owned.GunNumber = number;
        owned.Price = &label(w, b.gameObject(), "Price", "500").gameObject();
        owned.ShopIcon = &image(w, b.gameObject(), "Shop Icon", "ShopIcon").gameObject();
        owned.SelectGunButton = &placeHidden(w, &b.gameObject(), "Select Gun Button");
    }
    boundButton(w, panel, "Close Button", gs, "CloseInGameShop");
}

} // namespace

void buildFailAndOffers(eng::World& w, GameStat& gs, const PlayerRig& rig) {
    buildReviveOffer(w, gs, rig);
    buildHudButtons(w, gs);
    buildTrialGunPanel(w, gs);
    buildWeaponShop(w, gs);
}

} // namespace scenes
