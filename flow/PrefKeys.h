#pragma once

#include <string>
#include <string_view>

// Every key the game keeps in the key-value store. The texts are the save format: case and spaces matter.
// Reads default to 0 unless a group says otherwise; flags are written as 1.
namespace keys {

// Level flow (int): chosen level index (0-based), role (1 Monster, anything else Human), per-role progress
// (-1 after the first menu visit), first-run markers, 1 when the menu opens on its mode panel.
inline constexpr std::string_view Level = "Level";
inline constexpr std::string_view PrefRole = "PREF_ROLE";
inline constexpr std::string_view HideLevel = "HideLevel";
inline constexpr std::string_view SeekLevel = "SeekLevel";
inline constexpr std::string_view FirstTimeGameStarted = "FirstTimeGameStarted";
inline constexpr std::string_view FirstTimeCoins = "FirstTimeCoins";
inline constexpr std::string_view ModePanel = "ModePanel";
inline constexpr std::string_view AnyLevel = "AnyLevel";
inline constexpr std::string_view FirstObjectShown = "firstObjectShown";
inline constexpr std::string_view Map2Unlocked = "Map_2_Unlocked";

// Characters (int): the shop's chosen index per role; the role manager reads them with default -1, the
// menus and the shop with 0.
inline constexpr std::string_view SelectedMonsterIndex = "SelectedMonsterIndex";
inline constexpr std::string_view SelectedHumanIndex = "SelectedHumanIndex";

// Wallet and pick-ups (int, default 0): "Energy" may go negative.
inline constexpr std::string_view Coins = "Coins";
inline constexpr std::string_view Key = "Key";
inline constexpr std::string_view ScoreCoins = "Score_Coins";
inline constexpr std::string_view Diamond = "Diamond";
inline constexpr std::string_view Energy = "Energy";
inline constexpr std::string_view RevivalCount = "RevivalCount";
inline constexpr std::string_view HealthBox = "Health_Box";
inline constexpr std::string_view TotalGrenades = "Total_Grenades";

// Weapons (int, default 0): weapon to equip after a revive, 1 to start the next level with the flamethrower.
inline constexpr std::string_view SelectedWeapon = "Selected_Weapon";
inline constexpr std::string_view UseFlamethrower = "UseFlamethrower";

// Audio switches (string): "Music" reads "MusicOn" at the sound gates and "" at level start-up; "SFX" reads
// "SoundOn" in the settings and "" at level start-up.
inline constexpr std::string_view Music = "Music";
inline constexpr std::string_view MusicOn = "MusicOn";
inline constexpr std::string_view MusicOff = "MusicOff";
inline constexpr std::string_view Sfx = "SFX";
inline constexpr std::string_view SoundOn = "SoundOn";
inline constexpr std::string_view SoundOff = "SoundOff";

// Settings: "Vibration" (int, default 1); "SensitivitySlider" (float; the slider offers 0.2 to 2.5 and
// defaults to 1.0, the look reads 4.0 when nothing is saved); the rest int,
// default 0, except "CurrentEnvironment" (int, default 1).
inline constexpr std::string_view Vibration = "Vibration";
inline constexpr std::string_view SensitivitySlider = "SensitivitySlider";
inline constexpr std::string_view AutoShoot = "AutoShoot";
inline constexpr std::string_view AutoAssist = "AutoAssist";
inline constexpr std::string_view BloodColor = "BloodColor";
inline constexpr std::string_view CurrentEnvironment = "CurrentEnvironment";
inline constexpr std::string_view GameType = "Game Type";

// Counters and markers (int, default 0).
inline constexpr std::string_view WeeklyCount = "WeeklyCount";
inline constexpr std::string_view RemoveAdCount = "RemoveAdCount";
inline constexpr std::string_view TotalKills = "TotalKills";
inline constexpr std::string_view TotalHeadshots = "TotalHeadshots";
inline constexpr std::string_view GrenadeTutorial = "GrenadeTutorial";
inline constexpr std::string_view MedkitTutorial = "MedkitTutorial";

// Ads and cross-promotion (int, default 0): icon index, 1 once the consent panel was accepted.
inline constexpr std::string_view IconNum = "IconNum";
inline constexpr std::string_view ConsentAd = "ConsentAd";

// Key families (int, default 0; 1 means owned): prefix + decimal index, no separator ("GunBought16").
inline constexpr std::string_view GunBoughtPrefix = "GunBought";
inline constexpr std::string_view UnlockSeekerPrefix = "UnlockSeeker";
inline constexpr std::string_view UnlockHiderPrefix = "UnlockHider";

std::string gunBought(int weaponNumber);
std::string unlockSeeker(int index); // monster characters
std::string unlockHider(int index);  // human characters

} // namespace keys
