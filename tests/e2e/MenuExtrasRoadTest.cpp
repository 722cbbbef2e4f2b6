// The default road's first seconds: the consent screen over the splash, then the menu's settings and the
// cross-promotion icon, read from the state file.
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class MenuExtrasRoad : public e2e::RunnerScratch {
protected:
    // The default road from a fresh store for `seconds`.
    json playFor(const char* seconds) {
        fs::remove(store);
        return playRoad({.scene = "",
                         .road = "default.txt",
                         .seconds = seconds,
                         .services = "scenes/services/default.json"},
                        0);
    }
    static json value(const json& s, const char* key) {
        return s["store"].contains(key) ? s["store"][key]["value"] : json();
    }
};

TEST_F(MenuExtrasRoad, TheConsentScreenOpensFirstAndItsOkSavesTheConsent) {
    const json first = playFor("2");
    EXPECT_EQ(first["activeScene"], "Splash");
    EXPECT_EQ(first["timeScale"], 1.0);
    EXPECT_TRUE(e2e::shown(first, "Consent Canvas/User Splash"));
    EXPECT_FALSE(e2e::shown(first, "Consent Canvas/Consent Panel"));
    EXPECT_TRUE(value(first, "ConsentAd").is_null());

    const json asked = playFor("4");
    EXPECT_FALSE(e2e::shown(asked, "Consent Canvas/User Splash"));
    EXPECT_TRUE(e2e::shown(asked, "Consent Canvas/Consent Panel"));

    const json accepted = playFor("6");
    EXPECT_EQ(value(accepted, "ConsentAd"), 1);
    EXPECT_TRUE(e2e::shown(accepted, "Consent Canvas/User Splash"));
    EXPECT_FALSE(e2e::shown(accepted, "Consent Canvas/Consent Panel"));
}

TEST_F(MenuExtrasRoad, TheMenuWritesTheSettingsAndCyclesTheCrossPromotionIcon) {
    const json menu = playFor("11");
    EXPECT_EQ(menu["activeScene"], "MainMenu");
    EXPECT_EQ(value(menu, "Music"), "MusicOn");
    EXPECT_EQ(value(menu, "SFX"), "SoundOn");
    EXPECT_EQ(value(menu, "Vibration"), 1);
    EXPECT_EQ(value(menu, "SensitivitySlider"), 1.0);
    EXPECT_TRUE(value(menu, "IconNum").is_null()) << "icon 0 shows; the first change saves the index";
    EXPECT_TRUE(e2e::shown(menu, "Menu Canvas/Main Menu Panel/Cross Promo"));
    EXPECT_TRUE(e2e::shown(menu, "Menu Canvas/Main Menu Panel/More Games Button")) << "online";
    EXPECT_TRUE(e2e::shown(menu, "Settings"));
    EXPECT_FALSE(e2e::shown(menu, "Menu Canvas/Settings Panel"));

    // The menu opens at about 10 s: one change by 14 s, three (wrapping the three icons) by 19 s.
    EXPECT_EQ(value(playFor("14"), "IconNum"), 1);
    EXPECT_EQ(value(playFor("19"), "IconNum"), 0);
    EXPECT_EQ(value(playFor("21"), "IconNum"), 1);
}

} // namespace
