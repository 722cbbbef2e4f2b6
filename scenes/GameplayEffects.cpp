// What a hit shows and leaves: the surfaces' particles and sounds, the tracers, the explosion, and the pooled
// sound emitters, bullet holes, scratches, shells and arrows.
#include "scenes/GameplayEffects.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "player/ArrowObject.h"
#include "player/FadeOutDecals.h"
#include "player/OruObjectPool.h"
#include "player/PlayerWeapons.h"
#include "player/ShellEjection.h"
#include "player/TempAudioTimer.h"
#include "player/WeaponEffects.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"

#include <string>
#include <vector>

namespace scenes {

namespace {

constexpr int kSoundEmitters = 16;
constexpr int kHolesPerSurface = 12;
constexpr int kScratchesPerSurface = 6;
constexpr int kShells = 12;
constexpr int kArrows = 6;
constexpr int kMarkSeconds = 10;
constexpr std::size_t kCrossbow = 9;
// Launch impulse of a crossbow left without one: 30 m/s for the 0.1 kg bolt, slow enough for its 1 m
// look-ahead to meet what lies in its way at 30 frames a second.
constexpr float kArrowForce = 3.f;
// Throws a 20 g casing at about 2 m/s: it comes to rest within three metres of the player.
constexpr float kShellForce = 0.04f;

// ---------------------------------------------------------------- particles and clips

eng::ParticleSystem& burst(eng::World& w, eng::GameObject& parent, const std::string& name, float count,
                           float speed) {
    auto& ps = place(w, &parent, name).addComponent<eng::ParticleSystem>();
    ps.main.playOnAwake = false;
    ps.main.loop = false;
    // Lifetime and speed together set the reach: chips at 4 m/s get about 2.4 m, an NPC tracer at
    // 120 m/s about 72 m and a player tracer at 150 m/s about 90 m.
    ps.main.startLifetime = 0.6f;
    ps.main.startSpeed = speed;
    ps.emission.rateOverTime = count; // what one impact emits
    return ps;
}

// An impact object: sparks or chips thrown off the surface and a puff of dust, hidden until the first hit.
eng::GameObject& impactObject(eng::World& w, const std::string& surface) {
    // The parent carries no particle system itself; the chips and the dust are separate children,
    // each with its own count and speed.
    eng::GameObject& obj = placeHidden(w, nullptr, surface + " Impact");
    burst(w, obj, "Chips", 8.f, 4.f);
    burst(w, obj, "Dust", 3.f, 1.f);
    return obj;
}

// Numbering starts at 1, so a count of 3 for "Impact Dirt" gives "Impact Dirt 1" to "Impact Dirt
// 3". A count of 0 gives an empty list.
std::vector<eng::AudioClip> clips(const std::string& name, int count) {
    std::vector<eng::AudioClip> out;
    for (int i = 1; i <= count; ++i) {
        out.emplace_back(name + " " + std::to_string(i), 0.5f);
    }
    return out;
}

void buildParticles(eng::World& w, WeaponEffects& fx) {
    fx.dirtImpact = &impactObject(w, "Dirt");
    fx.metalImpact = &impactObject(w, "Metal");
    fx.woodImpact = &impactObject(w, "Wood");
    fx.waterImpact = &impactObject(w, "Water");
    fx.glassImpact = &impactObject(w, "Glass");
    fx.fleshImpact = &impactObject(w, "Flesh");
    fx.stoneImpact = &impactObject(w, "Stone");
    // Unlike the impact objects, the blood has a particle system on the parent as well as on its
    // child. The parent's keeps its default settings apart from play on awake.
    eng::GameObject& blood = placeHidden(w, nullptr, "Blood");
    blood.addComponent<eng::ParticleSystem>().main.playOnAwake = false;
    burst(w, blood, "Spray", 6.f, 2.f);
    fx.damageParticle = &blood;
    // The explosion and the tracers stay active instead of hidden. They still show nothing at
    // first, because burst() turns play on awake off for each of their systems.
    eng::GameObject& explosion = place(w, nullptr, "Explosion");
    burst(w, explosion, "Fire", 20.f, 6.f);
    burst(w, explosion, "Smoke", 10.f, 2.f);
    fx.explosion = &explosion;
    // Only a common parent: the effects component is given the three child systems, not this
    // object.
    eng::GameObject& tracers = place(w, nullptr, "Tracers");
    fx.npcTracerParticles = &burst(w, tracers, "NPC Tracers", 1.f, 120.f);
    fx.playerTracerParticles = &burst(w, tracers, "Player Tracers", 1.f, 150.f);
    fx.bubbleParticles = &burst(w, tracers, "Bubbles", 4.f, 1.f);
}

// The dirt clips serve as the default set. Knife clips cover five surfaces, with none for water or
// glass.
void buildSounds(WeaponEffects& fx) {
    fx.defaultImpactSounds = clips("Impact Dirt", 3);
    fx.metalImpactSounds = clips("Impact Metal", 3);
    fx.woodImpactSounds = clips("Impact Wood", 3);
    fx.waterImpactSounds = clips("Impact Water", 2);
    fx.glassImpactSounds = clips("Impact Glass", 2);
    fx.fleshImpactSounds = clips("Impact Flesh", 3);
    fx.stoneImpactSounds = clips("Impact Stone", 3);
    fx.defaultImpactSoundsMelee = clips("Knife Dirt", 2);
    fx.metalImpactSoundsMelee = clips("Knife Metal", 2);
    fx.woodImpactSoundsMelee = clips("Knife Wood", 2);
    fx.fleshImpactSoundsMelee = clips("Knife Flesh", 2);
    fx.stoneImpactSoundsMelee = clips("Knife Stone", 2);
}

// ---------------------------------------------------------------- pool templates

eng::Template soundEmitter() {
    // Nothing is created here. The returned function builds one emitter each time it is called, in
    // the world it is given.
    return [](eng::World& w) -> eng::GameObject& {
        eng::GameObject& obj = w.createObject("Impact Sound");
        auto& source = obj.addComponent<eng::AudioSource>();
        source.setPlayOnAwake(false);
        obj.addComponent<TempAudioTimer>();
        return obj;
    };
}

// A mark object: the pooled holder with the mark itself as its first child, a flat quad along the surface.
// The quad has its size at scale 1, so a hole's random size change is a share of it.
eng::Template markTemplate(const std::string& name, glm::vec3 size) {
    // Name and size are captured by value, because the function outlives this call and the
    // caller's arguments.
    return [name, size](eng::World& w) -> eng::GameObject& {
        eng::GameObject& holder = w.createObject(name);
        eng::GameObject& mark = w.createObject("Mark", &holder);
        auto& r = mark.addComponent<eng::MeshRenderer>();
        r.localBounds.size = size;
        // Created inside the template, so this runs once per copy and not once per surface.
        r.setSharedMaterial(eng::Material::create(name, "Decal"));
        r.sharedMaterial()->setColor({1.f, 1.f, 1.f, 1.f});
        // The fade sits on the child mark, not on the pooled holder.
        mark.addComponent<FadeOutDecals>().markDuration = kMarkSeconds;
        return holder;
    };
}

std::vector<int> markEntry(OruObjectPool& pool, const std::string& name, glm::vec3 size, int count) {
    // The braces make a list holding the one index. An index of 3 gives {3}, not a vector of three
    // zeros.
    return {addPoolEntry(pool, markTemplate(name, size), count)};
}

// The order of these calls fixes the pool indices. With the sound emitters at 0, the holes take 1
// to 5 (dirt, metal, wood, glass, stone) and the scratches 6 to 8. The effects use the stored
// indices, so a new surface needs its field set here as well as its entry.
void buildMarks(OruObjectPool& pool, WeaponEffects& fx) {
    constexpr glm::vec3 kHole{0.08f, 0.002f, 0.08f};
    constexpr glm::vec3 kScratch{0.04f, 0.002f, 0.3f};
    fx.dirtMarksID = markEntry(pool, "Bullet Hole Dirt", kHole, kHolesPerSurface);
    fx.metalMarksID = markEntry(pool, "Bullet Hole Metal", kHole, kHolesPerSurface);
    fx.woodMarksID = markEntry(pool, "Bullet Hole Wood", kHole, kHolesPerSurface);
    fx.glassMarksID = markEntry(pool, "Bullet Hole Glass", kHole, kHolesPerSurface);
    fx.stoneMarksID = markEntry(pool, "Bullet Hole Stone", kHole, kHolesPerSurface);
    fx.dirtMarksMeleeID = markEntry(pool, "Scratch Dirt", kScratch, kScratchesPerSurface);
    fx.metalMarksMeleeID = markEntry(pool, "Scratch Metal", kScratch, kScratchesPerSurface);
    fx.woodMarksMeleeID = markEntry(pool, "Scratch Wood", kScratch, kScratchesPerSurface);
}

eng::Template shellTemplate() {
    return [](eng::World& w) -> eng::GameObject& {
        eng::GameObject& obj = w.createObject("Shell");
        obj.setLayer(eng::kIgnoreRaycastLayer); // shots pass the casings
        auto& body = obj.addComponent<eng::Rigidbody>();
        body.mass = 0.02f;
        body.angularDrag = 2.f; // a casing rolls a little on the floor, not across the level
        obj.addComponent<eng::BoxCollider>().size = {0.01f, 0.01f, 0.03f};
        auto& shell = obj.addComponent<ShellEjection>();
        shell.shellSounds = clips("Shell Bounce", 3);
        return obj;
    };
}

// The mask comes from the crossbow's own bullet mask, so the arrow checks the same layers as the
// weapon that fires it. It is fixed when the entry is made; changing the gun's mask later does not
// reach the arrows.
eng::Template arrowTemplate(int rayMask) {
    return [rayMask](eng::World& w) -> eng::GameObject& {
        constexpr glm::vec3 kFlightBox{0.03f, 0.03f, 0.6f};
        eng::GameObject& obj = w.createObject("Arrow");
        auto& body = obj.addComponent<eng::Rigidbody>();
        body.mass = 0.1f;
        auto& box = obj.addComponent<eng::BoxCollider>();
        box.size = kFlightBox;
        // As a trigger the arrow does not bounce off what it meets.
        box.isTrigger = true;
        w.createObject("Arrow Mesh", &obj).addComponent<eng::MeshRenderer>();
        auto& arrow = obj.addComponent<ArrowObject>();
        arrow.damage = 80.f;
        arrow.damageAdd = 40.f;
        arrow.force = 5.f;
        arrow.hitCheckDist = 1.f;
        arrow.waitDuration = 10.f;
        arrow.rayMask = rayMask;
        // Must equal the box size set above, as it records the collider's starting size; the
        // shared constant keeps the two together.
        arrow.initialColSize = kFlightBox;
        return obj;
    };
}

// The shells of every gun that ejects them, and the crossbow's arrows.
void equipGuns(OruObjectPool& pool, const PlayerRig& rig) {
    const auto* inventory = rig.weapons->getComponent<PlayerWeapons>();
    if (!inventory) {
        return;
    }
    const int shells = addPoolEntry(pool, shellTemplate(), kShells, true);
    for (std::size_t i = 0; i < inventory->weaponOrder.size(); ++i) {
        const eng::GameObject* obj = inventory->weaponOrder[i].get();
        auto* gun = obj ? obj->getComponent<WeaponBehavior>() : nullptr;
        if (!gun || gun->meleeSwingDelay != 0.f || gun->isGrenade || gun->isFlamer) {
            continue;
        }
        if (i == kCrossbow) {
            gun->projectilePoolIndex = addPoolEntry(pool, arrowTemplate(gun->bulletMask), kArrows, true);
            if (gun->projectileForce <= 0.f) {
                gun->projectileForce = kArrowForce;
            }
            continue;
        }
        gun->spawnShell = true;
        gun->shellRBPoolIndex = shells;
        gun->shellForce = kShellForce;
    }
}

} // namespace

void buildWeaponEffects(eng::World& w, const PlayerRig& rig) {
    OruObjectPool& pool = *rig.pool;
    // Checked before anything is added, because index 0 on a thrower means rays: a projectile
    // landing there could never be selected, while sound emitters can sit there.
    ENG_FAIL_IF(!pool.objRegistry.empty(),
                "buildWeaponEffects: the pool already holds {} entries; the sound "
                "emitters must be entry 0",
                pool.objRegistry.size());
    // The returned index is dropped because the check above guarantees it is 0.
    addPoolEntry(pool, soundEmitter(), kSoundEmitters);
    auto& fx = rig.weapons->addComponent<WeaponEffects>();
    buildParticles(w, fx);
    buildSounds(fx);
    buildMarks(pool, fx);
    // Runs last so the shells and arrows come after the marks in the pool.
    equipGuns(pool, rig);
}

} // namespace scenes
