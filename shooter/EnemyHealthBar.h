#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace eng {
class Image;
}

class CharacterDamage;

// An enemy's hit points as a fill bar: the share of the hit points it started with, green down to
// `colorChangeThreshold` and shading to red below it; the bar's holder hides once the fill reaches 0.
class EnemyHealthBar : public eng::Component {
    ENG_CLASS(EnemyHealthBar, eng::Component)
public:
    eng::Ref<CharacterDamage> characterDamage;
    eng::Ref<eng::Image> healthFill; // its parent object is the bar
    glm::vec4 fullHealthColor{0.f, 1.f, 0.f, 1.f};
    glm::vec4 lowHealthColor{1.f, 0.f, 0.f, 1.f};
    float colorChangeThreshold = 0.3f;
    float maxHitPoints = 0.f; // taken at start
    bool hasInitialized = false;

    void InitializeHealthBar();
    void UpdateHealthBar();
    void OnDamageTaken(float currentHitPoints);

    void start() override;
    void update() override;
    void writeState(eng::StateWriter& out) const override;

    static void bindMethods(eng::MethodTable<EnemyHealthBar>& t);

private:
    void showHitPoints(float hitPoints);
    float shareOf(float hitPoints);
    float colourShare(float share) const;

    bool warnedNoMaximum_ = false;
};
