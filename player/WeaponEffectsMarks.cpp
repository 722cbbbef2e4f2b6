// Bullet holes and scratches: a pooled mark per hit, chosen by the surface's tag, stuck to what was hit.
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "player/FadeOutDecals.h"
#include "player/OruObjectPool.h"
#include "player/WeaponEffects.h"

#include <glm/gtx/quaternion.hpp>

#include <array>
#include <cmath>

namespace {

constexpr float kMarkLift = 0.025f; // off the surface, along the normal
constexpr int kScratchTurn = 70;    // scratches turn by -70 .. 69 degrees
constexpr int kHoleTurn = 50;       // holes by -50 .. 49
constexpr float kHoleSizeChange = 0.25f;
constexpr float kZeroScale = 1e-6f;

constexpr std::array<int, 2> kUnmarkedLayers = {9, 13};
constexpr std::array<std::string_view, 6> kUnmarkedTags = {"NoHitMark", "PickUp", "Flesh",
                                                           "Usable",    "Water",  "Untagged"};

using W = WeaponEffects;

struct MarkRule {
    std::string_view tag;
    std::vector<int> WeaponEffects::*list;
};

constexpr MarkRule kShotMarks[] = {
    {"Dirt", &W::dirtMarksID},   {"Metal", &W::metalMarksID},  {"Wood", &W::woodMarksID},
    {"Glass", &W::glassMarksID}, {"HitBox", &W::glassMarksID}, {"Stone", &W::stoneMarksID},
};
constexpr MarkRule kMeleeMarks[] = {
    {"Dirt", &W::dirtMarksMeleeID},
    {"Metal", &W::metalMarksMeleeID},
    {"Wood", &W::woodMarksMeleeID},
    {"Glass", &W::glassMarksID},
};

// A scale that undoes `s` on each axis; an axis scaled to nothing is left alone.
glm::vec3 cancelling(glm::vec3 s) {
    auto inv = [](float v) { return std::abs(v) < kZeroScale ? 1.f : 1.f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}

} // namespace

W::IdList WeaponEffects::markListFor(std::string_view tag, bool meleeAttack) const {
    if (meleeAttack) {
        for (const MarkRule& rule : kMeleeMarks) {
            if (rule.tag == tag) {
                return rule.list;
            }
        }
        return &W::dirtMarksMeleeID;
    }
    for (const MarkRule& rule : kShotMarks) {
        if (rule.tag == tag) {
            return rule.list;
        }
    }
    return nullptr;
}

bool WeaponEffects::takesNoMark(const eng::GameObject& obj) {
    for (int layer : kUnmarkedLayers) {
        if (obj.layer() == layer) {
            return true;
        }
    }
    for (std::string_view tag : kUnmarkedTags) {
        if (obj.compareTag(tag)) {
            return true;
        }
    }
    return false;
}

void WeaponEffects::BulletMarks(const eng::RaycastHit& hit, bool meleeAttack) {
    eng::Transform* onto = hit.transform();
    if (!hit.collider || !onto) {
        return;
    }
    const eng::GameObject& hitObj = hit.collider->gameObject();
    if (IdList list = markListFor(hitObj.tag(), meleeAttack)) {
        const std::vector<int>& ids = this->*list;
        if (ids.empty()) {
            return; // an empty list leaves no mark
        }
        markObjID = ids[static_cast<std::size_t>(world().random().range(0, static_cast<int>(ids.size())))];
    }
    // Entry 0 holds the sound emitters: until a rule has chosen a mark entry there is none to keep. A surface
    // already on its way out would take the pooled copy with it.
    if (takesNoMark(hitObj) || markObjID <= 0 || onto->gameObject().destroying()) {
        return;
    }
    OruObjectPool* pool = OruObjectPool::instance.get();
    if (!pool) {
        return;
    }
    eng::GameObject* pooled =
        pool->SpawnPooledObj(markObjID, hit.point + hit.normal * kMarkLift, glm::quat(1.f, 0.f, 0.f, 0.f));
    if (!pooled) {
        return;
    }
    placeMark(*pooled, hit, *onto, meleeAttack);
}

void WeaponEffects::placeMark(eng::GameObject& pooled, const eng::RaycastHit& hit, eng::Transform& onto,
                              bool meleeAttack) {
    eng::Transform* markT = pooled.transform().child(0);
    ENG_FAIL_IF(!markT, "WeaponEffects: the mark object \"{}\" has no mark under it", pooled.name().c_str());
    auto* fade = markT->gameObject().getComponent<FadeOutDecals>();
    if (fade) {
        fade->InitializeDecal();
    }
    const glm::vec3 formerScale = fade ? fade->baseScale() : markT->localScale();
    markT->setParent(nullptr);
    markT->setRotation(glm::rotation(glm::vec3(0.f, 1.f, 0.f), hit.normal));
    // The holder takes the surface's turn and undoes its scale, so the mark keeps its size on scaled objects
    // and still moves with them.
    pooled.transform().setParent(&onto);
    pooled.transform().setRotation(onto.rotation());
    pooled.transform().setLocalScale(cancelling(onto.localScale()));
    markT->setParent(&pooled.transform());
    eng::Random& rnd = world().random();
    if (meleeAttack) {
        markT->setLocalScale(formerScale);
        markT->rotate({0.f, static_cast<float>(rnd.range(-kScratchTurn, kScratchTurn)), 0.f});
    } else {
        const float change = rnd.range(-kHoleSizeChange, kHoleSizeChange);
        markT->setLocalScale(formerScale + glm::vec3(change, 0.f, change));
        markT->rotate({0.f, static_cast<float>(rnd.range(-kHoleTurn, kHoleTurn)), 0.f});
    }
    ++marksMade;
    lastMark = &pooled;
}
