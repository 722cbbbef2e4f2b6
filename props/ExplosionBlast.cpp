/*
 * Finds the colliders around the centre and passes each through the ownership, damage and sight
 * checks before it is hurt and pushed. The layer then decides who receives the damage: a prop, an
 * NPC's components or the player. Applying a blast changes none of its own settings.
 */
#include "props/ExplosionBlast.h"

#include "flow/LayersAndTags.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "player/FPSPlayer.h"
#include "player/WeaponBehavior.h"
#include "shooter/CharacterDamage.h"
#include "shooter/LocationDamage.h"

#include <algorithm>
#include <array>

namespace {

constexpr float kMinimumDamage = 1.f;

// Which prop on a default-layer object takes the blast: the first of these it carries.
constexpr std::array kPropKinds = {WeaponHitReceiver::Kind::Breakable, WeaponHitReceiver::Kind::HitBox,
                                   WeaponHitReceiver::Kind::AppleFall, WeaponHitReceiver::Kind::Explosive,
                                   WeaponHitReceiver::Kind::Mine};

} // namespace

float ExplosionBlast::damageAt(float distance) const {
    if (!falloff) {
        return damage;
    }
    // With 200 damage and a radius of 7, a distance of 3.5 gives 100. The clamp matters when
    // searchRadius exceeds radius: colliders found beyond the radius get 0, not a negative amount.
    // A radius of 0 or less gives 0 without dividing.
    const float share = radius > 0.f ? std::clamp(1.f - distance / radius, 0.f, 1.f) : 0.f;
    return damage * share;
}

int ExplosionBlast::apply(eng::World& world) const {
    eng::Physics& physics = world.system<eng::Physics>();
    int searched = 0;
    for (eng::Collider* c : physics.overlapSphere(centre, reach(), blastMask, eng::QueryTriggers::Ignore)) {
        if (isOwn(*c)) {
            continue;
        }
        // Counted before the damage and sight checks, so the result includes colliders that end up
        // unharmed.
        ++searched;
        // Measured to the object's position, not to the nearest point of its shape, so a large
        // collider can overlap the sphere and still count as far away.
        const float amount = damageAt(glm::distance(centre, c->transform().position()));
        if (falloff && amount < kMinimumDamage) {
            continue;
        }
        if (!inSight(physics, *c)) {
            continue;
        }
        hurt(c->gameObject(), amount);
        push(*c);
    }
    return searched;
}

bool ExplosionBlast::isOwn(const eng::Collider& c) const {
    return source && c.transform().isChildOf(source->transform());
}

// A ray from the centre toward the collider's position must meet the collider first. Triggers are no walls.
bool ExplosionBlast::inSight(eng::Physics& physics, const eng::Collider& c) const {
    eng::RaycastHit hit;
    if (sightTarget) {
        // The line has to end on the target collider, so sightMask must include that collider's
        // layer.
        return physics.linecast(c.transform().position(), centre, hit, sightMask,
                                eng::QueryTriggers::Ignore) &&
               hit.collider.get() == sightTarget.get();
    }
    const glm::vec3 toward = c.transform().position() - centre;
    // A collider can touch the search sphere while its position lies outside it, so the ray runs
    // to twice the reach.
    if (!physics.raycast(centre, toward, 2.f * reach(), hit, sightMask, eng::QueryTriggers::Ignore)) {
        return false;
    }
    return hit.collider.get() == &c;
}

void ExplosionBlast::hurt(eng::GameObject& obj, float amount) const {
    switch (obj.layer()) {
    case layers::Default:
        hurtProp(obj, amount);
        return;
    case layers::NpcBody:
        hurtNpc(obj, amount);
        return;
    case layers::Player:
        if (hurtPlayer) {
            if (FPSPlayer* player = obj.getComponentInParent<FPSPlayer>()) {
                player->ApplyDamage(amount, nullptr, false);
            }
        }
        return;
    default:
        return;
    }
}

void ExplosionBlast::hurtProp(eng::GameObject& obj, float amount) const {
    WeaponHit hit;
    hit.damage = amount;
    hit.attackerPos = centre;
    hit.attacker = attacker ? &attacker->transform() : nullptr;
    hit.isPlayer = false;
    hit.isExplosion = true;
    // The order of kPropKinds decides when an object carries several receivers: the first one
    // found takes the hit and the rest get nothing. Leaving out hit boxes only moves the search on
    // to the next kind.
    for (WeaponHitReceiver::Kind kind : kPropKinds) {
        if (kind == WeaponHitReceiver::Kind::HitBox && !hurtHitBoxes) {
            continue;
        }
        if (WeaponHitReceiver* prop = WeaponHitReceiver::findOn(obj, kind)) {
            prop->takeWeaponHit(hit);
            return;
        }
    }
}

void ExplosionBlast::hurtNpc(eng::GameObject& obj, float amount) const {
    eng::Transform* by = attacker ? &attacker->transform() : nullptr;
    if (CharacterDamage* body = obj.getComponent<CharacterDamage>()) {
        body->ApplyDamage(amount, glm::vec3(0.f), centre, by, false, true, nullptr, 0.f);
    }
    // Not an alternative to the health above: an object carrying both components has both called
    // with the full amount.
    if (LocationDamage* part = obj.getComponent<LocationDamage>()) {
        part->ApplyDamage(amount, glm::vec3(0.f), centre, by, false, true);
    }
}

void ExplosionBlast::push(const eng::Collider& c) const {
    if (eng::Rigidbody* body = c.attachedRigidbody()) {
        // Scaling by mass cancels the body's mass out of the impulse, so light and heavy bodies
        // gain the same speed at the same distance. The push fades over radius, even when
        // searchRadius is larger.
        body->addExplosionForce(force * body->mass, centre, radius, upwardsModifier, eng::ForceMode::Impulse);
    }
}
