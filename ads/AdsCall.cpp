/*
 * Forwards ad requests from the scene to the current Ads_Manager. Each request goes through
 * withManager, which looks the manager up anew on every call, so no manager pointer is held
 * between calls. The forwarding methods take no arguments and return nothing, so a caller cannot
 * tell whether a manager was there to act. start() publishes the component in instance and then
 * asks for the small banner.
 */
#include "ads/AdsCall.h"

#include "ads/Ads_Manager.h"
#include "platform/core/World.h"

namespace {

const eng::StaticsReset kStaticsReset([] { AdsCall::instance.reset(); });

template <class F> void withManager(F&& fn) {
    if (Ads_Manager* m = Ads_Manager::instance.get()) {
        fn(*m);
    }
}

} // namespace

void AdsCall::bindMethods(eng::MethodTable<AdsCall>& t) {
    ENG_BIND(t, ShowBanners);
    ENG_BIND(t, HideBanners);
    ENG_BIND(t, First_Int);
    ENG_BIND(t, Second_Int);
    ENG_BIND(t, Third_Int);
    ENG_BIND(t, Fourth_Int);
    ENG_BIND(t, Fifth_Int);
    ENG_BIND(t, Sixth_Int);
    ENG_BIND(t, Seventh_Int);
    ENG_BIND(t, Show_Int);
    ENG_BIND(t, ShowBigBanner);
    ENG_BIND(t, HideBigBanner);
}

void AdsCall::start() {
    // The last component to start wins: a second AdsCall replaces the first here without a check.
    instance = this;
    ShowBanners();
}

void AdsCall::ShowBanners() {
    withManager([](Ads_Manager& m) { m.ShowSmallBanner(); });
}
void AdsCall::HideBanners() {
    // Goes to RemoveAllAds, so it is not the plain opposite of ShowBanners, which asks for the
    // small banner alone.
    withManager([](Ads_Manager& m) { m.RemoveAllAds(); });
}
void AdsCall::First_Int() {
    withManager([](Ads_Manager& m) { m.FirstMenuAd(); });
}
void AdsCall::Second_Int() {
    withManager([](Ads_Manager& m) { m.SecondMenuAd(); });
}
void AdsCall::Third_Int() {
    withManager([](Ads_Manager& m) { m.ThirdMenuAd(); });
}
void AdsCall::Fourth_Int() {
    withManager([](Ads_Manager& m) { m.FourthMenuAd(); });
}
void AdsCall::Fifth_Int() {
    withManager([](Ads_Manager& m) { m.FifthMenuAd(); });
}
void AdsCall::Sixth_Int() {
    withManager([](Ads_Manager& m) { m.SixthMenuAd(); });
}
void AdsCall::Seventh_Int() {
    withManager([](Ads_Manager& m) { m.SeventhMenuAd(); });
}
void AdsCall::Show_Int() {
    withManager([](Ads_Manager& m) { m.ShowGenericInterstitial(); });
}
void AdsCall::ShowBigBanner() {
    withManager([](Ads_Manager& m) { m.ShowMediumBanner(); });
}
void AdsCall::HideBigBanner() {
    withManager([](Ads_Manager& m) { m.HideMediumBanner(); });
}
