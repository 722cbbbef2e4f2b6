#include "flow/AutoDisableObject.h"

#include "platform/core/GameObject.h"

void AutoDisableObject::bindMethods(eng::MethodTable<AutoDisableObject>& t) {
    ENG_BIND(t, DisabeObject);
}

// A hide still pending from an earlier show would cut this one short: each show gets its full time.
void AutoDisableObject::onEnable() {
    cancelInvoke(&AutoDisableObject::DisabeObject);
    invoke(&AutoDisableObject::DisabeObject, Time);
}

void AutoDisableObject::DisabeObject() {
    gameObject().setActive(false);
}
