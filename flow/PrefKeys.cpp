/*
 * Builds the store keys of the three numbered families. Saved flags are found only under exactly
 * these texts.
 */
#include "flow/PrefKeys.h"

namespace keys {

namespace {

// The number is not padded: index 3 ends in "3", not "03".
std::string indexed(std::string_view prefix, int index) {
    std::string key(prefix);
    key += std::to_string(index);
    return key;
}

} // namespace

std::string gunBought(int weaponNumber) {
    return indexed(GunBoughtPrefix, weaponNumber);
}

std::string unlockSeeker(int index) {
    return indexed(UnlockSeekerPrefix, index);
}

std::string unlockHider(int index) {
    return indexed(UnlockHiderPrefix, index);
}

} // namespace keys
