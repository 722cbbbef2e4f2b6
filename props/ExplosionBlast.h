#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/Physics.h"

#include <glm/glm.hpp>

namespace eng {
class Collider;
class World;
} // namespace eng

// One explosion's damage and push, shared by every kind that blows up (the thrown grenade, the explosive
// prop, the mine). Every non-trigger collider on `blastMask` within the search radius of `centre`, in the
// order the physics world finds them, that the centre sees (the first thing on a ray from the centre toward
// the collider's position is the collider itself) gets the damage by its layer, then, when a rigid body moves
// it, a push away from the centre:
// - layer 0: the first prop receiver on its object (breakable, tactical hit box unless `hurtHitBoxes` is off,
//   hanging object, explosive, mine);
// - layer 13: the NPC's health and hit location, as an explosion not made by the player;
// - layer 11: the player's body, only with `hurtPlayer` (a mine hurts the player, an explosive never does).
// With `falloff` the damage falls linearly to 0 at `radius`, and a collider that would take less than 1 gets
// neither damage nor push.
struct ExplosionBlast {
    glm::vec3 centre{0.f};
    float radius = 7.f;       // the falloff's and the push's reach
    float searchRadius = 0.f; // colliders looked for within this; 0 or less: `radius`
    float damage = 200.f;     // at the centre
    bool falloff = true;
    float force = 15.f; // push per unit of the body's mass
    float upwardsModifier = 3.f;
    int blastMask = eng::kAllLayers;            // layers searched
    int sightMask = eng::kDefaultRaycastLayers; // layers that block the line of sight
    bool hurtPlayer = false;
    bool hurtHitBoxes = true;           // a mine's blast leaves the tactical enemies' hit boxes alone
    eng::Ref<eng::GameObject> source;   // the exploding object: its own colliders are left out
    eng::Ref<eng::GameObject> attacker; // handed to the NPCs' health as who hurt them; empty: none
    // When set, the line of sight runs the other way: from the collider's position to the centre, and it
    // must end on this collider (a mine's own), so a body right over the centre is seen.
    eng::Ref<eng::Collider> sightTarget;

    // Returns how many colliders were searched (in reach, triggers and the source's own left out).
    int apply(eng::World& world) const;

    // The damage at `distance` from the centre (before the below-1 rule).
    float damageAt(float distance) const;

private:
    float reach() const { return searchRadius > 0.f ? searchRadius : radius; }
    bool isOwn(const eng::Collider& c) const;
    bool inSight(eng::Physics& physics, const eng::Collider& c) const;
    void hurt(eng::GameObject& obj, float amount) const;
    void hurtProp(eng::GameObject& obj, float amount) const;
    void hurtNpc(eng::GameObject& obj, float amount) const;
    void push(const eng::Collider& c) const;
};
