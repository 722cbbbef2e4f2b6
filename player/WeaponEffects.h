#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"
#include "player/WeaponBehavior.h"

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

class CameraControl;
class PlayerWeapons;

// The player's impact visuals, on the weapon root: particles and a positional sound chosen by the surface's
// tag at every hit (shots, swings, arrows, enemy bullets), bullet holes and scratches from the object pool,
// tracers and the explosion particles.
class WeaponEffects : public WeaponImpactEffects {
    ENG_CLASS(WeaponEffects, WeaponImpactEffects)
public:
    static constexpr int kParticleBuffer = 256;

    // ------------------------------------------------------------ particle objects (scene)
    eng::Ref<eng::GameObject> dirtImpact;
    eng::Ref<eng::GameObject> metalImpact;
    eng::Ref<eng::GameObject> woodImpact;
    eng::Ref<eng::GameObject> waterImpact;
    eng::Ref<eng::GameObject> glassImpact;
    eng::Ref<eng::GameObject> fleshImpact;
    eng::Ref<eng::GameObject> stoneImpact;
    eng::Ref<eng::GameObject> damageParticle; // blood of "Flesh" hits
    eng::Ref<eng::GameObject> explosion;
    eng::Ref<eng::GameObject> impactObj; // of the last impact
    eng::Ref<eng::GameObject> explosionObj;
    eng::Ref<eng::ParticleSystem> npcTracerParticles;
    eng::Ref<eng::ParticleSystem> playerTracerParticles;
    eng::Ref<eng::ParticleSystem> bubbleParticles;
    eng::Ref<eng::ParticleSystem> tracerParticles; // of the last tracer
    eng::Ref<eng::ParticleSystem> partSys;         // of the last child emission

    // ------------------------------------------------------------ marks: pool entries per surface (scene)
    std::vector<int> dirtMarksID;
    std::vector<int> metalMarksID;
    std::vector<int> woodMarksID;
    std::vector<int> glassMarksID;
    std::vector<int> stoneMarksID;
    std::vector<int> dirtMarksMeleeID;
    std::vector<int> metalMarksMeleeID;
    std::vector<int> woodMarksMeleeID;
    // Entry of the last mark, kept when no rule chooses one. Entry 0 holds the sound emitters, so 0 means no
    // mark entry has been chosen yet.
    int markObjID = 0;

    // ------------------------------------------------------------ sounds (scene)
    std::vector<eng::AudioClip> defaultImpactSounds;
    std::vector<eng::AudioClip> metalImpactSounds;
    std::vector<eng::AudioClip> woodImpactSounds;
    std::vector<eng::AudioClip> waterImpactSounds;
    std::vector<eng::AudioClip> glassImpactSounds;
    std::vector<eng::AudioClip> fleshImpactSounds;
    std::vector<eng::AudioClip> stoneImpactSounds;
    std::vector<eng::AudioClip> defaultImpactSoundsMelee;
    std::vector<eng::AudioClip> metalImpactSoundsMelee;
    std::vector<eng::AudioClip> woodImpactSoundsMelee;
    std::vector<eng::AudioClip> fleshImpactSoundsMelee;
    std::vector<eng::AudioClip> stoneImpactSoundsMelee;
    eng::AudioClip hitSound; // of the last impact
    float hitVolumeAmt = 0.f;

    // ------------------------------------------------------------ particle adjustment
    std::vector<eng::Particle> activeParticles; // kParticleBuffer entries, made before the first frame
    int numParticlesAlive = 0;
    bool rotateParticle = false;
    float randvel = 0.f;

    // ------------------------------------------------------------ links (found before the first frame)
    eng::Ref<eng::GameObject> weaponObj;
    eng::Ref<PlayerWeapons> PlayerWeaponsComponent;
    eng::Ref<WeaponBehavior> WeaponBehaviorComponent; // the current weapon, refreshed at every impact
    eng::Ref<FPSRigidBodyWalker> FPSWalkerComponent;

    // ------------------------------------------------------------ what the last marks were (state file)
    int marksMade = 0;
    int explosionsShown = 0;
    eng::Ref<eng::GameObject> lastMark; // the pooled object of the last mark
    std::string_view lastSurface;       // tag rule of the last impact ("" for any other tag)

    void ImpactEffects(eng::Collider& hitcol, glm::vec3 hitPoint, bool NpcAttack, bool meleeAttack,
                       glm::vec3 rayNormal) override;
    void BulletMarks(const eng::RaycastHit& hit, bool meleeAttack) override;
    void BulletTracers(glm::vec3 direction, glm::vec3 position, float tracerDist, float tracerDistSwim,
                       bool isPlayer) override;
    void ExplosionEffect(glm::vec3 position) override;
    void EmitRotatedParticle(eng::ParticleSystem& partSysToRotate, glm::vec3 direction);
    void BloodOff();

    // The impact sound's volume: full for enemy hits, swings and single-shot guns, quiet for pellet guns.
    static float impactVolume(bool npcAttack, const WeaponBehavior* weapon);

    void start() override;
    void writeState(eng::StateWriter& out) const override;

    static void bindMethods(eng::MethodTable<WeaponEffects>& t);

private:
    using ClipList = std::vector<eng::AudioClip> WeaponEffects::*;
    using IdList = std::vector<int> WeaponEffects::*;

    void findLinks();
    void showBlood(glm::vec3 hitPoint, glm::vec3 rayNormal);
    void emitChildren(eng::GameObject& obj, glm::vec3 direction);
    void pickSound(const std::vector<eng::AudioClip>& clips);
    // The pool entry list of a mark on `tag`; null when the tag keeps the last entry.
    IdList markListFor(std::string_view tag, bool meleeAttack) const;
    static bool takesNoMark(const eng::GameObject& obj);
    void placeMark(eng::GameObject& pooled, const eng::RaycastHit& hit, eng::Transform& onto,
                   bool meleeAttack);
    glm::vec3 randomVelocity(glm::vec3 direction, float startSpeed);
    static int emissionCount(const eng::ParticleSystem& ps);
    bool thirdPerson() const;
    int shownMarks() const;

    eng::Ref<CameraControl> cameraControl_; // the main camera's, found before the first frame
};

// A marker on a "Flesh" target: the impact effects turn its blood particles with the hit. No behaviour of its
// own.
class HeavyWeaponScript : public eng::Component {
    ENG_CLASS(HeavyWeaponScript, eng::Component)
};
