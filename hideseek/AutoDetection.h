#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace eng {
class AudioSource;
}

class FillImageManager;

// On the player of a hide-mode level: coins, doors, the task zone (held until the fill meter is full, which
// completes the task, shows the key and the winning door) and the winning door, which wins the level.
class AutoDetection : public eng::Component {
    ENG_CLASS(AutoDetection, eng::Component)

    static constexpr int kCoinsPerPickup = 2;
    static constexpr float kCoinEffectRestart = 0.05f; // real time the coin effects stay off

    eng::Ref<eng::AudioSource> taskAudioSource;
    eng::AudioClip taskStartClip;
    eng::AudioClip taskCompleteClip;
    eng::Ref<eng::GameObject> particleEffect;
    eng::Ref<eng::GameObject> coinParticleEffect;
    bool isntered = false; // the player has stood in a task zone; the winning door answers only then
    eng::Ref<FillImageManager> fillImageManager;

    void onEnable() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    // The task is done: key, closed door, winning door, task marks, weapon camera off.
    void TurnOnPlayerDoor();

    static void bindMethods(eng::MethodTable<AutoDetection>& t);

private:
    void pickCoin(eng::GameObject& coin);
    void openDoor(eng::Collider& door);
    void enterTask();
    void completeTask();
    void win(eng::GameObject& winDoor);
    void playCue(const eng::AudioClip& clip);
};
