#include "shooter/DestroyAfterSomeTime2.h"

#include "platform/core/World.h"

void DestroyAfterSomeTime2::bindMethods(eng::MethodTable<DestroyAfterSomeTime2>& t) {
    t.bind("DestroyThis", &DestroyAfterSomeTime2::DestroyThis);
}

void DestroyAfterSomeTime2::start() {
    invoke("DestroyThis", TimeToDestroy);
}

void DestroyAfterSomeTime2::DestroyThis() {
    world().destroy(gameObject());
}
