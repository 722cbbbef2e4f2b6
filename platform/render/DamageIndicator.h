#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace eng {

class GameObject;

// The HUD's damage-direction indicator, carried by an attacker: each hit it is told about records where the
// damage came from as seen by the object that was hit. Keeps the most recent hits.
class DamageIndicator : public Component {
    ENG_CLASS(DamageIndicator, Component)

public:
    static constexpr std::size_t kKept = 64;

    struct Hit {
        Ref<GameObject> target;
        std::string targetName;
        glm::vec3 attackerPosition{0.f};
        glm::vec3 direction{0.f}; // unit, from the target towards the attacker (zero when they coincide)
        float angle = 0.f;        // degrees about +Y from the target's forward, positive to its right
        double time = 0.0;
    };

    // Records a hit on `target` from this object's position.
    void indicate(GameObject& target);

    const std::vector<Hit>& hits() const { return hits_; }
    const Hit* lastHit() const { return hits_.empty() ? nullptr : &hits_.back(); }
    void clear() { hits_.clear(); }

private:
    std::vector<Hit> hits_; // oldest first; once full, the oldest entry is written over in turn
};

} // namespace eng
