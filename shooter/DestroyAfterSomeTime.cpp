#include "shooter/DestroyAfterSomeTime.h"

#include "platform/core/World.h"

void DestroyAfterSomeTime::bindMethods(eng::MethodTable<DestroyAfterSomeTime>& t) {
    t.bind("DestroyThis", &DestroyAfterSomeTime::DestroyThis);
}

void DestroyAfterSomeTime::start() {
    if (EnemyAutoDetectionPoint) {
        world().destroy(*EnemyAutoDetectionPoint);
    }
    invoke("DestroyThis", TimeToDestroy);
}

void DestroyAfterSomeTime::DestroyThis() {
    world().destroy(gameObject());
}
