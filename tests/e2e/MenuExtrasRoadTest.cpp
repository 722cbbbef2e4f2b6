// The default road's first seconds: the consent screen over the splash, then the menu's settings and the
// cross-promotion icon, read from the state file.
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using e2e::RunResult;
using nlohmann::json;

namespace {

// Runs the runner as a separate process for a chosen number of seconds and judges the state file
// it leaves behind. A state file shows only the end of a run, so a sequence is checked by playing
// the same road several times with growing lengths. Every such run begins again from zero with no
// store, and does not continue the one before. The two static helpers reduce the parsed state to
// object paths and stored values for the tests to compare.
class MenuExtrasRoad : public e2e::RunnerScratch {
protected:
    // The default road from a fresh store for `seconds`.
    json playFor(const char* seconds) {
        // Without this, a consent saved by an earlier run in the same test would still be stored
        // when the next one starts.
        fs::remove(store);
        RunResult r =
            e2e::runRunner({"--input", (e2e::sourceRoot() / "scenes/roads/default.txt").string(),
                            "--services", (e2e::sourceRoot() / "scenes/services/default.json").string(),
                            "--seconds", seconds, "--store", store.string(), "--state-out", state.string()},
                           dir);
        // Not fatal, since GoogleTest's ASSERT macros need a function returning void; after a
        // failed run the parse below may throw instead.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        json s = json::parse(e2e::readText(state));
        EXPECT_EQ(s["log"]["error"], 0) << r.err;
        EXPECT_EQ(s["log"]["warning"], 0) << r.err;
        return s;
    }
    // A set, so objects sharing a path count once and count() gives 0 or 1.
    static std::set<std::string> paths(const json& s) {
        std::set<std::string> out;
        for (const json& o : s["objects"]) {
            out.insert(o["path"].get<std::string>());
        }
        return out;
    }
    // The contains check is needed because operator[] on a const json must not be given a missing
    // key. A key that was never written comes back as null, which the tests tell apart from a
    // stored 0.
    static json value(const json& s, const char* key) {
        return s["store"].contains(key) ? s["store"][key]["value"] : json();
    }
};

TEST_F(MenuExtrasRoad, TheConsentScreenOpensFirstAndItsOkSavesTheConsent) {
    const json first = playFor("2");
    EXPECT_EQ(first["activeScene"], "Splash");
    EXPECT_EQ(first["timeScale"], 1.0);
    EXPECT_TRUE(paths(first).count("Consent Canvas/User Splash"));
    EXPECT_FALSE(paths(first).count("Consent Canvas/Consent Panel"));
    EXPECT_TRUE(value(first, "ConsentAd").is_null());

    const json asked = playFor("4");
    EXPECT_FALSE(paths(asked).count("Consent Canvas/User Splash"));
    EXPECT_TRUE(paths(asked).count("Consent Canvas/Consent Panel"));

    const json accepted = playFor("6");
    EXPECT_EQ(value(accepted, "ConsentAd"), 1);
    EXPECT_TRUE(paths(accepted).count("Consent Canvas/User Splash"));
    EXPECT_FALSE(paths(accepted).count("Consent Canvas/Consent Panel"));
}

TEST_F(MenuExtrasRoad, TheMenuWritesTheSettingsAndCyclesTheCrossPromotionIcon) {
    // Late enough for the menu to be open and early enough that the icon has not changed yet.
    const json menu = playFor("11");
    EXPECT_EQ(menu["activeScene"], "MainMenu");
    EXPECT_EQ(value(menu, "Music"), "MusicOn");
    EXPECT_EQ(value(menu, "SFX"), "SoundOn");
    EXPECT_EQ(value(menu, "Vibration"), 1);
    EXPECT_EQ(value(menu, "SensitivitySlider"), 1.0);
    EXPECT_TRUE(value(menu, "IconNum").is_null()) << "icon 0 shows; the first change saves the index";
    const std::set<std::string> shown = paths(menu);
    EXPECT_TRUE(shown.count("Menu Canvas/Main Menu Panel/Cross Promo"));
    EXPECT_TRUE(shown.count("Menu Canvas/Main Menu Panel/More Games Button")) << "online";
    EXPECT_TRUE(shown.count("Settings"));
    EXPECT_FALSE(shown.count("Menu Canvas/Settings Panel"));

    // The menu opens at about 10 s: one change by 14 s, three (wrapping the three icons) by 19 s.
    EXPECT_EQ(value(playFor("14"), "IconNum"), 1);
    // The index goes 1, 2, 0 over three changes, so 0 here is a saved value and not the null seen
    // at 11 s.
    EXPECT_EQ(value(playFor("19"), "IconNum"), 0);
    EXPECT_EQ(value(playFor("21"), "IconNum"), 1);
}

} // namespace
