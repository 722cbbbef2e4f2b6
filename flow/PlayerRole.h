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

// The player's role has two meanings, and each reader asks for one of them by name:
// - the saved role: what the menu saved in "PREF_ROLE"; savedRole() below. An in-level role choice leaves it.
// - the level role: what this level is played as; GameStat::levelRole() (the level flow's choice: the saved
//   role at start, or the in-level choice) and MonsterTransformManager::levelRole() (the role it applied to
//   the player's body). docs/ARCHITECTURE.md lists which reader uses which.
PlayerRole savedRole(const eng::KeyValueStore& store);
