/*
 * Destroys the EnemyAutoDetectionPoint object, when one is set, as soon as the component starts,
 * and its own object TimeToDestroy seconds later.
 */
#include "shooter/DestroyAfterSomeTime.h"

#include "platform/core/World.h"

void DestroyAfterSomeTime::bindMethods(eng::MethodTable<DestroyAfterSomeTime>& t) {
    ENG_BIND(t, DestroyThis);
}

void DestroyAfterSomeTime::start() {
    if (EnemyAutoDetectionPoint) {
        world().destroy(*EnemyAutoDetectionPoint);
    }
    invoke(&DestroyAfterSomeTime::DestroyThis, TimeToDestroy);
}

void DestroyAfterSomeTime::DestroyThis() {
    world().destroy(gameObject());
}
