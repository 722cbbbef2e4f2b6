/*
 * Pins the texts under which progress and settings are saved, since changing one would make values
 * in existing saves unreachable. One test walks a table that pairs constants with literal texts
 * and rejects duplicates; the other checks the functions that build a key from a prefix and an
 * index. A new constant is covered only once it has a row in the table.
 */
#include "flow/PrefKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace {

// The text is written out a second time on purpose: deriving it from the constant would let a
// changed key pass. Spelling follows no single pattern, as "PREF_ROLE", "Game Type" and
// "firstObjectShown" show, so rows must be copied exactly.
struct KeyText {
    std::string_view constant;
    std::string_view text;
};

// The save format: each constant against the text a player's file holds.
const KeyText kKeys[] = {
    {keys::Level, "Level"},
    {keys::PrefRole, "PREF_ROLE"},
    {keys::SelectedMonsterIndex, "SelectedMonsterIndex"},
    {keys::SelectedHumanIndex, "SelectedHumanIndex"},
    {keys::HideLevel, "HideLevel"},
    {keys::SeekLevel, "SeekLevel"},
    {keys::FirstTimeGameStarted, "FirstTimeGameStarted"},
    {keys::FirstTimeCoins, "FirstTimeCoins"},
    {keys::ModePanel, "ModePanel"},
    {keys::Coins, "Coins"},
    {keys::Key, "Key"},
    {keys::ScoreCoins, "Score_Coins"},
    {keys::Diamond, "Diamond"},
    {keys::Energy, "Energy"},
    {keys::RevivalCount, "RevivalCount"},
    {keys::HealthBox, "Health_Box"},
    {keys::TotalGrenades, "Total_Grenades"},
    {keys::SelectedWeapon, "Selected_Weapon"},
    {keys::UseFlamethrower, "UseFlamethrower"},
    {keys::Music, "Music"},
    {keys::Sfx, "SFX"},
    {keys::Vibration, "Vibration"},
    {keys::SensitivitySlider, "SensitivitySlider"},
    {keys::AutoShoot, "AutoShoot"},
    {keys::AutoAssist, "AutoAssist"},
    {keys::BloodColor, "BloodColor"},
    {keys::CurrentEnvironment, "CurrentEnvironment"},
    {keys::AnyLevel, "AnyLevel"},
    {keys::WeeklyCount, "WeeklyCount"},
    {keys::RemoveAdCount, "RemoveAdCount"},
    {keys::TotalKills, "TotalKills"},
    {keys::TotalHeadshots, "TotalHeadshots"},
    {keys::GrenadeTutorial, "GrenadeTutorial"},
    {keys::MedkitTutorial, "MedkitTutorial"},
    {keys::GameType, "Game Type"},
    {keys::IconNum, "IconNum"},
    {keys::ConsentAd, "ConsentAd"},
    {keys::Map2Unlocked, "Map_2_Unlocked"},
    {keys::FirstObjectShown, "firstObjectShown"},
    {keys::MusicOn, "MusicOn"},
    {keys::MusicOff, "MusicOff"},
    {keys::SoundOn, "SoundOn"},
    {keys::SoundOff, "SoundOff"},
};

TEST(PrefKeys, ConstantsHoldTheExactTexts) {
    std::set<std::string_view> seen;
    for (const KeyText& k : kKeys) {
        EXPECT_EQ(k.constant, k.text);
        // insert reports false when the text is already in the set. Two keys with one text would
        // overwrite each other's value in the store.
        EXPECT_TRUE(seen.insert(k.constant).second) << "two constants share " << k.text;
    }
}

// The index is appended without padding or separator, so 0 gives one digit and -1 keeps its sign.
// The largest int checks that all ten digits survive.
TEST(PrefKeys, FamiliesArePrefixAndDecimalIndex) {
    EXPECT_EQ(keys::gunBought(16), "GunBought16");
    EXPECT_EQ(keys::gunBought(0), "GunBought0");
    EXPECT_EQ(keys::unlockSeeker(0), "UnlockSeeker0");
    EXPECT_EQ(keys::unlockSeeker(12), "UnlockSeeker12");
    EXPECT_EQ(keys::unlockHider(3), "UnlockHider3");
    EXPECT_EQ(keys::unlockHider(-1), "UnlockHider-1");
    EXPECT_EQ(keys::gunBought(2147483647), "GunBought2147483647");
}

} // namespace
