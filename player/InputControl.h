#pragma once

#include "platform/core/Component.h"

#include <cstdint>

// Reads the touch-control layer into plain fields once a frame, so every player component sees the same
// input. A press is true only in the frame its button went down; a hold while the button is down.
class InputControl : public eng::Component {
    ENG_CLASS(InputControl, eng::Component)
public:
    static constexpr int kNoWeaponKey = -1;

    // Weapon.
    bool fireHold = false; // "Fire" held or the right trigger pulled
    bool firePress = false;
    bool reloadPress = false;
    bool fireModePress = false;
    bool xboxDpadUpPress = false; // the d-pad pushed up: the second fire-mode button
    bool meleePress = false;
    bool flashlightPress = false;
    bool zoomPress = false;
    bool zoomHold = false;
    bool grenadeHold = false; // "Throw Grenade" held
    bool grenadePress = false;
    bool selectGrenPress = false; // "Select Next Grenade"
    bool selectNextPress = false;
    bool selectPrevPress = false;
    bool holsterPress = false;
    bool dropPress = false;
    int selectWeaponPress = kNoWeaponKey; // N of the lowest "Select Weapon N" that went down
    float mouseWheel = 0.f;

    // Body.
    bool jumpPress = false;
    bool jumpHold = false;
    bool crouchPress = false;
    bool crouchHold = false;
    bool pronePress = false;
    bool leanLeftHold = false;
    bool leanRightHold = false;
    bool usePress = false;
    bool useHold = false;
    bool sprintHold = false; // the move stick pushed forward to its edge

    // View and menus.
    bool toggleCameraPress = false;
    bool deadzonePress = false; // "Toggle Deadzone Aiming"
    bool bulletTimePress = false;
    bool pausePress = false;
    bool menuPress = false;
    bool helpPress = false;
    bool testPress = false;

    // Axes, -1..1: the move stick plus the direction buttons, the look pad plus the look stick.
    float moveX = 0.f;
    float moveY = 0.f;
    float lookX = 0.f;
    float lookY = 0.f;
    float dpadX = 0.f;
    float dpadY = 0.f;
    float rTrigger = 0.f;

    // Tuning.
    float sprintPush = 0.95f; // forward push of the move stick that sprints
    float triggerPull = 0.5f; // axis value at which the trigger and the d-pad count as pressed

    // Reads the layer. Runs once a frame: a component that needs this frame's input before this one's
    // every-frame step (a physics step) calls it first; later calls in the frame do nothing, and so does a
    // disabled controller.
    void poll();
    // Every field back to released and centred.
    void clear();

    void update() override;
    void onDisable() override;

private:
    void pollButtons();
    void pollAxes();

    std::uint64_t polledFrame_ = 0;
    float lastTrigger_ = 0.f;
    float lastDpadY_ = 0.f;
};
