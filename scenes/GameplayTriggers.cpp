// The player's trigger reactions in a hide-mode level: coins, doors, the task zone and the winning door,
// with the task cues and the coin effects.
#include "hideseek/AutoDetection.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "player/FPSPlayer.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"
#include "ui/FillImageManager.h"

namespace scenes {

namespace {

eng::GameObject& coinEffect(eng::World& w, eng::GameObject& player, const std::string& name) {
    eng::GameObject& obj = place(w, &player, name, {0.f, 0.5f, 0.5f});
    obj.addComponent<eng::ParticleSystem>();
    return obj;
}

} // namespace

void buildPlayerTriggers(eng::World& w, const PlayerRig& rig, FillImageManager& meter) {
    eng::GameObject& player = *rig.player;
    auto& triggers = player.addComponent<AutoDetection>();
    triggers.taskAudioSource = &quietSource(w, player, "Task Audio");
    triggers.taskStartClip = eng::AudioClip("Task Start", 0.5f);
    triggers.taskCompleteClip = eng::AudioClip("Task Complete", 1.f);
    triggers.particleEffect = &coinEffect(w, player, "Coin Sparkle");
    triggers.coinParticleEffect = &coinEffect(w, player, "Coin Burst");
    triggers.fillImageManager = &meter;
}

} // namespace scenes
