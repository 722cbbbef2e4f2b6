/*
 * On awake, the captain's list is replaced by a copy of this one.
 */
#include "shooter/SquadMemberSetter.h"

#include "platform/log/Log.h"

void SquadMemberSetter::awake() {
    ENG_FAIL_IF(!captain, "SquadMemberSetter on '{}': captain is not set; the squad has no leader", name());
    captain->squadMembers = squadMembers;
}
