// The service stand-ins: later-frame delivery, scripted ad outcomes, the remote configuration and the
// services file.
#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/sdk/CloudServices.h"
#include "platform/sdk/FirstAdNetwork.h"
#include "platform/sdk/RemoteConfig.h"
#include "platform/sdk/SecondAdNetwork.h"
#include "platform/sdk/ServiceQueue.h"
#include "platform/sdk/ServiceSettings.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace eng::sdk;

class ServiceStandIns : public testing_support::WorldTest {};

// Focus changes as the game hears them, next to the ad events.
class FocusProbe : public eng::Component {
    ENG_CLASS(FocusProbe, eng::Component)
    std::vector<std::string>* journal = nullptr;
    // The pointer is used unchecked, so a test has to set the journal before a focus change can
    // reach the probe.
    void onApplicationFocus(bool focused) override { journal->push_back(focused ? "focus" : "blur"); }
};

TEST_F(ServiceStandIns, WhatAServiceReportsArrivesInALaterFrameOnRealTime) {
    ServiceQueue& q = world.system<ServiceQueue>();
    int delivered = 0;
    // A delay of 0 still waits for a frame. The count goes 0 right after both posts, 1 after one
    // frame and 2 once half a second more has passed.
    q.post(0.0, [&] { ++delivered; });
    q.post(0.5, [&] { ++delivered; });
    EXPECT_EQ(delivered, 0) << "never inside the call";
    // Game time stands still from here on, so the second delivery can come only from a clock that
    // ignores the time scale.
    world.time().setTimeScale(0.f);
    world.stepFrames(1);
    EXPECT_EQ(delivered, 1);
    world.step(0.5);
    EXPECT_EQ(delivered, 2) << "a time scale of 0 does not hold the services";
}

TEST_F(ServiceStandIns, TheFirstNetworksLoadEndsWithAnAdAnErrorOrNeither) {
    AdScript& script = world.system<AdScript>();
    script.defaults.loadDelay = 0.1;
    // Copied after loadDelay is set, so the scripted units share the 0.1 s delay. A copy made
    // earlier would keep the old one.
    AdOutcome fail = script.defaults;
    fail.fill = AdFill::Fail;
    fail.error = "Request Error";
    script.set("fail", fail);
    // The same outcome is used again and still carries the error text. The unit must report no
    // error all the same: for this network the fill kind decides, not the text.
    fail.fill = AdFill::NoFill;
    script.set("none", fail);
    auto& net = world.system<admob::FirstAdNetwork>();
    std::vector<std::string> got;
    // The callback has three answers: an ad, an error, or a null ad with no error when there was
    // nothing to fill the request.
    auto note = [&got](std::shared_ptr<admob::FullScreenAd> ad, std::optional<admob::AdError> e) {
        got.push_back(ad ? "ad" : e ? "error " + e->message : "neither");
    };
    net.loadInterstitial("ok", note);
    net.loadInterstitial("fail", note);
    net.loadInterstitial("none", note);
    world.step(0.2);
    // The three loads have equal delays, so this also checks that the answers come in the order of
    // the requests.
    EXPECT_EQ(got, (std::vector<std::string>{"ad", "error Request Error", "neither"}));
}

// A full-screen ad takes the focus while it shows; the close and the focus gain come in the scripted order.
TEST_F(ServiceStandIns, AFullScreenAdsCloseAndFocusComeInTheScriptedOrder) {
    for (CloseOrder order : {CloseOrder::CloseThenFocus, CloseOrder::FocusThenClose}) {
        // Each order gets a world of its own, so no handler, loaded ad or focus state carries over
        // from the first pass.
        eng::World w;
        std::vector<std::string> journal;
        w.createObject("Probe").addComponent<FocusProbe>().journal = &journal;
        AdOutcome o;
        // With no load delay, the single frame stepped after loadRewardedAd is enough to make the
        // ad ready.
        o.loadDelay = 0.0;
        o.showSeconds = 1.0;
        o.closeOrder = order;
        w.system<AdScript>().defaults = o;
        auto& net = w.system<max::SecondAdNetwork>();
        net.rewarded.displayed.add(
            [&](const std::string&, const max::AdInfo&) { journal.push_back("shown"); });
        net.rewarded.receivedReward.add(
            [&](const std::string&, const max::Reward&, const max::AdInfo&) { journal.push_back("reward"); });
        net.rewarded.hidden.add([&](const std::string&, const max::AdInfo&) { journal.push_back("closed"); });
        net.loadRewardedAd("r");
        w.stepFrames(1);
        ASSERT_TRUE(net.isRewardedAdReady("r"));
        net.showRewardedAd("r");
        // Readiness ends inside the show call, before a frame has run, so a second show cannot use
        // the same ad.
        EXPECT_FALSE(net.isRewardedAdReady("r")) << "a shown ad is spent";
        // The ad shows for 1 s; the extra 0.1 s leaves frames for the close and the focus change
        // to arrive.
        w.step(1.1);
        // Only the last two entries swap. In both orders the focus is lost before the ad reports
        // itself shown, and the reward comes before the close, so a close handler can already know
        // whether the reward was earned.
        const std::vector<std::string> want =
            order == CloseOrder::CloseThenFocus
                ? std::vector<std::string>{"blur", "shown", "reward", "closed", "focus"}
                : std::vector<std::string>{"blur", "shown", "reward", "focus", "closed"};
        EXPECT_EQ(journal, want);
    }
}

// Events are per format: one banner handler hears every banner; failures carry the error code's name.
TEST_F(ServiceStandIns, TheSecondNetworksBannerEventsArePerFormat) {
    AdScript& script = world.system<AdScript>();
    AdOutcome fail = script.defaults;
    fail.fill = AdFill::NoFill;
    // Only "b2" is scripted to fail; "b1" has no entry and takes the defaults.
    script.set("b2", fail);
    auto& net = world.system<max::SecondAdNetwork>();
    std::vector<std::string> heard;
    net.banner.loaded.add(
        [&](const std::string& unit, const max::AdInfo& i) { heard.push_back(unit + " " + i.adFormat); });
    net.banner.loadFailed.add([&](const std::string& unit, const max::ErrorInfo& e) {
        heard.push_back(unit + " " + std::string(max::toString(e.code)));
    });
    net.createBanner("b1", max::BannerPosition::TopCenter);
    net.createBanner("b2", max::BannerPosition::BottomCenter);
    world.step(1.0);
    // An unfilled request is a failure with a code on this network, whereas the first network
    // answers the same fill with neither an ad nor an error.
    EXPECT_EQ(heard, (std::vector<std::string>{"b1 BANNER", "b2 NoFill"}));
    // Loading and visibility are separate: the banner has already reported its load and is still
    // hidden.
    EXPECT_FALSE(net.view("b1")->visible) << "shown only when asked";
    net.showBanner("b1");
    EXPECT_TRUE(net.view("b1")->visible);
}

// Each time a loaded view comes into sight it makes one impression, paid when its outcome has revenue.
TEST_F(ServiceStandIns, ALoadedViewThatComesIntoSightReportsOnePaidImpression) {
    AdScript& script = world.system<AdScript>();
    script.defaults.loadDelay = 0.1;
    // The first network reports revenue in millionths: 0.0123 * 1,000,000 = 12300, the value
    // checked below.
    script.defaults.revenue = 0.0123;
    auto& first = world.system<admob::FirstAdNetwork>();
    auto& second = world.system<max::SecondAdNetwork>();
    int firstPaid = 0;
    int secondPaid = 0;
    long long micros = 0;
    auto view = first.createBanner("a", admob::AdSize::banner(), admob::AdPosition::Top);
    view->onPaid.add([&](const admob::AdValue& v) {
        ++firstPaid;
        micros = v.valueMicros;
    });
    second.mrec.revenuePaid.add([&](const std::string&, const max::AdInfo&) { ++secondPaid; });
    view->loadAd();
    // Hidden before the 0.1 s load ends, so the view becomes loaded while out of sight. The second
    // network's view needs no such call, because it starts hidden.
    view->hide();
    second.createMRec("m", max::BannerPosition::BottomCenter);
    world.step(0.2);
    EXPECT_EQ(firstPaid + secondPaid, 0) << "loaded out of sight";
    view->show();
    // Showing a view that is already visible is not a new appearance, so the repeated calls must
    // not add an impression.
    view->show();
    second.showMRec("m");
    second.showMRec("m");
    EXPECT_EQ(firstPaid + secondPaid, 0) << "never inside the call";
    // The reports are delivered by the next frame, which gives one for each network in spite of
    // the doubled calls.
    world.stepFrames(1);
    EXPECT_EQ(firstPaid, 1);
    EXPECT_EQ(secondPaid, 1);
    EXPECT_EQ(micros, 12300);
    view->hide();
    // A hide followed by a show is a new appearance even within one frame, so this view is paid a
    // second time.
    view->show();
    second.hideMRec("m");
    second.showMRec("m");
    second.hideMRec("m"); // gone again before the report: nothing
    world.stepFrames(1);
    // The first view ended in sight and rises to 2; the second ended hidden and stays at 1.
    EXPECT_EQ(firstPaid, 2);
    EXPECT_EQ(secondPaid, 1);
}

TEST_F(ServiceStandIns, TheRemoteConfigurationAnswersOneFetchWithItsOriginOrNever) {
    auto& rc = world.system<RemoteConfig>();
    // Values are put in before the fetch, yet reads must not see them until it completes.
    rc.values["flag"] = true;
    rc.values["delay"] = 12.5;
    rc.origin = ConfigOrigin::Cached;
    std::vector<int> origins;
    // The origin is recorded as its number: Cached is 1. The vector also catches a second event
    // from the same fetch.
    rc.fetchCompleted.add([&](const ConfigResponse& r) { origins.push_back(static_cast<int>(r.origin)); });
    EXPECT_FALSE(rc.getBool("flag")) << "defaults until the fetch completes";
    rc.fetchConfigs({}, {});
    world.step(1.0);
    EXPECT_EQ(origins, std::vector<int>{1});
    EXPECT_TRUE(rc.getBool("flag"));
    // 12.5 has an exact binary form, so it can be compared for equality after the change to float.
    EXPECT_EQ(rc.getFloat("delay"), 12.5f);
    // "flag" holds a bool, and a float read of it gives the caller's 3 instead of turning true
    // into 1.
    EXPECT_EQ(rc.getFloat("flag", 3.f), 3.f) << "another type reads the default";
    EXPECT_EQ(rc.getString("missing", "dflt"), "dflt");

    // A second world is used because the first has already completed its fetch and would answer
    // with the loaded values.
    eng::World hung;
    auto& never = hung.system<RemoteConfig>();
    never.completes = false;
    bool heard = false;
    never.fetchCompleted.add([&](const ConfigResponse&) { heard = true; });
    never.fetchConfigs({}, {});
    // The event stays silent for the whole minute, so a game waiting on it alone gets no answer in
    // that time.
    hung.step(60.0);
    EXPECT_FALSE(heard);
}

// The expected text is a fragment searched for inside the message, so wording around it may change
// without breaking a case.
struct BadFile {
    const char* text;
    const char* says;
};

// Every way a services file can be wrong is one line naming what is wrong.
TEST_F(ServiceStandIns, AWrongServicesFileIsOneLineSayingWhy) {
    // The cases go from broken syntax to wrong types, ranges and names. A wrong type and a value
    // out of range share one message: both "soon" and -1 name the 0 to 3600 range. 1e999 is too
    // large for a double and fails as a number, while 1e300 fits one and is refused by the field's
    // own check. Unknown fields are named by their full path, as in 'ads.units.u1.fil'.
    const BadFile cases[] = {
        {"{\"ads\": ", "is not JSON"},
        {"[1, 2]", "must hold one JSON object, not array"},
        {"{\"ads\": {\"default\": {\"loadDelay\": 1e999}}}", "out of range"},
        {"{\"ads\": {\"default\": {\"loadDelay\": \"soon\"}}}",
         "ads.default.loadDelay must be a number from 0 to 3600"},
        {"{\"ads\": {\"default\": {\"loadDelay\": -1}}}",
         "ads.default.loadDelay must be a number from 0 to 3600"},
        {"{\"ads\": {\"default\": {\"revenue\": 1e300}}}", "ads.default.revenue must be a number"},
        {"{\"ads\": {\"default\": {\"fill\": true}}}",
         "ads.default.fill must be one of \"fill\", \"fail\", \"noFill\""},
        {"{\"ads\": {\"default\": {\"reward\": 1}}}", "ads.default.reward must be true or false"},
        {"{\"ads\": {\"units\": {\"u1\": {\"errorCode\": \"nofill\"}}}}",
         "ads.units.u1.errorCode must be the name of an error code of the second network, got \"nofill\""},
        {"{\"ads\": {\"units\": {\"u1\": {\"fil\": \"fail\"}}}}", "unknown field 'ads.units.u1.fil'"},
        {"{\"ads\": {\"fill\": true}}", "unknown field 'ads.fill'"},
        {"{\"adds\": {}}", "unknown field 'adds'"},
        {"{\"ads\": {\"firstNetwork\": {\"adapters\": [{\"ready\": true}]}}}",
         "ads.firstNetwork.adapters[0] needs a \"name\""},
        {"{\"remoteConfig\": {\"origin\": 1.5}}",
         "remoteConfig.origin must be 0 (default), 1 (cached) or 2 (remote)"},
        {"{\"remoteConfig\": {\"origin\": 3}}", "remoteConfig.origin must be a number from 0 to 2"},
        {"{\"remoteConfig\": {\"values\": {\"k\": [1]}}}",
         "remoteConfig.values.k must be true, false, a number or a text"},
        {"{\"remoteConfig\": {\"values\": {\"k\": 1e12}}}",
         "remoteConfig.values.k must be a number from -1e9 to 1e9"},
        {"{\"cloud\": {\"fails\": \"yes\"}}", "cloud.fails must be true or false"},
        {"{\"ads\": [[[[[[[[[[]]]]]]]]]]}", "ads must be an object, got array"},
        // Names from the file are escaped: a newline or an escape in one cannot break or colour the line.
        {"{\"ads\": {\"units\": {\"a\\nb\": {\"fil\": 1}}}}", "unknown field 'ads.units.a\\x0ab.fil'"},
        {"{\"\\u001b[31m\": 1}", "unknown field '\\x1b[31m'"},
        {"{\"remoteConfig\": {\"values\": {\"k\\u0000\\r\": null}}}",
         "remoteConfig.values.k\\x00\\x0d must be true"},
        {"{\"cloud\": {\"fails\": \"\xc3\xa9\"}}", "cloud.fails must be true or false, got \"\\xc3\\xa9\""},
        {"{\"a\": \"\xff\"}", "is not JSON"},
    };
    // Each long text puts 5000 characters where the message would quote them, so an uncut quote
    // would go far past the bound.
    const std::string longText = "{\"cloud\": {\"delay\": \"" + std::string(5000, 'x') + "\"}}";
    ServiceSettings longOne;
    EXPECT_LT(parseServiceSettings(longText, longOne).size(), 200u) << "a long value is cut short";
    const std::string longName = "{\"" + std::string(5000, 'k') + "\": 1}";
    EXPECT_LT(parseServiceSettings(longName, longOne).size(), 200u) << "a long name is cut short";
    // A raw control character is not allowed in a JSON string, so the parser itself fails at the
    // end of the long token. The bound is wider here than for the field checks.
    const std::string longBad = "{\"a\": \"" + std::string(5000, 'x') + "\x01\"}";
    EXPECT_LT(parseServiceSettings(longBad, longOne).size(), 300u) << "a long token the parser quotes is cut";
    for (const BadFile& c : cases) {
        // Fresh settings for each case, so nothing read before one error can affect the next.
        ServiceSettings s;
        const std::string why = parseServiceSettings(c.text, s);
        EXPECT_NE(why.find(c.says), std::string::npos) << c.text << "\n  said: " << why;
        // Only printable ASCII may appear. Bytes from 0x80 up fail whether char is signed or not:
        // as negative numbers they fall below 0x20, as positive ones they lie past 0x7e.
        EXPECT_TRUE(std::all_of(why.begin(), why.end(), [](char ch) { return ch >= 0x20 && ch < 0x7f; }))
            << c.text << "\n  said: " << why;
    }
}

TEST_F(ServiceStandIns, AServicesFileSetsTheStandIns) {
    ServiceSettings s;
    ASSERT_EQ(parseServiceSettings(R"({
        "ads": {"default": {"loadDelay": 0.25, "revenue": 0.5},
                "units": {"slow": {"loadDelay": 9, "fill": "noFill"}},
                "firstNetwork": {"initDelay": 1, "adapters": [{"name": "A", "ready": false}]}},
        "cloud": {"fails": true, "failure": "down"},
        "remoteConfig": {"origin": 0, "completes": false, "values": {"AdInter": true, "InGameADTime": 30, "s": "t"}}
    })",
                                   s),
              "");
    // Parsing fills only the struct. The world's services change here, so a file that fails to
    // parse can be turned down before it touches them.
    applyServiceSettings(world, s);
    const AdScript& script = world.system<AdScript>();
    EXPECT_EQ(script.defaults.loadDelay, 0.25);
    EXPECT_EQ(script.of("slow").loadDelay, 9.0);
    EXPECT_EQ(script.of("slow").fill, AdFill::NoFill);
    // "slow" names its own delay of 9 and its fill, and inherits the revenue of 0.5 from the
    // file's default block.
    EXPECT_EQ(script.of("slow").revenue, 0.5) << "a unit keeps the defaults it does not name";
    EXPECT_EQ(world.system<admob::FirstAdNetwork>().adapters.size(), 1u);
    EXPECT_TRUE(world.system<CloudServices>().fails);
    auto& rc = world.system<RemoteConfig>();
    EXPECT_EQ(rc.origin, ConfigOrigin::Default);
    EXPECT_FALSE(rc.completes);
    // One value of each accepted kind: a bool, a number and a text.
    EXPECT_EQ(rc.values.size(), 3u);
}

} // namespace
