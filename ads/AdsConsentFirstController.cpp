/*
 * Switches between two panels, userSplash and consentadPanel, and saves the consent choice as an
 * integer under keys::ConsentAd: 1 for yes, 0 for withdrawn. UserSplashScreen and LoadConsent each
 * set both panels, so the result does not depend on which one was showing before.
 */
#include "ads/AdsConsentFirstController.h"

#include "flow/PrefKeys.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

void AdsConsentFirstController::bindMethods(eng::MethodTable<AdsConsentFirstController>& t) {
    ENG_BIND(t, UserSplashScreen);
    ENG_BIND(t, LoadConsent);
    ENG_BIND(t, Okbutton);
    ENG_BIND(t, On_withdraw);
    ENG_BIND(t, On_consentokMainbutton);
    ENG_BIND(t, OnMoreButtonClicked);
    ENG_BIND(t, PrivacyOpen);
}

void AdsConsentFirstController::start() {
    // Puts time back to normal speed, whatever scale was set before this component started.
    world().time().setTimeScale(1.0f);
    UserSplashScreen();
}

void AdsConsentFirstController::UserSplashScreen() {
    setActiveIfSet(userSplash, true);
    setActiveIfSet(consentadPanel, false);
}

void AdsConsentFirstController::LoadConsent() {
    setActiveIfSet(userSplash, false);
    setActiveIfSet(consentadPanel, true);
}

void AdsConsentFirstController::Okbutton() {
    world().store().setInt(keys::ConsentAd, 1);
    UserSplashScreen();
}

// Saves the same 1 as Okbutton but leaves the panels as they are.
void AdsConsentFirstController::On_consentokMainbutton() {
    world().store().setInt(keys::ConsentAd, 1);
}

void AdsConsentFirstController::On_withdraw() {
    world().store().setInt(keys::ConsentAd, 0);
}

void AdsConsentFirstController::PrivacyOpen() {
    ENG_FAIL_IF(PrivacyLink.empty(), "AdsConsentFirstController on '{}': no privacy link set", name());
    world().system<eng::Device>().openURL(PrivacyLink);
}
