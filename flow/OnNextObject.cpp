/*
 * Schedules one delayed switch: start() queues ActiveNewObject(), which shows the next object
 * before it may hide its own.
 */
#include "flow/OnNextObject.h"

#include "platform/core/SceneRefs.h"

void OnNextObject::bindMethods(eng::MethodTable<OnNextObject>& t) {
    ENG_BIND(t, ActiveNewObject);
}

void OnNextObject::start() {
    invoke(&OnNextObject::ActiveNewObject, _timeToOnNextObject);
}

void OnNextObject::ActiveNewObject() {
    setActiveIfSet(_objectToOn, true);
    if (isDeActivateThisObject) {
        gameObject().setActive(false);
    }
}
