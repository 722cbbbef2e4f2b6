#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>

// The first screen and the ad-consent panel with its privacy link. The saved choice is only kept: the ad
// networks are not told about it.
class AdsConsentFirstController : public eng::Component {
    ENG_CLASS(AdsConsentFirstController, eng::Component)

    eng::Ref<eng::GameObject> userSplash;
    eng::Ref<eng::GameObject> consentadPanel;
    std::string PrivacyLink;

    void start() override;

    void UserSplashScreen();
    void LoadConsent();
    void Okbutton();
    void On_withdraw();
    void On_consentokMainbutton();
    void OnMoreButtonClicked() {}
    void PrivacyOpen();

    static void bindMethods(eng::MethodTable<AdsConsentFirstController>& t);
};
