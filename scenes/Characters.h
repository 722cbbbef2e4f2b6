#pragma once

#include <array>

namespace scenes {

// The characters of each role, in one order for the menu's shop and the level's role manager: an index the
// shop saves names the same character in the level. Each comes with its shop price (1: one rewarded ad).
struct Character {
    const char* name;
    int price;
};

inline constexpr std::array<Character, 3> kMonsterCharacters = {
    {{"Ghoul", 0}, {"Brute", 250}, {"Stalker", 1}}};
inline constexpr std::array<Character, 2> kHumanCharacters = {{{"Mia", 0}, {"Leo", 300}}};

} // namespace scenes
