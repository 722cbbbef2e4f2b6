/*
 * Builds the settings panel and connects it to a SettingsManager. The manager and the music source
 * live at the root of the scene, while the slider, value text and toggle buttons sit on a hidden
 * panel and call the manager by method name. The manager in turn gets pointers to the widgets and
 * icons it has to update. Opening and closing the panel bypasses the manager and just switches the
 * panel's active state.
 */
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Slider.h"
#include "scenes/MenuParts.h"
#include "scenes/SceneKit.h"
#include "ui/ButtonSound.h"
#include "ui/SettingsManager.h"

#include <string>

namespace scenes {

namespace {

eng::Button& settingsButton(eng::World& w, eng::GameObject& parent, const std::string& name,
                            SettingsManager& settings, const std::string& method) {
    // As with the flow's buttons, the name also picks the icon's sprite, and the method is a
    // string resolved outside the compiler's checks.
    eng::Button& b = button(w, parent, name);
    image(w, b.gameObject(), "Icon", name);
    b.gameObject().addComponent<ButtonSound>();
    b.onClick.bind(settings, method);
    return b;
}

void showsOnClick(eng::Button& b, eng::GameObject& panel, bool show) {
    // The Ref is tested at click time because the button may outlive the panel.
    b.onClick.addListener([target = eng::Ref<eng::GameObject>(&panel), show] {
        if (target) {
            target->setActive(show);
        }
    });
}

} // namespace

void buildSettingsPanel(eng::World& w, eng::GameObject& ui, eng::GameObject& mainPanel) {
    // Kept off the hidden panel on purpose: a component placed there would be inactive until the
    // player opened the settings.
    SettingsManager& settings = place(w, nullptr, "Settings").addComponent<SettingsManager>();
    auto& music = place(w, nullptr, "Menu Music").addComponent<eng::AudioSource>();
    music.setClip(eng::AudioClip("Menu Theme", 90.f));
    music.setLoop(true);
    music.setVolume(0.5f);
    settings.musicSource = &music;

    eng::GameObject& panel = placeHidden(w, &ui, "Settings Panel");
    eng::Slider& slider = w.createObject("Sensitivity Slider", &panel).addComponent<eng::Slider>();
    slider.onValueChanged.bind(settings, "SetSensitivity");
    settings.sensitivitySlider = &slider;
    // The text matches a sensitivity of one until something writes another value to it.
    settings.sensitivityValueText = &label(w, panel, "Sensitivity Value", "x 1.00");
    settingsButton(w, panel, "Reset Sensitivity Button", settings, "ResetSensitivity");

    eng::Button& sound = settingsButton(w, panel, "Sound Button", settings, "ToggleMusic");
    // Both state icons are children of the same button, and neither is hidden here. The manager
    // holds the two objects so that it can show one and hide the other; the vibration button below
    // works the same way.
    settings.musicOnIcon = &image(w, sound.gameObject(), "Sound On", "SoundOn").gameObject();
    settings.musicOffIcon = &image(w, sound.gameObject(), "Sound Off", "SoundOff").gameObject();
    eng::Button& vibration = settingsButton(w, panel, "Vibration Button", settings, "ToggleVibration");
    settings.vibrationOnIcon = &image(w, vibration.gameObject(), "Vibration On", "VibrationOn").gameObject();
    settings.vibrationOffIcon =
        &image(w, vibration.gameObject(), "Vibration Off", "VibrationOff").gameObject();
    settingsButton(w, panel, "Reset Button", settings, "ResetAllSettings");

    eng::Button& close = button(w, panel, "Close Button");
    close.gameObject().addComponent<ButtonSound>();
    showsOnClick(close, panel, false);
    // The opening button is on the main panel and disappears with it, but the settings panel
    // belongs to the canvas and is not hidden along with the main panel.
    eng::Button& open = button(w, mainPanel, "Settings Button");
    image(w, open.gameObject(), "Icon", "Settings Button");
    open.gameObject().addComponent<ButtonSound>();
    showsOnClick(open, panel, true);
}

} // namespace scenes
