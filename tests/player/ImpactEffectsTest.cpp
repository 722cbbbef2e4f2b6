// What a hit shows and leaves: the surface table, marks by tag and layer, a mark's size on scaled objects,
// the pool's wrap, the fade, the impact sound's volume and the "Music" gate, and the tracers.
#include "flow/PrefKeys.h"
#include "platform/store/KeyValueStore.h"
#include "player/WeaponAudioEvent.h"
#include "shooter/DestroyAfterSomeTime2.h"
#include "shooter/NPCAttack.h"
#include "tests/player/ImpactEffectsFixture.h"
#include "tests/shooter/EnemyFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace impact_test;

// One row is run twice, as a shot and as a melee hit; the impact object and the turning are the
// same for both.
struct SurfaceCase {
    const char* tag;
    const char* impact; // the impact object shown
    bool rotate;
    const char* shotSound;
    const char* meleeSound;
};

// Glass and water name one sound twice because the fixture gives them no melee list. The last two
// rows are the fallback: metal particles, not turned, with the default sounds.
const SurfaceCase kSurfaceCases[] = {
    {"Wood", "Wood Impact", true, "wood", "wood melee"},
    {"Metal", "Metal Impact", true, "metal", "metal melee"},
    {"Dirt", "Dirt Impact", true, "default", "default melee"},
    {"Stone", "Stone Impact", true, "stone", "stone melee"},
    {"Glass", "Glass Impact", false, "glass", "glass"},
    {"Water", "Water Impact", false, "water", "water"},
    {"HitBox", "Flesh Impact", false, "flesh", "flesh melee"},
    {"Paratrooper", "Flesh Impact", false, "flesh", "flesh melee"},
    {"Flesh", "Flesh Impact", false, "flesh", "flesh melee"},
    {"Untagged", "Metal Impact", false, "default", "default melee"},
    {"Player", "Metal Impact", false, "default", "default melee"},
};

TEST_F(ImpactTest, EachTagShowsItsParticlesAndPlaysItsSoundsAtTheHitPoint) {
    // Shot and melee alternate on the same effects object, so state left over from one hit would
    // show up in the next row.
    for (const SurfaceCase& c : kSurfaceCases) {
        for (bool melee : {false, true}) {
            SCOPED_TRACE(std::string(c.tag) + (melee ? " melee" : " shot"));
            eng::BoxCollider& col = surface(c.tag);
            // Off centre, so an impact object left at the origin or at the surface's centre fails
            // the position check.
            const glm::vec3 at{0.3f, 0.2f, 0.f};
            fx->ImpactEffects(col, at, false, melee, {0.f, 0.f, -1.f});
            ASSERT_TRUE(fx->impactObj);
            EXPECT_EQ(fx->impactObj->name(), c.impact);
            EXPECT_TRUE(fx->impactObj->activeSelf());
            EXPECT_EQ(fx->impactObj->transform().position(), at);
            EXPECT_EQ(fx->rotateParticle, c.rotate);
            // The chosen clip and the clip actually played are checked separately: the first is
            // the effects' own state, the second is what reached the audio system.
            EXPECT_EQ(fx->hitSound.name(), melee ? c.meleeSound : c.shotSound);
            ASSERT_NE(audio().lastPlay(), nullptr);
            EXPECT_EQ(audio().lastPlay()->clip, melee ? c.meleeSound : c.shotSound);
            EXPECT_GT(fx->impactObj->transform()
                          .child(0)
                          ->gameObject()
                          .getComponent<eng::ParticleSystem>()
                          ->particleCount(),
                      0);
            // The frame completes the removal, so surfaces do not pile up at the same place from
            // row to row.
            world.destroy(col.gameObject());
            world.frame();
        }
    }
}

// Flesh shows the blood first; its particles follow the normal only on a heavy-weapon target.
TEST_F(ImpactTest, FleshBleedsAndTurnsItsParticlesOnlyOnAHeavyWeaponTarget) {
    eng::BoxCollider& col = surface("Flesh");
    fx->ImpactEffects(col, {}, false, false, {0.f, 0.f, -1.f});
    EXPECT_TRUE(fx->damageParticle->activeSelf());
    EXPECT_FALSE(fx->rotateParticle);
    // The same collider is hit again with just this component added, so the changed flag can come
    // from nothing else.
    col.gameObject().addComponent<HeavyWeaponScript>();
    fx->ImpactEffects(col, {}, false, false, {0.f, 0.f, -1.f});
    EXPECT_TRUE(fx->rotateParticle);
}

// The normal is (0.707, 0.707, 0), away from every axis, so particles left on a default direction
// cannot pass by chance.
TEST_F(ImpactTest, ATurnedImpactThrowsItsNewParticlesAlongTheNormal) {
    const glm::vec3 normal = glm::normalize(glm::vec3(1.f, 1.f, 0.f));
    fx->ImpactEffects(surface("Stone"), {}, false, false, normal);
    const auto* ps = fx->stoneImpact->transform().child(0)->gameObject().getComponent<eng::ParticleSystem>();
    // Pins the count first: with no particles the loop below would check nothing.
    ASSERT_EQ(ps->particleCount(), 4);
    for (const eng::Particle& p : ps->particles()) {
        const float speed = glm::length(p.velocity);
        EXPECT_GT(speed, 0.f);
        EXPECT_LE(speed, ps->main.startSpeed * 1.75f + 1e-4f);
        // Dividing by the speed leaves a unit vector, and its dot product with the unit normal is
        // 1 only when both point the same way.
        EXPECT_NEAR(glm::dot(p.velocity / speed, normal), 1.f, 1e-4f);
    }
    // Glass is a surface whose particles are not turned. It gets the same slanted normal, so the
    // difference in direction comes from the surface alone.
    fx->ImpactEffects(surface("Glass"), {}, false, false, normal);
    const auto* glass =
        fx->glassImpact->transform().child(0)->gameObject().getComponent<eng::ParticleSystem>();
    EXPECT_NEAR(glm::dot(glm::normalize(glass->particles().back().velocity), glm::vec3(0.f, 0.f, 1.f)), 1.f,
                1e-4f)
        << "unturned: along the system's own forward axis";
}

// The entry is an int so that -1 can stand beside the enum's values.
struct MarkCase {
    const char* tag;
    int layer;
    bool melee;
    int entry; // -1: no mark
};

// Several rows borrow another surface's entry: a HitBox shot and a melee hit on glass leave glass
// holes, and a melee hit on stone leaves a dirt scratch. Dirt on layer 9 or 13 leaves nothing
// although the tag has marks, so the layer overrules the tag.
const MarkCase kMarkCases[] = {
    {"Dirt", 0, false, DirtHoles},    {"Metal", 0, false, MetalHoles},    {"Wood", 0, false, WoodHoles},
    {"Glass", 0, false, GlassHoles},  {"HitBox", 0, false, GlassHoles},   {"Stone", 0, false, StoneHoles},
    {"Dirt", 0, true, DirtScratches}, {"Metal", 0, true, MetalScratches}, {"Wood", 0, true, WoodScratches},
    {"Glass", 0, true, GlassHoles},   {"Stone", 0, true, DirtScratches},  {"Dirt", 9, false, -1},
    {"Dirt", 13, true, -1},           {"NoHitMark", 0, false, -1},        {"PickUp", 0, false, -1},
    {"Flesh", 0, true, -1},           {"Usable", 0, false, -1},           {"Water", 0, false, -1},
    {"Untagged", 0, true, -1},        {"Player", 0, false, -1}, // no mark entry chosen yet
};

TEST_F(ImpactTest, MarksFollowTheTagTablesAndSkipTheUnmarkedLayersAndTags) {
    for (const MarkCase& c : kMarkCases) {
        SCOPED_TRACE(std::string(c.tag) + " layer " + std::to_string(c.layer) +
                     (c.melee ? " melee" : " shot"));
        // A tag without a table entry keeps the entry chosen by the hit before. Going back to 0
        // makes each row independent: the Player row would otherwise repeat an earlier mark, and
        // at 0 it leaves none.
        fx->markObjID = 0;
        eng::BoxCollider& col = surface(c.tag, c.layer);
        fx->BulletMarks(hitOn(col), c.melee);
        if (c.entry < 0) {
            EXPECT_EQ(shownMarks(), 0);
        } else {
            EXPECT_EQ(shown(static_cast<Entry>(c.entry)), 1);
            // Together with the line above: one copy of the expected entry, and none of any other.
            EXPECT_EQ(shownMarks(), 1);
            ASSERT_TRUE(fx->lastMark);
            // The mark hangs on the surface it hit, which is why it moves with it and why removing
            // the surface puts the copy at risk.
            EXPECT_EQ(fx->lastMark->transform().parent(), &col.transform());
        }
        EXPECT_EQ(shown(Emitters), 0) << "entry 0 is never a mark";
        world.frame();
        world.destroy(col.gameObject());
        world.frame();
        // Each copy must have outlived the surface; hiding them all brings shownMarks() back to 0
        // for the next row.
        for (int e = DirtHoles; e < EntryCount; ++e) {
            for (const auto& obj : pool->objRegistry[e].pooledObjs) {
                ASSERT_TRUE(obj) << "a copy went with its surface";
                obj->setActive(false);
            }
        }
    }
}

// The stone hit chooses the entry and the Player hit finds none of its own, so both of the pool's
// stone holes end up in use.
TEST_F(ImpactTest, AnUnlistedTagTakesTheLastMarkEntry) {
    fx->BulletMarks(hitOn(surface("Stone", 0, "Wall")), false);
    fx->BulletMarks(hitOn(surface("Player", 0, "Crate")), false);
    EXPECT_EQ(shown(StoneHoles), 2);
}

// A child of an unevenly scaled object takes on its scale, here 4, 0.5 and 2. The mark's world
// scale has to come out as the template's 0.1, 1, 0.1 all the same, on a parent that is also
// turned by 30 degrees.
TEST_F(ImpactTest, AMarkKeepsItsSizeOnAScaledTurnedObjectAndMovesWithIt) {
    eng::BoxCollider& col = surface("Dirt");
    eng::Transform& t = col.transform();
    t.setLocalScale({4.f, 0.5f, 2.f});
    t.setEulerAngles({0.f, 30.f, 0.f});
    // The front face looks against the object's forward axis, so the normal turns with the box.
    const glm::vec3 normal = t.forward() * -1.f;
    eng::RaycastHit h = hitOn(col, {0.1f, 0.2f, 0.f});
    h.normal = normal;
    // A melee scratch, because a shot hole changes its size at random and could not be compared
    // exactly.
    fx->BulletMarks(h, true);
    eng::Transform& markT = *copy(DirtScratches, 0).transform().child(0);
    const glm::vec3 size = markT.lossyScale();
    EXPECT_NEAR(size.x, kMarkScale.x, 1e-4f);
    EXPECT_NEAR(size.y, kMarkScale.y, 1e-4f);
    EXPECT_NEAR(size.z, kMarkScale.z, 1e-4f);
    EXPECT_NEAR(glm::dot(markT.up(), normal), 1.f, 1e-4f) << "the mark lies on the surface";
    // The mark floats 0.025 off the hit point along the normal.
    EXPECT_NEAR(glm::distance(markT.position(), h.point + normal * 0.025f), 0.f, 1e-4f);
    const glm::vec3 before = markT.position();
    t.setPosition(t.position() + glm::vec3(0.f, 3.f, 0.f));
    EXPECT_NEAR(glm::distance(markT.position(), before + glm::vec3(0.f, 3.f, 0.f)), 0.f, 1e-4f);
}

// Six shots on two copies use each copy three times. If a reuse started from the copy's last
// scale, the random changes would add up from shot to shot.
TEST_F(ImpactTest, ShotHolesVaryTheirSizeWithinAQuarterFromTheTemplateNotFromTheLastUse) {
    eng::BoxCollider& col = surface("Metal");
    for (int i = 0; i < 6; ++i) {
        fx->BulletMarks(hitOn(col), false);
        const glm::vec3 s = copy(MetalHoles, i % kCopies).transform().child(0)->localScale();
        // One random change serves both sides, so the hole stays square, and the thickness keeps
        // the template's value.
        EXPECT_EQ(s.x, s.z);
        EXPECT_LE(std::abs(s.x - kMarkScale.x), 0.25f + 1e-5f);
        EXPECT_EQ(s.y, kMarkScale.y);
    }
}

// The hits land at x = 0, 0.2 and 0.4. The third finds both copies taken, so copy 0 leaves x = 0
// for 0.4 while copy 1 stays at 0.2.
TEST_F(ImpactTest, WithMoreMarksThanCopiesTheOldestMarkMovesToTheNewHit) {
    eng::BoxCollider& col = surface("Wood");
    for (int i = 0; i < 3; ++i) {
        fx->BulletMarks(hitOn(col, {0.2f * float(i), 0.f, 0.f}), false);
    }
    EXPECT_EQ(shown(WoodHoles), 2);
    EXPECT_NEAR(copy(WoodHoles, 0).transform().position().x, 0.4f, 1e-4f);
    EXPECT_NEAR(copy(WoodHoles, 1).transform().position().x, 0.2f, 1e-4f);
}

// With a duration of 2 s the mark is opaque until 2 s, fades to nothing by 3 s and returns to the
// pool at 4 s. At 2.5 s half of the fade is done, hence an alpha near 0.5.
TEST_F(ImpactTest, AMarkStaysFadesInASecondAndGoesBackToThePoolAfterTwiceItsDuration) {
    fx->BulletMarks(hitOn(surface("Dirt")), false);
    eng::GameObject& holder = copy(DirtHoles, 0);
    auto* r = holder.transform().child(0)->gameObject().getComponent<eng::Renderer>();
    auto alpha = [&] { return r->material()->color().a; };
    world.step(1.9);
    EXPECT_FLOAT_EQ(alpha(), 1.f);
    world.step(0.6); // 2.5 s
    EXPECT_NEAR(alpha(), 0.5f, 0.05f);
    world.step(0.6); // 3.1 s
    EXPECT_EQ(alpha(), 0.f);
    // Faded out but still held: from 3 s to 4 s the copy is invisible, yet active and not back
    // under the pool.
    EXPECT_TRUE(holder.activeSelf());
    world.step(1.0); // 4.1 s
    EXPECT_FALSE(holder.activeSelf());
    EXPECT_EQ(holder.transform().parent(), &pool->transform());
    // Two hits are needed to see the first copy again: copy 1 is next in turn, and only the second
    // hit comes back to copy 0, whose alpha is read here.
    fx->BulletMarks(hitOn(surface("Dirt", 0, "Again")), false);
    fx->BulletMarks(hitOn(surface("Dirt", 0, "Again")), false);
    EXPECT_FLOAT_EQ(alpha(), 1.f) << "a mark handed out again shows at full colour";
}

// The copies would go with a removed body or prop: they go back to the pool instead.
TEST_F(ImpactTest, AMarkOnARemovedObjectGoesBackToThePoolAndServesAgain) {
    eng::BoxCollider& prop = surface("Wood", 0, "Crate");
    fx->BulletMarks(hitOn(prop), false);
    // Here the mark has lived through a frame before its crate is destroyed; the next test covers
    // removals that come later.
    world.frame();
    world.destroy(prop.gameObject());
    world.frame();
    world.frame();
    ASSERT_TRUE(pool->objRegistry[WoodHoles].pooledObjs[0]) << "the copy survived";
    EXPECT_FALSE(copy(WoodHoles, 0).activeSelf());
    eng::BoxCollider& dying = surface("Wood", 0, "Barrel");
    // The barrel is marked for removal but still there until the next frame, so the collider can
    // be passed to BulletMarks.
    world.destroy(dying.gameObject());
    fx->BulletMarks(hitOn(dying), false);
    EXPECT_EQ(shown(WoodHoles), 0) << "no mark on what is already on its way out";
    world.frame();
    // Copy 1 was next in turn; had it been attached to the barrel, it would have gone with it.
    EXPECT_TRUE(pool->objRegistry[WoodHoles].pooledObjs[1]);
}

// The same when the prop goes without a frame's notice: a delayed destroy, or a destroy from a delayed call.
TEST_F(ImpactTest, AMarkOnAnObjectRemovedLaterGoesBackToThePool) {
    // Both passes share one pool, so the second pass gets the other copy and the slot has to be
    // worked out each time.
    for (const bool fromDelayedCall : {false, true}) {
        SCOPED_TRACE(fromDelayedCall ? "from a delayed call" : "delayed destroy");
        eng::BoxCollider& prop = surface("Wood", 0, "Crate");
        fx->BulletMarks(hitOn(prop), false);
        world.frame();
        // The slot handed out last is the one before nextActive, wrapping round. With two copies,
        // nextActive 1 gives (1 + 2 - 1) % 2 = 0 and nextActive 0 gives 1; adding the pool size
        // keeps the left side from going negative.
        const int slot =
            (pool->objRegistry[WoodHoles].nextActive + pool->objRegistry[WoodHoles].poolSize - 1) %
            pool->objRegistry[WoodHoles].poolSize;
        if (fromDelayedCall) {
            prop.gameObject().addComponent<DestroyAfterSomeTime2>().TimeToDestroy = 0.2f;
        } else {
            world.destroy(prop.gameObject(), 0.2f);
        }
        // Longer than the 0.2 s delay of either removal, and far shorter than the mark's own 4 s,
        // so the return is caused by the removal and not by the fade.
        world.step(0.3);
        ASSERT_TRUE(pool->objRegistry[WoodHoles].pooledObjs[static_cast<std::size_t>(slot)])
            << "the copy survived";
        eng::GameObject& holder = copy(WoodHoles, slot);
        EXPECT_FALSE(holder.activeSelf());
        EXPECT_EQ(holder.transform().parent(), &pool->transform());
    }
}

// The inputs that decide how loud an impact is, with the volume they should give.
struct VolumeCase {
    const char* weapon; // what is in hand
    bool npc;
    bool semiAuto;
    int pellets;
    bool offhand;
    float volume;
};

// An enemy bullet and a swing are at full volume even with 8 pellets set, so those two cases win
// over the pellet count. After them, more than one pellet gives 0.2, even for a semi-automatic,
// and a single shot gives 1 when semi-automatic or 0.8 when not.
const VolumeCase kVolumeCases[] = {
    {"enemy bullet", true, false, 8, false, 1.f},   {"pistol", false, true, 1, false, 1.f},
    {"rifle", false, false, 1, false, 0.8f},        {"shotgun", false, true, 8, false, 0.2f},
    {"swing", false, false, 8, true, 1.f},          {"two pellets", false, false, 2, false, 0.2f},
    {"double barrel", false, true, 2, false, 0.2f},
};

TEST_F(ImpactTest, TheImpactSoundIsLoudForEnemiesSwingsAndSingleShotsAndQuietForPellets) {
    eng::GameObject& gunObj = world.createObject("Gun", &inventory->gameObject());
    auto& gun = gunObj.addComponent<WeaponBehavior>();
    // The effects read the weapon in hand through the inventory. One gun is rewritten for each
    // row, so all three settings must be set every time.
    inventory->CurrentWeaponBehaviorComponent = &gun;
    eng::BoxCollider& col = surface("Stone");
    for (const VolumeCase& c : kVolumeCases) {
        SCOPED_TRACE(c.weapon);
        gun.semiAuto = c.semiAuto;
        gun.projectileCount = c.pellets;
        gun.meleeActive = c.offhand;
        // The melee argument stays false in the swing row too: its volume comes from the gun's
        // meleeActive.
        fx->ImpactEffects(col, {}, c.npc, false, {0.f, 0.f, -1.f});
        EXPECT_FLOAT_EQ(fx->hitVolumeAmt, c.volume);
        ASSERT_NE(audio().lastPlay(), nullptr);
        // The volume has to reach the played sound, not just the effects' own field.
        EXPECT_FLOAT_EQ(audio().lastPlay()->volume, c.volume);
    }
}

// Missing counts as on; any other value keeps the emitter silent, which still hides after the clip.
TEST_F(ImpactTest, ImpactSoundsPlayOnlyWhileMusicIsOn) {
    eng::BoxCollider& col = surface("Stone");
    // The empty string stands for a missing key and has to come first: nothing is stored for it,
    // and the later values stay in the store. The lower-case entry shows that the comparison minds
    // case.
    for (const char* music : {"", "MusicOn", "MusicOff", "musicon"}) {
        SCOPED_TRACE(music);
        if (*music) {
            world.store().setString(keys::Music, music);
        }
        // Plays are counted per value, so those of the value before must not be left in the
        // record.
        audio().clearPlays();
        fx->ImpactEffects(col, {}, false, false, {0.f, 0.f, -1.f});
        const bool on = std::string(music).empty() || std::string(music) == "MusicOn";
        EXPECT_EQ(audio().countOf("stone"), on ? 1u : 0u);
        // An emitter is taken from the pool even when the sound is off, so it has to hide itself
        // in that case as well.
        EXPECT_EQ(shown(Emitters), 1);
        // The clip lasts 0.5 s, so 0.6 s is just past its end.
        world.step(0.6);
        EXPECT_EQ(shown(Emitters), 0) << "the emitter hides after the clip's length";
    }
}

// A tracer starts at the given point moved along the shot by the third argument. From z = 3, -3
// gives z = 0 for the enemy's and 2 gives z = 5 for the player's. The last argument picks the
// player's system.
TEST_F(ImpactTest, TracersStartAlongTheShotAndBubblesReplaceThemUnderWater) {
    eng::GameObject& tracers = world.createObject("Tracers");
    auto system = [&](const char* name) {
        auto& ps = world.createObject(name, &tracers).addComponent<eng::ParticleSystem>();
        ps.main.playOnAwake = false;
        ps.emission.rateOverTime = 1.f;
        return &ps;
    };
    fx->npcTracerParticles = system("NPC");
    fx->playerTracerParticles = system("Player");
    fx->bubbleParticles = system("Bubbles");
    const glm::vec3 dir{0.f, 0.f, 1.f};
    fx->BulletTracers(dir, {1.f, 2.f, 3.f}, -3.f, 0.f, false);
    EXPECT_EQ(fx->npcTracerParticles->transform().position(), glm::vec3(1.f, 2.f, 0.f));
    ASSERT_EQ(fx->npcTracerParticles->particleCount(), 1);
    EXPECT_EQ(fx->npcTracerParticles->particles().back().velocity,
              dir * fx->npcTracerParticles->main.startSpeed);
    fx->BulletTracers(dir, {1.f, 2.f, 3.f}, 2.f, 0.f, true);
    EXPECT_EQ(fx->playerTracerParticles->transform().position(), glm::vec3(1.f, 2.f, 5.f));
    EXPECT_EQ(fx->playerTracerParticles->particleCount(), 1);

    // No frame runs after the walker is made, so holdingBreath keeps the value set here.
    auto& walker = world.createObject("Walker").addComponent<FPSRigidBodyWalker>();
    walker.holdingBreath = true;
    fx->FPSWalkerComponent = &walker;
    // The shot runs along x, so the bubble system has to turn away from its default forward axis.
    // It sits 0.5 behind the origin, which follows the fourth argument and not the third.
    fx->BulletTracers({1.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 2.f, 0.5f, true);
    EXPECT_EQ(fx->bubbleParticles->particleCount(), 1);
    EXPECT_EQ(fx->bubbleParticles->transform().position(), glm::vec3(-0.5f, 0.f, 0.f));
    EXPECT_NEAR(glm::dot(fx->bubbleParticles->transform().forward(), glm::vec3(1.f, 0.f, 0.f)), 1.f, 1e-4f);
    EXPECT_EQ(fx->playerTracerParticles->particleCount(), 1) << "no tracer under water";
}

// ---------------------------------------------------------------- enemy gunfire

class EnemyShotEffects : public EnemyTest {};

// Eye, target and wall centre are all at a height of 1.2 and the inaccuracy is 0, so the shot does
// not depend on chance and meets the middle of the wall.
TEST_F(EnemyShotEffects, AnEnemyShotDrawsItsTracerFromBehindTheMuzzleAndShowsTheImpact) {
    CharacterDamage& shooter = enemy({0.f, 0.f, 0.f});
    eng::GameObject& wall = world.createObject("Wall");
    wall.setTag("Stone");
    wall.transform().setPosition({0.f, 1.2f, 4.f});
    wall.addComponent<eng::BoxCollider>().size = {4.f, 4.f, 0.5f};
    auto& fx = world.createObject("FPS Weapons").addComponent<WeaponEffects>();
    auto& tracer = world.createObject("NPC Tracers").addComponent<eng::ParticleSystem>();
    tracer.main.playOnAwake = false;
    tracer.emission.rateOverTime = 1.f;
    fx.npcTracerParticles = &tracer;
    fx.stoneImpact = &world.createObject("Stone Impact");
    // Lets the new objects start before the enemy's fields are set by hand.
    world.frame();
    AI& brain = *shooter.AIComponent;
    brain.eyeHeight = 1.2f;
    // -1 has every bit set, so the mask takes in all layers, the wall's included.
    brain.searchMask = -1;
    brain.lastVisibleTargetPosition = {0.f, 1.2f, 4.f};
    auto& gun = *shooter.getComponent<NPCAttack>();
    gun.inaccuracy = 0.f;
    gun.WeaponEffectsComponent = &fx;
    gun.Fire();
    const glm::vec3 muzzle = gun.muzzleFlash->transform().position();
    // Read after Fire(), since the shot's direction is worked out there; the tracer begins 3 m
    // back along it.
    EXPECT_NEAR(glm::distance(tracer.transform().position(), muzzle - gun.targetDir * 3.f), 0.f, 1e-4f);
    ASSERT_EQ(tracer.particleCount(), 1);
    EXPECT_EQ(fx.impactObj.get(), fx.stoneImpact.get()) << "the enemy's bullet hits the wall";
    EXPECT_FLOAT_EQ(fx.hitVolumeAmt, 1.f);
}

} // namespace

namespace {

// ---------------------------------------------------------------- weapon model sounds

class WeaponModelSounds : public testing_support::WorldTest {};

TEST_F(WeaponModelSounds, EachEventPlaysItsClipWhateverTheMusicSettingAndABadStageWarns) {
    // The setting that silences impact sounds is stored first, to show that the weapon model's
    // sounds do not follow it.
    world.store().setString(keys::Music, keys::MusicOff);
    auto& events = world.createObject("Rifle Model").addComponent<WeaponAudioEvent>();
    ASSERT_TRUE(events.audioSource) << "added when missing";
    const struct {
        const char* method;
        int stage;
        // A pointer to a member lets one loop fill a different clip field for each row.
        eng::AudioClip WeaponAudioEvent::*clip;
    } cases[] = {
        {"PlayFireSound", 0, &WeaponAudioEvent::fireSound},
        {"PlayMeleeSound", 0, &WeaponAudioEvent::meleeSound},
        {"PlaySwitchWeaponSound", 0, &WeaponAudioEvent::switchWeaponSound},
        {"StepSound", 0, &WeaponAudioEvent::stepSound},
        {"Play_BulletInSFX", 0, &WeaponAudioEvent::bulletInSFX},
        {"PlayReloadSound", 1, &WeaponAudioEvent::reloadSound0},
        {"PlayReloadSound", 2, &WeaponAudioEvent::reloadSound1},
        {"PlayReloadSound", 3, &WeaponAudioEvent::reloadSound2},
    };
    auto& audio = world.system<eng::AudioSystem>();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.stage));
        const std::string name = std::string(c.method) + std::to_string(c.stage);
        // Each clip is named after its method and stage, as in PlayReloadSound2, so a count of 1
        // proves that this call played this field. Reload stages count from 1 and the fields from
        // 0: stage 3 plays reloadSound2.
        events.*c.clip = eng::AudioClip(name, 0.3f);
        // Stage 0 marks a method without a parameter and is sent as an empty argument.
        events.callMethod(c.method, c.stage ? eng::Arg(c.stage) : eng::Arg());
        EXPECT_EQ(audio.countOf(name), 1u);
    }
    // The total is compared, not one name, so a wrong clip played for stage 4 would be noticed
    // too.
    const std::size_t before = audio.plays().size();
    events.callMethod("PlayReloadSound", eng::Arg(4));
    EXPECT_EQ(audio.plays().size(), before);
    EXPECT_TRUE(log.containsPart("Invalid reload stage: 4"));
}

} // namespace
