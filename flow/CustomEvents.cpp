/*
 * Turns component callbacks, tag-filtered trigger contacts and timed waits into events. Most
 * callbacks invoke their event at once, while the delayed ones go through routines that wait
 * first. In the other direction, some of the methods bound by name act on this object, on an
 * object passed in or on the world's time scale.
 */
#include "flow/CustomEvents.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

void CustomEvents::bindMethods(eng::MethodTable<CustomEvents>& t) {
    ENG_BIND(t, AnimationEndEvent);
    ENG_BIND(t, DestroyMyself);
    ENG_BIND(t, DestroyGameobject);
    ENG_BIND(t, DisableGameObject);
    ENG_BIND(t, InstantiatGameobject);
    ENG_BIND(t, OnStoreEnable);
    ENG_BIND(t, OnStoreDisable);
    ENG_BIND(t, giveCommand);
    ENG_BIND(t, ActionOnStore);
    ENG_BIND(t, TaskCompleted);
    ENG_BIND(t, MainPanelUi);
    ENG_BIND(t, AddMats);
    ENG_BIND(t, SubMats);
    ENG_BIND(t, HealPlayer);
    ENG_BIND(t, BuyBoostBtn);
    ENG_BIND(t, CallDialougeFun);
    ENG_BIND(t, PickGun);
    ENG_BIND(t, HandleFactions);
    ENG_BIND(t, HudCanvasToggle);
}

void CustomEvents::awake() {
    AwakeEvent.invoke();
}

// Each enable starts its own pair of delays; hiding the object stops them, so they fire only when the object
// stays shown for the whole delay.
void CustomEvents::onEnable() {
    OnEnableEvent.invoke();
    startRoutine(&CustomEvents::raiseAfterEnable);
    if (DisableOrNot) {
        startRoutine(&CustomEvents::hideAfterEnable);
    }
}

void CustomEvents::start() {
    OnStartEvent.invoke();
    // Shares DelayEventTime with the wait begun in onEnable, but a later enable does not start
    // this one again.
    startRoutine(&CustomEvents::raiseAfterStart);
}

void CustomEvents::onDisable() {
    OnDisableEvent.invoke();
}

void CustomEvents::onDestroy() {
    OnDestroyEvent.invoke();
}

// The tag is read from the collider's own object, so a tag set only on its parent does not match.
bool CustomEvents::detects(const eng::Collider& other) const {
    return other.gameObject().compareTag(TriggerTagToDetect);
}

void CustomEvents::onTriggerEnter(eng::Collider& other) {
    if (detects(other)) {
        OnTriggerEnterEvent.invoke();
    }
}

void CustomEvents::onTriggerStay(eng::Collider& other) {
    if (detects(other)) {
        OnTriggerStayEvent.invoke();
    }
}

void CustomEvents::onTriggerExit(eng::Collider& other) {
    if (detects(other)) {
        OntriggerExitEvent.invoke();
    }
}

eng::Routine CustomEvents::raiseAfterEnable() {
    co_await eng::waitSeconds(DelayEventTime);
    EventAfterTimeGetInGetOut.invoke();
}

eng::Routine CustomEvents::hideAfterEnable() {
    // Hiding also stops raiseAfterEnable: with TimeToDisable 2 and DelayEventTime 3,
    // EventAfterTimeGetInGetOut does not fire for that enable.
    co_await eng::waitSeconds(TimeToDisable);
    gameObject().setActive(false);
}

eng::Routine CustomEvents::raiseAfterStart() {
    co_await eng::waitSeconds(DelayEventTime);
    EventAfterTime.invoke();
}

void CustomEvents::AnimationEndEvent() {
    OnAnimationEndEvent.invoke();
}

void CustomEvents::DestroyMyself() {
    world().destroy(gameObject());
}

void CustomEvents::DestroyGameobject(eng::GameObject* obj) {
    if (obj) {
        world().destroy(*obj);
    }
}

void CustomEvents::DisableGameObject(eng::GameObject* obj) {
    if (obj) {
        obj->setActive(false);
    }
}

void CustomEvents::InstantiatGameobject(eng::GameObject* obj) {
    if (!obj) {
        return;
    }
    eng::GameObject& copy = world().clone(*obj);
    // The copy takes the pose of this component's object, not that of the object it was cloned
    // from.
    copy.transform().setPositionAndRotation(transform().position(), transform().rotation());
}

void CustomEvents::OnStoreEnable() {
    // Zero stops more than the store's surroundings: SmoothMouseLook, for one, skips its update
    // while the scale is not positive.
    world().time().setTimeScale(0.f);
}

void CustomEvents::OnStoreDisable() {
    // Sets normal speed outright; a different scale in force before OnStoreEnable is not
    // remembered.
    world().time().setTimeScale(1.f);
}

void CustomEvents::giveCommand(std::string cmd) {
    (void)cmd;
}

void CustomEvents::MainPanelUi(int OnOff) {
    (void)OnOff;
}

void CustomEvents::AddMats(int num) {
    (void)num;
}

void CustomEvents::SubMats(int num) {
    (void)num;
}

void CustomEvents::HealPlayer(int num) {
    (void)num;
}

void CustomEvents::HandleFactions(int HST) {
    (void)HST;
}

void CustomEvents::HudCanvasToggle(int toggle) {
    (void)toggle;
}
