/*
 * Maps a role to its name and the stored number to a role, with Human as fallback.
 */
#include "flow/PlayerRole.h"

#include "flow/PrefKeys.h"
#include "platform/store/KeyValueStore.h"

std::string_view toString(PlayerRole role) {
    return role == PlayerRole::Monster ? "Monster" : "Human";
}

PlayerRole savedRole(const eng::KeyValueStore& store) {
    return store.getInt(keys::PrefRole, 0) == 1 ? PlayerRole::Monster : PlayerRole::Human;
}
