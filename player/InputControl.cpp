/*
 * Turns the input layer's named axes and buttons into the fields the player components read. The
 * first poll in a frame, from update or from another component, does the reading, and the rest of
 * that frame sees the same values. Axes are read before buttons, because the trigger and d-pad
 * presses are worked out from the fresh axis values and those of the previous poll. Disabling the
 * component releases everything, and poll then leaves it so.
 */
#include "player/InputControl.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"

#include <array>
#include <string>

namespace {

// Built on the first call and kept, so the per-frame key scan builds no strings. Index i holds
// "Select Weapon i", for 0 to 9.
const std::array<std::string, 10>& weaponKeys() {
    static const std::array<std::string, 10> names = [] {
        std::array<std::string, 10> out;
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = "Select Weapon " + std::to_string(i);
        }
        return out;
    }();
    return names;
}

// Gives 1, -1 or 0; with both buttons held they cancel out to 0.
float buttonAxis(const eng::Input& in, const char* positive, const char* negative) {
    return (in.getButton(positive) ? 1.f : 0.f) - (in.getButton(negative) ? 1.f : 0.f);
}

// True only on the poll where the value reaches the threshold from below. With a threshold of 0.5,
// going from 0.3 to 0.6 is a press, and 0.6 to 0.7 on the next poll is not.
bool crossedUp(float last, float now, float at) {
    return now >= at && last < at;
}

} // namespace

void InputControl::poll() {
    if (!isActiveAndEnabled()) {
        return;
    }
    const std::uint64_t frame = world().time().frameCount();
    // A second read in the same frame would compare the trigger with itself and wipe out a press
    // that later readers still need.
    if (frame == polledFrame_) {
        return;
    }
    polledFrame_ = frame;
    pollAxes();
    pollButtons();
}

void InputControl::pollAxes() {
    const eng::Input& in = world().system<eng::Input>();
    const float stickY = in.getAxis("Joystick Move Y");
    // The stick and the buttons add up, so the sum is clamped: a stick at 0.7 with "Right" held
    // gives 1.7, stored as 1.
    moveX = eng::math::clamp(in.getAxis("Joystick Move X") + buttonAxis(in, "Right", "Left"), -1.f, 1.f);
    moveY = eng::math::clamp(stickY + buttonAxis(in, "Forward", "Back"), -1.f, 1.f);
    lookX = eng::math::clamp(in.getAxis("Mouse X") + in.getAxis("Joystick Look X"), -1.f, 1.f);
    lookY = eng::math::clamp(in.getAxis("Mouse Y") + in.getAxis("Joystick Look Y"), -1.f, 1.f);
    dpadX = in.getAxis("Xbox Dpad X");
    dpadY = in.getAxis("Xbox Dpad Y");
    rTrigger = in.getAxis("Xbox R Trigger");
    mouseWheel = in.getAxis("Mouse Scroll Wheel");
    // Only the stick sprints: the direction buttons walk at full speed.
    sprintHold = stickY >= sprintPush;
}

void InputControl::pollButtons() {
    const eng::Input& in = world().system<eng::Input>();
    const bool triggerDown = crossedUp(lastTrigger_, rTrigger, triggerPull);
    fireHold = in.getButton("Fire") || rTrigger >= triggerPull;
    firePress = in.getButtonDown("Fire") || triggerDown;
    xboxDpadUpPress = crossedUp(lastDpadY_, dpadY, triggerPull);
    // Stored only after both crossings are tested; any earlier and old and new would be equal and
    // no press would show.
    lastTrigger_ = rTrigger;
    lastDpadY_ = dpadY;

    reloadPress = in.getButtonDown("Reload");
    fireModePress = in.getButtonDown("Fire Mode");
    meleePress = in.getButtonDown("Melee Attack");
    flashlightPress = in.getButtonDown("Toggle Flashlight");
    zoomPress = in.getButtonDown("Zoom");
    zoomHold = in.getButton("Zoom");
    grenadeHold = in.getButton("Throw Grenade");
    grenadePress = in.getButtonDown("Throw Grenade");
    selectGrenPress = in.getButtonDown("Select Next Grenade");
    selectNextPress = in.getButtonDown("Select Next Weapon");
    selectPrevPress = in.getButtonDown("Select Previous Weapon");
    holsterPress = in.getButtonDown("Holster Weapon");
    dropPress = in.getButtonDown("Drop Weapon");
    // Reset on each poll, so a key's number lasts one frame. The scan stops at the first hit: with
    // 2 and 5 going down together, 2 wins.
    selectWeaponPress = kNoWeaponKey;
    for (std::size_t i = 0; i < weaponKeys().size(); ++i) {
        if (in.getButtonDown(weaponKeys()[i])) {
            selectWeaponPress = static_cast<int>(i);
            break;
        }
    }

    jumpPress = in.getButtonDown("Jump");
    jumpHold = in.getButton("Jump");
    crouchPress = in.getButtonDown("Crouch");
    crouchHold = in.getButton("Crouch");
    pronePress = in.getButtonDown("Prone");
    leanLeftHold = in.getButton("Lean Left");
    leanRightHold = in.getButton("Lean Right");
    usePress = in.getButtonDown("Use");
    useHold = in.getButton("Use");

    toggleCameraPress = in.getButtonDown("Toggle Camera");
    deadzonePress = in.getButtonDown("Toggle Deadzone Aiming");
    bulletTimePress = in.getButtonDown("Bullet Time");
    pausePress = in.getButtonDown("Pause");
    menuPress = in.getButtonDown("Main Menu");
    helpPress = in.getButtonDown("Help");
    testPress = in.getButtonDown("Test");
}

void InputControl::clear() {
    fireHold = firePress = reloadPress = fireModePress = xboxDpadUpPress = meleePress = false;
    flashlightPress = zoomPress = zoomHold = grenadeHold = grenadePress = selectGrenPress = false;
    selectNextPress = selectPrevPress = holsterPress = dropPress = false;
    selectWeaponPress = kNoWeaponKey;
    jumpPress = jumpHold = crouchPress = crouchHold = pronePress = false;
    leanLeftHold = leanRightHold = usePress = useHold = sprintHold = false;
    toggleCameraPress = deadzonePress = bulletTimePress = pausePress = menuPress = helpPress = testPress =
        false;
    moveX = moveY = lookX = lookY = dpadX = dpadY = rTrigger = mouseWheel = 0.f;
    // With the previous values at zero, a trigger still pulled when polling resumes counts as a
    // new press.
    lastTrigger_ = lastDpadY_ = 0.f;
}

void InputControl::update() {
    poll();
}

// A disabled controller must not leave a held fire button behind.
void InputControl::onDisable() {
    clear();
}
