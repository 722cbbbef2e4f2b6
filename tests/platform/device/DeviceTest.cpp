/*
 * Checks link filtering, quitting and the settings of the device and screen systems. Refused
 * values raise no exception: the old setting stays and the log gets an entry, so the tests compare
 * both the value and the number of warnings or errors. The quit test also goes through a real
 * store file on disk.
 */
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <filesystem>
#include <gmock/gmock.h>
#include <string>

using testing::ElementsAre;

namespace {

class DeviceTest : public testing_support::WorldTest {
protected:
    // Owned by the world. The base fixture is built before this member, so the world already
    // exists when it is asked for the system.
    eng::Device& device = world.system<eng::Device>();
};

TEST_F(DeviceTest, OnlyWebAndStoreLinksOpenAndEveryRequestIsRecorded) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The four that open come first, and the check of openedUrls relies on that order. Upper case
    // is accepted. The other seven fail on a scheme that is not allowed, a missing scheme, a
    // missing "//", nothing after it, or an empty text.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.quellary.game", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"market://details?id=com.quellary.game", true},
        {"mailto:someone@example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.com", false},
        {"http:example.com", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(device.openURL(c.url), c.opens) << c.url;
    }
    ASSERT_EQ(device.urlRequests().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(device.urlRequests()[i].url, cases[i].url);
        EXPECT_EQ(device.urlRequests()[i].opened, cases[i].opens) << cases[i].url;
    }
    EXPECT_THAT(device.openedUrls(), ElementsAre(cases[0].url, cases[1].url, cases[2].url, cases[3].url));
    EXPECT_TRUE(log.containsPart("refused to open 'mailto:someone@example.com'"));
    // One warning for each refusal: 11 cases less 4 opened.
    EXPECT_EQ(log.countLevel(eng::LogLevel::Warning), 7u);
}

TEST_F(DeviceTest, QuitAsksTheWorldToStopAndSavesTheStore) {
    // mkdtemp writes its unique ending over the six X characters in place, so it needs a buffer
    // that can be changed.
    std::string dir = (std::filesystem::temp_directory_path() / "quellary-device-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::filesystem::path file = std::filesystem::path(dir) / "store.db";
    ASSERT_TRUE(world.store().open(file));
    world.store().setInt("Level", 7);

    device.quit();
    EXPECT_TRUE(world.quitRequested());
    // A second store on the same file can only know the 7 if quit() wrote it to disk.
    eng::KeyValueStore reread;
    ASSERT_TRUE(reread.open(file));
    EXPECT_EQ(reread.getInt("Level"), 7);
    // The frame loop stops once quit was asked.
    const double before = world.time().unscaledTime();
    world.step(1.0);
    EXPECT_EQ(world.time().unscaledTime(), before);
    std::filesystem::remove_all(dir);
}

TEST_F(DeviceTest, DefaultsAndSettings) {
    EXPECT_EQ(device.systemMemoryMB(), 4096);
    EXPECT_TRUE(device.online());
    device.setReachability(eng::Reachability::ViaCarrierData);
    EXPECT_TRUE(device.online());
    device.setReachability(eng::Reachability::NotReachable);
    EXPECT_FALSE(device.online());

    EXPECT_EQ(device.sleepTimeout(), eng::Device::kSystemSleepSetting);
    device.setSleepTimeout(eng::Device::kNeverSleep);
    EXPECT_EQ(device.sleepTimeout(), -1);
    // Refused, so the -1 from kNeverSleep stays.
    device.setSleepTimeout(-7);
    EXPECT_EQ(device.sleepTimeout(), -1);
    device.setSystemMemoryMB(-1);
    EXPECT_EQ(device.systemMemoryMB(), 4096);
    // One error for the timeout of -7 and one for the memory size of -1. Counted before the screen
    // is given a bad size.
    EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 2u);

    auto& screen = world.system<eng::Screen>();
    // One bad side refuses the whole size, so the height stays at 1080 although 720 alone would be
    // valid.
    screen.setSize(0, 720);
    EXPECT_EQ(screen.height(), 1080);
    screen.setSize(1280, 720);
    EXPECT_EQ(screen.width(), 1280);
    EXPECT_EQ(screen.height(), 720);
}

} // namespace
