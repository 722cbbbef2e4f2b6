/*
 * The delay is armed in onEnable rather than start, so an object shown again is hidden again.
 */
#include "flow/AutoDisableObject.h"

#include "platform/core/GameObject.h"

void AutoDisableObject::bindMethods(eng::MethodTable<AutoDisableObject>& t) {
    t.bind("DisabeObject", &AutoDisableObject::DisabeObject);
}

void AutoDisableObject::onEnable() {
    invoke(&AutoDisableObject::DisabeObject, Time);
}

void AutoDisableObject::DisabeObject() {
    gameObject().setActive(false);
}
