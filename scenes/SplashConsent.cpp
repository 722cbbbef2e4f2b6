/*
 * Builds the consent part of the splash: one canvas whose controller receives both panels and
 * takes the press of every button on them. The first panel welcomes the player and leads to the ad
 * settings, the second holds the consent choices. Both are placed hidden and nothing here shows
 * them, so showing them falls to code that holds the controller's references.
 */
#include "ads/AdsConsentFirstController.h"
#include "ads/FirebaseHandler.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "scenes/MenuParts.h"
#include "scenes/SceneKit.h"

#include <string>

namespace scenes {

namespace {

void consentButton(eng::World& w, eng::GameObject& parent, const std::string& name,
                   AdsConsentFirstController& consent, const std::string& method) {
    eng::Button& b = button(w, parent, name);
    label(w, b.gameObject(), "Label", name);
    // The handler is bound by its name as text, which the compiler can't check: a method renamed
    // in the controller must be renamed in the calls below too.
    b.onClick.bind(consent, method);
}

} // namespace

void buildConsentPanel(eng::World& w) {
    place(w, nullptr, "Firebase").addComponent<FirebaseHandler>();
    eng::GameObject& ui = canvas(w, "Consent Canvas", 20).gameObject();
    auto& consent = ui.addComponent<AdsConsentFirstController>();
    consent.PrivacyLink = "https://quellary.example/privacy";

    eng::GameObject& first = placeHidden(w, &ui, "User Splash");
    label(w, first, "Welcome Text", "Welcome to Quellary");
    consentButton(w, first, "Ad Settings Button", consent, "LoadConsent");
    consent.userSplash = &first;

    eng::GameObject& panel = placeHidden(w, &ui, "Consent Panel");
    label(w, panel, "Consent Text", "We show ads to keep the game free.");
    consentButton(w, panel, "Ok Button", consent, "Okbutton");
    consentButton(w, panel, "Accept Button", consent, "On_consentokMainbutton");
    consentButton(w, panel, "Withdraw Button", consent, "On_withdraw");
    consentButton(w, panel, "More Button", consent, "OnMoreButtonClicked");
    consentButton(w, panel, "Privacy Button", consent, "PrivacyOpen");
    consent.consentadPanel = &panel;
}

} // namespace scenes
