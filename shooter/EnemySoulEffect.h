#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/time/Ease.h"

#include <glm/glm.hpp>

#include <vector>

namespace eng {
class AudioSource;
class SkinnedMeshRenderer;
} // namespace eng

// The soul of a dead shooter enemy: each time its object is enabled a ghost body shows, rises `floatHeight`
// and fades out over `fadeDuration` with the level's soul sound, and the object switches itself off once the
// effect is over. The scene enables it at the death (as the enemy's dead object).
class EnemySoulEffect : public eng::Component {
    ENG_CLASS(EnemySoulEffect, eng::Component)
public:
    // Seconds after the start at which the object switches off, unless the fade runs longer.
    static constexpr float kLifetime = 2.f;

    eng::Ref<eng::SkinnedMeshRenderer> skinnedRenderer; // the ghost body, hidden until the death
    float floatHeight = 2.f;
    float fadeDuration = 2.f;
    float delayBeforeFade = 0.5f; // the interval at the head of the sequence; the fade joins it
    eng::Ease fadeEase = eng::Ease::Linear;
    bool detachOnDeath = true;
    std::vector<eng::MaterialPtr> ghostMaterials;
    glm::vec3 ghostStartPosition{0.f};

    void OnDeath();
    void OnDieEditor() { OnDeath(); }
    void MakeObjectDisable();

    void awake() override;
    void onEnable() override;
    void writeState(eng::StateWriter& out) const override;

    static void bindMethods(eng::MethodTable<EnemySoulEffect>& t);

private:
    bool onLivingEnemy() const;
    void showGhost();
    void startRise();
    void playSound();
    float effectTime() const;

    eng::Ref<eng::AudioSource> voice_; // added at the first start, reused after
    int played_ = 0;
};
