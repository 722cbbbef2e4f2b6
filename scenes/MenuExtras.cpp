/*
 * Adds the parts of the menu that lie outside its flow: a background slideshow, a cross-promotion
 * icon, network checks on the buttons that open web pages, and an object carrying the ad
 * components. The main panel must already hold its buttons when buildMenuExtras runs, because the
 * network checks are attached by searching its children.
 */
#include "ads/BannerAdz.h"
#include "ads/CheckInternet.h"
#include "ads/CrossPromo.h"
#include "ads/Only_Admob_Interstitial.h"
#include "ads/RewardedVideoAdz.h"
#include "ads/SendFirebaseEvent.h"
#include "ads/ShowMaxInter.h"
#include "ads/Show_Admob_InterstitialAd.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "scenes/MenuParts.h"
#include "scenes/SceneKit.h"
#include "ui/ButtonSound.h"
#include "ui/RelaxingImageFader.h"

namespace scenes {

namespace {

void buildSlideshow(eng::World& w, eng::GameObject& ui) {
    eng::GameObject& show = place(w, &ui, "Menu Slideshow");
    show.setActive(false); // filled first, so its first step sees every slide
    auto& fader = show.addComponent<RelaxingImageFader>();
    // Each string is both the slide's object name and its sprite, and the order here is the order
    // in the fader's list.
    for (const char* slide : {"MenuSlideDockyard", "MenuSlidePark", "MenuSlideSnow"}) {
        fader.images.emplace_back(&image(w, show, slide, slide));
    }
    show.setActive(true);
}

void buildCrossPromo(eng::World& w, eng::GameObject& mainPanel) {
    eng::Button& icon = button(w, mainPanel, "Cross Promo");
    // The image gets no sprite here; the candidates are in the promo's Icons list.
    icon.gameObject().addComponent<eng::Image>();
    icon.gameObject().addComponent<ButtonSound>();
    auto& promo = icon.gameObject().addComponent<CrossPromo>();
    // Icons and IconURLs are parallel lists: the second icon belongs to the second link. Add,
    // remove or reorder entries in both together.
    promo.Icons = {"PromoTowerRun", "PromoSkyDrift", "PromoHarborMatch"};
    promo.IconURLs = {"https://play.google.com/store/apps/details?id=com.quellary.towerrun",
                      "https://play.google.com/store/apps/details?id=com.quellary.skydrift",
                      "https://play.google.com/store/apps/details?id=com.quellary.harbormatch"};
    icon.onClick.bind(promo, "OpenCrossPromoLink");
}

// The buttons that open web pages make no sense offline.
void needsNetwork(eng::GameObject& mainPanel) {
    // Matches the exact names given in buildMainPanel. If a button is renamed there and not here,
    // it loses its check without any error.
    for (eng::GameObject* child : mainPanel.children()) {
        if (child->name() == "Rate Us Button" || child->name() == "More Games Button") {
            child->addComponent<CheckInternet>();
        }
    }
}

void buildAdHooks(eng::World& w) {
    // Placed at the root of the scene, so hiding a menu panel does not switch these components
    // off.
    eng::GameObject& hooks = place(w, nullptr, "Ad Hooks");
    hooks.addComponent<Only_Admob_Interstitial>();
    hooks.addComponent<BannerAdz>();
    hooks.addComponent<ShowMaxInter>();
    hooks.addComponent<Show_Admob_InterstitialAd>();
    hooks.addComponent<RewardedVideoAdz>();
    hooks.addComponent<SendFirebaseEvent>();
}

} // namespace

void buildMenuExtras(eng::World& w, eng::GameObject& ui, eng::GameObject& mainPanel) {
    buildSlideshow(w, ui);
    buildCrossPromo(w, mainPanel);
    needsNetwork(mainPanel);
    buildAdHooks(w);
}

} // namespace scenes
