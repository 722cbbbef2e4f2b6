/*
 * Answers a kill in two steps: InstantiateEnemy draws a template index into a, and
 * InstantiateEnemy2, kDelay seconds later, places that template at the first tagged point and
 * destroys the point. flag and Min carry over between calls and decide whether the first point is
 * close enough.
 */
#include "shooter/CreateNewEnemyForPlayer.h"

#include "flow/LayersAndTags.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "shooter/EnemyCounter.h"

#include <glm/glm.hpp>

void CreateNewEnemyForPlayer::bindMethods(eng::MethodTable<CreateNewEnemyForPlayer>& t) {
    ENG_BIND(t, InstantiateEnemy);
    ENG_BIND(t, InstantiateEnemy2);
}

void CreateNewEnemyForPlayer::InstantiateEnemy(int EnemyNumber) {
    (void)EnemyNumber;
    a = world().random().range(0, kTemplates);
    invoke(&CreateNewEnemyForPlayer::InstantiateEnemy2, kDelay);
}

void CreateNewEnemyForPlayer::markAt(eng::GameObject& point) {
    if (!PositionToInstantiateEnemy) {
        return;
    }
    eng::Transform& marker = PositionToInstantiateEnemy->transform();
    // The marker's rotation is not taken from the point, so an enemy placed by the marker gets the
    // marker's rotation.
    marker.setParent(point.transform().parent(), true);
    marker.setPosition(point.transform().position());
}

// Kills may run past the total (a scene-bound counter call counts too): no replacement once it is reached.
void CreateNewEnemyForPlayer::InstantiateEnemy2() {
    const EnemyCounter* counter = getComponent<EnemyCounter>();
    // A missing counter does not hold the replacement back.
    if (counter && counter->AllKilled()) {
        return;
    }
    EnemyPoints.clear();
    Distances.clear();
    const glm::vec3 player = Player_ ? Player_->transform().position() : glm::vec3(0.f);
    for (eng::GameObject* point : world().findAllWithTag(tags::EnemyPoint)) {
        EnemyPoints.emplace_back(point);
        Distances.push_back(glm::distance(player, point->transform().position()));
    }
    if (EnemyPoints.empty()) {
        return;
    }
    eng::GameObject& first = *EnemyPoints.front();
    if (flag) {
        Min = Distances.front();
        markAt(first);
        flag = false;
    }
    // With flag set on entry, Min has just become this same distance, so the test lets the call
    // through. With flag already clear it can refuse: Min 12 and a first point 20 away bring no
    // enemy.
    if (Distances.front() > Min) {
        return;
    }
    markAt(first);
    if (a < 0 || a >= static_cast<int>(EnemyToInstantite.size()) ||
        !EnemyToInstantite[static_cast<std::size_t>(a)]) {
        eng::logWarningF(
            "CreateNewEnemyForPlayer: no enemy template {} (EnemyToInstantite has {}); no replacement", a,
            EnemyToInstantite.size());
        return;
    }
    eng::GameObject& enemy = world().instantiate(EnemyToInstantite[static_cast<std::size_t>(a)]);
    const eng::Transform* at =
        PositionToInstantiateEnemy ? &PositionToInstantiateEnemy->transform() : &first.transform();
    enemy.transform().setPositionAndRotation(at->position(), at->rotation());
    enemy.transform().setParent(nullptr, true);
    // Destroyed last, because at may point to its transform; the early returns above leave the
    // point for a later call.
    world().destroy(first);
}
