/*
 * Holds the names of the controls in three fixed tables and hands them out together as one
 * eng::ControlNames object. A name added to a table needs no count changed, since the array sizes
 * are taken from the lists. The tables are constants, so nothing here changes while the game runs.
 */
#pragma once

#include "platform/input/InputScript.h"

#include <string_view>

// Every touch-control button, axis and key the game reads (the player's input, the demo, the debug keys):
// input scripts are checked against them. tests/player/ControlNamesTest.cpp keeps the list in step with the
// names the code reads.
namespace controls {

// Kept in alphabetical order, which makes a missing or double name easy to spot. The weapon slots
// are written out one by one from 0 to 9, so a further slot needs its own entry. The inline
// keyword gives the whole program one copy of the array, however many files include this header.
inline constexpr std::string_view kButtons[] = {"Back",
                                                "Bullet Time",
                                                "Crouch",
                                                "Drop Weapon",
                                                "Fire",
                                                "Fire Mode",
                                                "Forward",
                                                "Help",
                                                "Holster Weapon",
                                                "Jump",
                                                "Lean Left",
                                                "Lean Right",
                                                "Left",
                                                "Main Menu",
                                                "Melee Attack",
                                                "Pause",
                                                "Prone",
                                                "Reload",
                                                "Right",
                                                "Select Next Grenade",
                                                "Select Next Weapon",
                                                "Select Previous Weapon",
                                                "Select Weapon 0",
                                                "Select Weapon 1",
                                                "Select Weapon 2",
                                                "Select Weapon 3",
                                                "Select Weapon 4",
                                                "Select Weapon 5",
                                                "Select Weapon 6",
                                                "Select Weapon 7",
                                                "Select Weapon 8",
                                                "Select Weapon 9",
                                                "Test",
                                                "Throw Grenade",
                                                "Toggle Camera",
                                                "Toggle Deadzone Aiming",
                                                "Toggle Flashlight",
                                                "Use",
                                                "Zoom"};

// Joystick, mouse and pad axes share one list; the X and Y of a stick are separate entries.
inline constexpr std::string_view kAxes[] = {
    "Joystick Look X", "Joystick Look Y", "Joystick Move X", "Joystick Move Y", "Mouse Scroll Wheel",
    "Mouse X",         "Mouse Y",         "Xbox Dpad X",     "Xbox Dpad Y",     "Xbox R Trigger"};

// An array whose size is deduced needs at least one entry, so this list cannot simply be emptied.
inline constexpr std::string_view kKeys[] = {"K"};

// The object is built on the first call and shared by later ones; the language makes that first
// construction thread-safe.
inline const eng::ControlNames& names() {
    static const eng::ControlNames all{kButtons, kAxes, kKeys};
    return all;
}

} // namespace controls
