#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace eng {
class AudioSource;
class Slider;
class Text;
} // namespace eng

// The settings panel: one sound switch (music and sound keys together), one vibration switch and the look
// sensitivity. Applies the saved values when it starts and saves every change.
class SettingsManager : public eng::Component {
    ENG_CLASS(SettingsManager, eng::Component)

    eng::Ref<eng::Slider> sensitivitySlider;
    eng::Ref<eng::Text> sensitivityValueText;
    float sensitivityMin = 0.2f;
    float sensitivityMax = 2.5f;
    float sensitivityDefault = 1.0f;
    eng::Ref<eng::GameObject> musicOnIcon;
    eng::Ref<eng::GameObject> musicOffIcon;
    eng::Ref<eng::GameObject> vibrationOnIcon;
    eng::Ref<eng::GameObject> vibrationOffIcon;
    eng::Ref<eng::AudioSource> musicSource;

    void start() override;

    void InitAll();
    void SetSensitivity();
    void ResetSensitivity();
    void ToggleMusic();
    void ToggleVibration();
    void ResetAllSettings();

    static void bindMethods(eng::MethodTable<SettingsManager>& t);

private:
    void initSensitivity();
    void initSwitches();
    void applySound(bool on);
    void applyVibration(bool on);
    bool hasSensitivityControls() const { return sensitivitySlider && sensitivityValueText; }
};
