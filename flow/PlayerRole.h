#pragma once

#include <string_view>

namespace eng {
class KeyValueStore;
}

// Who the player is in a hide-and-seek level: Human hides, Monster seeks. Saved in "PREF_ROLE" as 1 for
// Monster; 0, a missing key and any other value mean Human.
enum class PlayerRole : int { Human = 0, Monster = 1 };

// The role's name, as log lines print it.
std::string_view toString(PlayerRole role);

// The role the menu saved.
PlayerRole roleFromPrefs(const eng::KeyValueStore& store);
