/*
 * Checks how the settings panel, the listener switch, the button click sound and the top bar react
 * to saved preferences and to the level's manager. The settings tests write to the store, open the
 * panel or call its methods, and compare the store with what the controls, icons and volumes show.
 * The sound tests build a GameStat and a button as separate objects and count the clips the audio
 * system recorded. In both groups, objects are put together while inactive and switched on
 * afterwards, so that start-up code finds its references and saved values in place.
 */
#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/support/TestWorld.h"
#include "ui/ButtonSound.h"
#include "ui/MainMenuFlow.h"
#include "ui/SetAudioOnPrefValue.h"
#include "ui/SettingsManager.h"
#include "ui/UpperBarHandler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A settings panel with every control, built inactive so a test can change the store first.
class SettingsTest : public testing_support::WorldTest {
protected:
    SettingsTest() : panel(world.createObject("Settings")) {
        panel.setActive(false);
        slider = &world.createObject("Slider", &panel).addComponent<eng::Slider>();
        label = &world.createObject("Value", &panel).addComponent<eng::Text>();
        music = &world.createObject("Music", &panel).addComponent<eng::AudioSource>();
        // Starts at full volume so that the 0.5 expected later can only have been set by the
        // settings.
        music->setVolume(1.0f);
        settings = &panel.addComponent<SettingsManager>();
        settings->sensitivitySlider = slider;
        settings->sensitivityValueText = label;
        settings->musicSource = music;
        settings->musicOnIcon = &world.createObject("Music On", &panel);
        settings->musicOffIcon = &world.createObject("Music Off", &panel);
        settings->vibrationOnIcon = &world.createObject("Vibration On", &panel);
        settings->vibrationOffIcon = &world.createObject("Vibration Off", &panel);
        // Bound by method name, as an event set up in a scene would be. Moving the slider in a
        // test therefore runs SetSensitivity, which updates the label and the store without a
        // direct call.
        slider->onValueChanged.bind(*settings, "SetSensitivity");
    }

    // Store values meant to be read at start-up must be written before this call.
    void open() {
        panel.setActive(true);
        world.frame();
    }
    eng::KeyValueStore& store() { return world.store(); }
    float listener() { return eng::AudioListener::volume(world); }
    // Reads the icon's own flag, not that of its parents, so it also works while the panel is
    // still inactive.
    bool shown(const eng::Ref<eng::GameObject>& icon) const { return icon->activeSelf(); }

    eng::GameObject& panel;
    eng::Slider* slider = nullptr;
    eng::Text* label = nullptr;
    eng::AudioSource* music = nullptr;
    SettingsManager* settings = nullptr;
};

TEST_F(SettingsTest, AFreshStoreStartsAtTheDefaultsAndWritesTheSwitches) {
    open();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(slider->minValue(), 0.2f);
    EXPECT_FLOAT_EQ(slider->maxValue(), 2.5f);
    EXPECT_EQ(label->text, "x 1.00");
    EXPECT_EQ(store().getString(keys::Music), "MusicOn");
    EXPECT_EQ(store().getString(keys::Sfx), "SoundOn");
    // The fallback of -1 tells a missing key apart from a saved 0.
    EXPECT_EQ(store().getInt(keys::Vibration, -1), 1);
    EXPECT_FLOAT_EQ(store().getFloat(keys::SensitivitySlider, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
    EXPECT_FLOAT_EQ(listener(), 1.0f);
    EXPECT_TRUE(shown(settings->musicOnIcon));
    EXPECT_FALSE(shown(settings->musicOffIcon));
    EXPECT_TRUE(shown(settings->vibrationOnIcon));
    EXPECT_FALSE(shown(settings->vibrationOffIcon));
}

TEST_F(SettingsTest, AnyOtherMusicTextCountsAsOffAndAToggleTurnsSoundOn) {
    // The comparison is case-sensitive: "musicon" is not "MusicOn", so it counts as off and is
    // replaced in the store by the proper off text.
    store().setString(keys::Music, "musicon");
    open();
    EXPECT_EQ(store().getString(keys::Music), "MusicOff");
    EXPECT_EQ(store().getString(keys::Sfx), "SoundOff");
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    EXPECT_FLOAT_EQ(listener(), 0.0f);
    EXPECT_TRUE(shown(settings->musicOffIcon));

    settings->ToggleMusic();
    EXPECT_EQ(store().getString(keys::Music), "MusicOn");
    EXPECT_EQ(store().getString(keys::Sfx), "SoundOn");
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
    EXPECT_FLOAT_EQ(listener(), 1.0f);
    // Called by name this time, which has to reach the same toggle and turn the music off again.
    settings->callMethod("ToggleMusic");
    EXPECT_EQ(store().getString(keys::Music), "MusicOff");
}

TEST_F(SettingsTest, VibrationTogglesOnlyFromZeroToOn) {
    struct Case {
        int saved;
        int afterToggle;
    };
    // Only a saved 0 becomes 1. A 2, which is neither switch value, is treated as on and goes to
    // 0.
    for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{2, 0}}) {
        // The panel is never opened here: the toggle reads the store at the time of the call, so
        // each case needs nothing but the saved number.
        store().setInt(keys::Vibration, c.saved);
        settings->ToggleVibration();
        EXPECT_EQ(store().getInt(keys::Vibration, -1), c.afterToggle) << "saved " << c.saved;
        EXPECT_EQ(shown(settings->vibrationOnIcon), c.afterToggle == 1);
        EXPECT_EQ(shown(settings->vibrationOffIcon), c.afterToggle == 0);
    }
}

TEST_F(SettingsTest, TheSliderSavesItsValueWithTwoDecimalsShown) {
    store().setFloat(keys::SensitivitySlider, 9.0f); // out of range: the slider clamps it
    open();
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    EXPECT_EQ(label->text, "x 2.50");
    slider->setValue(2.125f);
    // 2.125 is exact in float, so this is a true tie and shows that the label rounds it up. The
    // store keeps the unrounded 2.125.
    EXPECT_EQ(label->text, "x 2.13");
    EXPECT_FLOAT_EQ(store().getFloat(keys::SensitivitySlider, 0.0f), 2.125f);
    settings->ResetAllSettings();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(label->text, "x 1.00");
    EXPECT_EQ(store().getString(keys::Music), "MusicOn");
}

TEST_F(SettingsTest, WithoutSliderOrLabelNothingIsSavedForTheSensitivity) {
    for (bool dropSlider : {true, false}) {
        // Clears what the pass before wrote, so that the key check at the end speaks for this pass
        // alone.
        store().reset();
        if (dropSlider) {
            settings->sensitivitySlider = nullptr;
        } else {
            // The slider is put back before the label is taken away, so that each pass lacks
            // exactly one of the two.
            settings->sensitivitySlider = slider;
            settings->sensitivityValueText = nullptr;
        }
        settings->InitAll();
        settings->SetSensitivity();
        if (!dropSlider) {
            settings->ResetSensitivity(); // moves the slider, but there is no label to show it
        }
        EXPECT_FALSE(store().hasKey(keys::SensitivitySlider)) << "slider dropped " << dropSlider;
        // A missing control stops only the sensitivity part; InitAll still writes the music
        // switch.
        EXPECT_EQ(store().getString(keys::Music), "MusicOn");
    }
}

TEST_F(SettingsTest, SetAudioOnPrefValueTurnsTheListenerOnOnlyWhenSoundIsOn) {
    for (const char* saved : {"MusicOff", "MusicOn"}) {
        // Silence is the starting point, so a volume of 1 can only come from the component. With
        // "MusicOff" the listener simply stays at 0.
        eng::AudioListener::setVolume(world, 0.0f);
        store().setString(keys::Music, saved);
        auto& obj = world.createObject("Audio On");
        obj.addComponent<SetAudioOnPrefValue>();
        // No frame runs in between: the component acts as soon as it is added to an active object.
        EXPECT_FLOAT_EQ(listener(), std::string(saved) == "MusicOn" ? 1.0f : 0.0f) << saved;
        world.destroy(obj);
    }
}

// Click sounds: the level's manager on one object, a button with ButtonSound on another.
class ButtonSoundTest : public testing_support::WorldTest {
protected:
    // Builds the manager on an inactive object and switches it on last, so that its source and
    // click clip are set before it starts.
    GameStat& levelManager() {
        auto& scripts = world.createObject("Scripts");
        scripts.setActive(false);
        auto& sfx = scripts.addComponent<eng::AudioSource>();
        auto& stat = scripts.addComponent<GameStat>();
        stat.useQuellarySingletonMenu = true;
        stat.SFX = &sfx;
        stat.MenuClick = eng::AudioClip("click", 0.2f);
        scripts.setActive(true);
        return stat;
    }
    // The button is added before ButtonSound, which needs one on its own object and looks for it
    // when it starts.
    eng::Button& soundButton() {
        auto& obj = world.createObject("Button");
        obj.setActive(false);
        auto& b = obj.addComponent<eng::Button>();
        obj.addComponent<ButtonSound>();
        obj.setActive(true);
        return b;
    }
    // Counts recorded plays by clip name. The record builds up over the whole test, so two presses
    // give 2. The audio system must already exist, since the pointer is used without a check.
    std::size_t clicks() const {
        std::size_t n = 0;
        for (const auto& p : world.findSystem<eng::AudioSystem>()->plays()) {
            n += p.clip == "click" ? 1 : 0;
        }
        return n;
    }
};

TEST_F(ButtonSoundTest, AButtonShownAgainClicksOncePerPress) {
    levelManager();
    eng::Button& b = soundButton();
    // Hiding and showing the button must not attach the click handler a second time, or one press
    // would count as two.
    b.gameObject().setActive(false);
    b.gameObject().setActive(true);
    b.click();
    EXPECT_EQ(clicks(), 1u);
    b.click();
    EXPECT_EQ(clicks(), 2u);
}

TEST_F(ButtonSoundTest, AManagerOfAnUnloadedSceneIsNotAlive) {
    world.registerScene("Level", [this](eng::World&) { levelManager(); });
    world.registerScene("Other", [this](eng::World&) { soundButton(); });
    world.loadSceneNow("Level");
    // Loading the second scene removes the first with its manager, so the shared instance must
    // test as false although it was set before.
    world.loadSceneNow("Other");
    EXPECT_FALSE(GameStat::instance);
    // The button was made inside the scene's builder, so it has to be looked up in the world.
    auto* b = world.findObjectOfType<eng::Button>();
    ASSERT_NE(b, nullptr);
    b->click();
    const auto* audio = world.findSystem<eng::AudioSystem>();
    // With no manager alive there may be no audio system at all, so a missing one also counts as
    // silence.
    EXPECT_TRUE(!audio || audio->plays().empty()) << "nothing played";
}

TEST_F(ButtonSoundTest, WithoutAButtonItLogsAndDoesNothing) {
    world.createObject("Plain").addComponent<ButtonSound>();
    // The message appears on adding the component; no frame is needed.
    EXPECT_TRUE(log.containsPart("ButtonSound on 'Plain' needs a button"));
}

TEST_F(ButtonSoundTest, EveryTopBarButtonLeadsToTheMenuLoadingScreen) {
    GameStat& stat = levelManager();
    auto& bar = world.createObject("Upper Bar").addComponent<UpperBarHandler>();
    bar.StatScr = &stat;
    for (const char* method :
         {"RankingClick", "Home", "SettingsClick", "ShopClick", "WeaponClick", "TalentClick"}) {
        // Each pass gets a new hidden loading screen and a stopped clock, so a method cannot pass
        // on what the one before it did.
        auto& loading = world.createObject(std::string("Menu Loading ") + method);
        loading.setActive(false);
        stat.FakeLoadingHome = &loading;
        world.time().setTimeScale(0.0f);
        // A true result means the name was found, so a renamed or unregistered method fails here.
        EXPECT_TRUE(bar.callMethod(method));
        EXPECT_TRUE(loading.activeSelf()) << method;
        EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f) << method;
    }
}

} // namespace
