/*
 * Builds a small world in which impact effects can be called directly and their results read back.
 * The constructor registers the pool entries, wires the effects to named impact objects, clips and
 * entry indexes, then runs one frame so that the pool holds its copies before a test starts. Tests
 * make a surface, pass it or a hand-made hit to the effects, and count the active copies of an
 * entry. The enum order ties it together: the same number indexes the registry, the name table and
 * the mark lists.
 */
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "player/FadeOutDecals.h"
#include "player/OruObjectPool.h"
#include "player/PlayerWeapons.h"
#include "player/TempAudioTimer.h"
#include "player/WeaponEffects.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

namespace impact_test {

// Pool entries of the fixture, in registry order.
enum Entry {
    // Has to stay first: it is the pool's entry 0, and loops over marks start at the next value.
    Emitters,
    DirtHoles,
    MetalHoles,
    WoodHoles,
    GlassHoles,
    StoneHoles,
    DirtScratches,
    MetalScratches,
    WoodScratches,
    EntryCount
};

// Indexed by Entry, so a new entry needs its name at the same position.
inline const char* const kEntryNames[] = {"Emitter",      "Dirt Hole",     "Metal Hole",
                                          "Wood Hole",    "Glass Hole",    "Stone Hole",
                                          "Dirt Scratch", "Metal Scratch", "Wood Scratch"};
// Two copies are the fewest that show reuse: the third mark of a kind takes the first copy again.
inline constexpr int kCopies = 2;
inline constexpr int kMarkSeconds = 2;
// Width and depth are equal and differ from the height, so a test can tell a change of the mark's
// plane from one of its thickness.
inline constexpr glm::vec3 kMarkScale{0.1f, 1.f, 0.1f};

// The pool's entry 0: a sound emitter that hides when its clip is over.
inline eng::Template emitter() {
    // A template is a function that builds a fresh object in the given world at each call, which
    // lets one entry yield several copies.
    return [](eng::World& w) -> eng::GameObject& {
        eng::GameObject& obj = w.createObject("Emitter");
        obj.addComponent<eng::AudioSource>().setPlayOnAwake(false);
        obj.addComponent<TempAudioTimer>();
        return obj;
    };
}

// A pool with sound emitters and every kind of mark, the impact effects on a weapon root with an impact
// object per surface and one clip per sound list, named after the list.
class ImpactTest : public testing_support::WorldTest {
protected:
    ImpactTest() {
        pool = &world.createObject("Object Pool").addComponent<OruObjectPool>();
        // Pushed in enum order, because tests reach an entry as objRegistry[e]. The entries must
        // be in place before the frame that ends the constructor.
        for (int e = 0; e < EntryCount; ++e) {
            MultiDimensionalPool entry;
            entry.obj = e == Emitters ? emitter() : mark(kEntryNames[e]);
            entry.poolSize = kCopies;
            pool->objRegistry.push_back(std::move(entry));
        }
        eng::GameObject& root = world.createObject("FPS Weapons");
        fx = &root.addComponent<WeaponEffects>();
        eng::GameObject& held = world.createObject("Inventory", &root);
        held.setActive(false); // found, never run
        inventory = &held.addComponent<PlayerWeapons>();
        wireEffects();
        world.frame();
    }

    // The holder is what the pool hands out and what gets a surface as parent. The scale, renderer
    // and fade sit on its child, so tests read child(0) for size and colour. The name is captured
    // by value since the template runs after this call has returned.
    static eng::Template mark(const std::string& name) {
        return [name](eng::World& w) -> eng::GameObject& {
            eng::GameObject& holder = w.createObject(name);
            eng::GameObject& m = w.createObject("Mark", &holder);
            m.transform().setLocalScale(kMarkScale);
            auto& r = m.addComponent<eng::MeshRenderer>();
            // Created inside the template, so two copies do not start out sharing one material.
            r.setSharedMaterial(eng::Material::create(name));
            r.sharedMaterial()->setColor({1.f, 1.f, 1.f, 1.f});
            m.addComponent<FadeOutDecals>().markDuration = kMarkSeconds;
            return holder;
        };
    }
    // The particle system sits on a child, as tests expect at child(0), and the object starts
    // hidden so that an active one proves an impact showed it.
    eng::GameObject& impactObject(const std::string& name) {
        eng::GameObject& obj = world.createObject(name + " Impact");
        auto& ps = world.createObject("Chips", &obj).addComponent<eng::ParticleSystem>();
        ps.main.playOnAwake = false;
        // This rate is what the turned-impact test counts: four new particles from one impact.
        ps.emission.rateOverTime = 4.f;
        obj.setActive(false);
        return obj;
    }
    // A list of one clip leaves a random pick a single outcome, so tests can expect an exact clip
    // name.
    static std::vector<eng::AudioClip> clip(const std::string& name) { return {eng::AudioClip(name, 0.5f)}; }

    void wireEffects() {
        fx->dirtImpact = &impactObject("Dirt");
        fx->metalImpact = &impactObject("Metal");
        fx->woodImpact = &impactObject("Wood");
        fx->waterImpact = &impactObject("Water");
        fx->glassImpact = &impactObject("Glass");
        fx->fleshImpact = &impactObject("Flesh");
        fx->stoneImpact = &impactObject("Stone");
        fx->damageParticle = &impactObject("Blood");
        fx->defaultImpactSounds = clip("default");
        fx->metalImpactSounds = clip("metal");
        fx->woodImpactSounds = clip("wood");
        fx->waterImpactSounds = clip("water");
        fx->glassImpactSounds = clip("glass");
        fx->fleshImpactSounds = clip("flesh");
        fx->stoneImpactSounds = clip("stone");
        fx->defaultImpactSoundsMelee = clip("default melee");
        fx->metalImpactSoundsMelee = clip("metal melee");
        fx->woodImpactSoundsMelee = clip("wood melee");
        fx->fleshImpactSoundsMelee = clip("flesh melee");
        fx->stoneImpactSoundsMelee = clip("stone melee");
        // Stone has no scratch entry and glass no melee list here; the mark table in the tests
        // states what a melee hit on them leaves instead.
        fx->dirtMarksID = {DirtHoles};
        fx->metalMarksID = {MetalHoles};
        fx->woodMarksID = {WoodHoles};
        fx->glassMarksID = {GlassHoles};
        fx->stoneMarksID = {StoneHoles};
        fx->dirtMarksMeleeID = {DirtScratches};
        fx->metalMarksMeleeID = {MetalScratches};
        fx->woodMarksMeleeID = {WoodScratches};
    }

    // A 2 m box facing the shooter with its front at z = 0.
    eng::BoxCollider& surface(const std::string& tag, int layer = 0, const std::string& name = "Surface") {
        // The box is 2 m deep with its centre at z = 1, so it spans z = 0 to 2 and the default hit
        // point lies on its front face.
        eng::GameObject& obj = world.createObject(name);
        obj.setTag(tag);
        obj.setLayer(layer);
        obj.transform().setPosition({0.f, 0.f, 1.f});
        auto& box = obj.addComponent<eng::BoxCollider>();
        box.size = glm::vec3(2.f);
        return box;
    }
    // Filled in by hand, without a ray cast. The normal points along -z, out of the front face of
    // an unturned surface; a test that turns the surface must set its own.
    static eng::RaycastHit hitOn(eng::Collider& c, glm::vec3 point = {0.f, 0.f, 0.f}) {
        eng::RaycastHit h;
        h.collider = &c;
        h.point = point;
        h.normal = {0.f, 0.f, -1.f};
        return h;
    }
    int shown(Entry e) const {
        int n = 0;
        // A copy that was destroyed along with its surface leaves an empty reference, which counts
        // as not shown.
        for (const auto& obj : pool->objRegistry[e].pooledObjs) {
            n += obj && obj->activeSelf() ? 1 : 0;
        }
        return n;
    }
    int shownMarks() const {
        int n = 0;
        for (int e = DirtHoles; e < EntryCount; ++e) {
            n += shown(static_cast<Entry>(e));
        }
        return n;
    }
    eng::GameObject& copy(Entry e, int i) const { return *pool->objRegistry[e].pooledObjs[i]; }
    eng::AudioSystem& audio() { return world.system<eng::AudioSystem>(); }

    // The world owns all three components; these are plain pointers to them.
    OruObjectPool* pool = nullptr;
    WeaponEffects* fx = nullptr;
    PlayerWeapons* inventory = nullptr;
};

} // namespace impact_test
