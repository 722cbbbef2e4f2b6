// The three environments' measures. Each keeps the road from both spawn points clear for a dozen metres
// forward and to the right, so a player who walks, turns and jumps meets no wall.
#include "scenes/EnvironmentScenes.h"

namespace scenes {

namespace {

// Positions are x and z on a floor centred on the origin, so this one reaches 20 to each side and
// 28 to front and back. The room covers x -8 to 8 and z 6 to 18, which puts the second portal and
// the Cargo Log inside it and the other two tasks in the yard.
EnvironmentLayout dockyard() {
    return {
        .sceneName = "Dockyard (Only Env 1s)",
        .title = "Dockyard",
        .roomName = "Warehouse",
        .floorSize = {40.f, 56.f},
        .wallHeight = 4.f,
        .roomCenter = {0.f, 12.f},
        .roomSize = {16.f, 12.f},
        .hiderSpawn = {6.f, -20.f},
        .seekerSpawn = {-12.f, -22.f},
        .portal1 = {-15.f, -18.f},
        .portal2 = {-5.f, 15.f},
        .tasks = {{
            {"Crane Panel", "Start the crane at its control panel", {-14.f, -4.f}},
            {"Cargo Log", "Sign the cargo log in the warehouse", {4.f, 14.f}},
            {"Fuse Box", "Fix the fuse box by the quay", {14.f, 2.f}},
        }},
        .music = "Dockyard Harbour Loop",
        .coins = {{1.f, -16.f}, {-4.f, -12.f}, {-9.f, -8.f}},
        .floorTag = "Stone", // the quay's concrete
    };
}

// The room covers x -15 to 3 and z 4 to 16, with the second portal and the Ticket Booth inside. No
// floor tag is given, so the struct's default applies.
EnvironmentLayout amusementPark() {
    return {
        .sceneName = "AmusementPark _Env 2nd",
        .title = "AmusementPark",
        .roomName = "Ticket Hall",
        .floorSize = {48.f, 48.f},
        .wallHeight = 3.5f,
        .roomCenter = {-6.f, 10.f},
        .roomSize = {18.f, 12.f},
        .hiderSpawn = {8.f, -18.f},
        .seekerSpawn = {-14.f, -20.f},
        .portal1 = {16.f, -16.f},
        .portal2 = {0.f, 13.f},
        .tasks = {{
            {"Ticket Booth", "Print a ticket at the booth", {-10.f, 12.f}},
            {"Carousel Lever", "Pull the carousel lever", {12.f, 4.f}},
            {"Prize Stand", "Collect the prize at the stand", {-18.f, -6.f}},
        }},
        .music = "AmusementPark Organ Loop",
        .coins = {{2.f, -8.f}, {-1.f, -3.f}},
    };
}

// The room covers x -3 to 11 and z 3 to 13, with the second portal and the Generator inside. The
// floor ends at z 22, which leaves 9 behind the room for the exit pen.
EnvironmentLayout snow() {
    return {
        .sceneName = "Snow Env3rd",
        .title = "Snow",
        .roomName = "Lodge",
        .floorSize = {36.f, 44.f},
        .wallHeight = 3.f,
        .roomCenter = {4.f, 8.f},
        .roomSize = {14.f, 10.f},
        .hiderSpawn = {-6.f, -16.f},
        .seekerSpawn = {10.f, -18.f},
        .portal1 = {-14.f, -18.f},
        .portal2 = {0.f, 11.f},
        .tasks = {{
            {"Generator", "Start the lodge's generator", {8.f, 10.f}},
            {"Radio", "Call for help on the radio", {-12.f, 4.f}},
            {"Firewood", "Stack the firewood", {12.f, -6.f}},
        }},
        .music = "Snow Wind Loop",
        .coins = {{-2.f, -10.f}, {1.f, -3.f}},
    };
}

} // namespace

// The order is part of the contract, since fillEnemyManager pairs it with its lists by index. The
// array is static, so references to its layouts stay valid after the call.
const std::array<EnvironmentLayout, 3>& environmentLayouts() {
    static const std::array<EnvironmentLayout, 3> layouts = {dockyard(), amusementPark(), snow()};
    return layouts;
}

} // namespace scenes
