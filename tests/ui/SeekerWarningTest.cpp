// The seeker warning holder: the seeker list ignores missing and repeated seekers, and the panic shout
// avoids repeating its last clip and stays quiet with the sound off.
#include "flow/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/store/KeyValueStore.h"
#include "tests/support/TestWorld.h"
#include "ui/SeekerWarningHUD.h"

#include <gtest/gtest.h>

namespace {

class SeekerWarning : public testing_support::WorldTest {
protected:
    SeekerWarning() {
        eng::GameObject& obj = world.createObject("Warning HUD");
        hud = &obj.addComponent<SeekerWarningHUD>();
        source = &obj.addComponent<eng::AudioSource>();
        source->setPlayOnAwake(false);
        hud->panicShoutSource = source;
        hud->panicShout = {eng::AudioClip("Shout A", 1.f), eng::AudioClip("Shout B", 1.f),
                           eng::AudioClip("Shout C", 1.f)};
    }
    SeekerWarningHUD* hud = nullptr;
    eng::AudioSource* source = nullptr;
};

TEST_F(SeekerWarning, PublishedWhenCreatedAndItsListTakesEachSeekerOnce) {
    EXPECT_EQ(SeekerWarningHUD::Instance.get(), hud);
    eng::GameObject& seeker = world.createObject("Seeker");
    hud->RegisterSeeker(&seeker.transform());
    hud->RegisterSeeker(&seeker.transform());
    hud->RegisterSeeker(nullptr);
    EXPECT_EQ(hud->seekerCount(), 1u);
    hud->UnregisterSeeker(&seeker.transform());
    EXPECT_EQ(hud->seekerCount(), 0u);
}

// Draws land on 0, 0, 0, 1: the second shout draws again past the repeated 0 until it gets 1.
TEST_F(SeekerWarning, APanicShoutDrawsAgainWhileItRepeatsTheLastOne) {
    world.random().script({0.f, 0.f, 0.f, 0.5f});
    hud->PlayPanicShout();
    EXPECT_EQ(hud->_lastPanicIndex, 0);
    EXPECT_EQ(source->clip().name(), "Shout A");
    hud->PlayPanicShout();
    EXPECT_EQ(hud->_lastPanicIndex, 1);
    EXPECT_TRUE(source->isPlaying());

    // Eleven draws in a row on the last one give up and repeat it.
    world.random().script(std::vector<float>(11, 0.5f));
    hud->PlayPanicShout();
    EXPECT_EQ(hud->_lastPanicIndex, 1);
}

TEST_F(SeekerWarning, WithTheSoundOffNoShoutIsPicked) {
    world.store().setString(keys::Music, keys::MusicOff);
    hud->PlayPanicShout();
    EXPECT_EQ(hud->_lastPanicIndex, -1);
    EXPECT_FALSE(source->isPlaying());
}

} // namespace
