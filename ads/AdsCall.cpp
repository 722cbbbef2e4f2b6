/*
 * Passes scene calls on to the live Ads_Manager through one helper, so the null check stands in a
 * single place. On start the component publishes itself as the shared instance and then asks for
 * the small banner; the other calls keep no state of their own. A call made while no manager
 * exists is dropped, not queued, so the caller has to make it again later.
 */
#include "ads/AdsCall.h"

#include "ads/Ads_Manager.h"
#include "platform/core/World.h"

namespace {

// The initialiser runs once during static initialisation and exists for its side effect: it
// registers the reset of the static reference, which otherwise outlives the world it points into.
const bool kStaticsReset = [] {
    eng::Statics::onReset([] { AdsCall::instance.reset(); });
    return true;
}();

// The callback gets a reference, so the lambdas below need no null check. It runs before
// withManager returns and is not stored.
template <class F> void withManager(F&& fn) {
    if (Ads_Manager* m = Ads_Manager::instance.get()) {
        fn(*m);
    }
}

} // namespace

void AdsCall::bindMethods(eng::MethodTable<AdsCall>& t) {
    t.bind("ShowBanners", &AdsCall::ShowBanners);
    t.bind("HideBanners", &AdsCall::HideBanners);
    t.bind("First_Int", &AdsCall::First_Int);
    t.bind("Second_Int", &AdsCall::Second_Int);
    t.bind("Third_Int", &AdsCall::Third_Int);
    t.bind("Fourth_Int", &AdsCall::Fourth_Int);
    t.bind("Fifth_Int", &AdsCall::Fifth_Int);
    t.bind("Sixth_Int", &AdsCall::Sixth_Int);
    t.bind("Seventh_Int", &AdsCall::Seventh_Int);
    t.bind("Show_Int", &AdsCall::Show_Int);
    t.bind("ShowBigBanner", &AdsCall::ShowBigBanner);
    t.bind("HideBigBanner", &AdsCall::HideBigBanner);
}

void AdsCall::start() {
    instance = this;
    ShowBanners();
}

void AdsCall::ShowBanners() {
    withManager([](Ads_Manager& m) { m.ShowSmallBanner(); });
}
void AdsCall::HideBanners() {
    // Goes through RemoveAllAds, whereas HideBigBanner takes down the medium banner alone.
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
