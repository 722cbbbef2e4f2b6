/*
 * Schedules one delayed DestroyThis at start, which takes the whole game object rather than just
 * this component.
 */
#include "shooter/DestroyAfterSomeTime2.h"

#include "platform/core/World.h"

void DestroyAfterSomeTime2::bindMethods(eng::MethodTable<DestroyAfterSomeTime2>& t) {
    ENG_BIND(t, DestroyThis);
}

void DestroyAfterSomeTime2::start() {
    invoke(&DestroyAfterSomeTime2::DestroyThis, TimeToDestroy);
}

void DestroyAfterSomeTime2::DestroyThis() {
    world().destroy(gameObject());
}
