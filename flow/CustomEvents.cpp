/*
 * Passes engine callbacks on to scene events, and binds operations that scene events can call by
 * name. Life-cycle callbacks raise their event at once, trigger callbacks first check the other
 * object's tag, and routines raise or hide after a wait. The operations act directly on the world,
 * and several bound methods are empty hooks.
 */
#include "flow/CustomEvents.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

// The strings are the names scene events refer to, so their spelling, as in InstantiatGameobject,
// must stay in step with the scenes.
void CustomEvents::bindMethods(eng::MethodTable<CustomEvents>& t) {
    t.bind("AnimationEndEvent", &CustomEvents::AnimationEndEvent);
    t.bind("DestroyMyself", &CustomEvents::DestroyMyself);
    t.bind("DestroyGameobject", &CustomEvents::DestroyGameobject);
    t.bind("DisableGameObject", &CustomEvents::DisableGameObject);
    t.bind("InstantiatGameobject", &CustomEvents::InstantiatGameobject);
    t.bind("OnStoreEnable", &CustomEvents::OnStoreEnable);
    t.bind("OnStoreDisable", &CustomEvents::OnStoreDisable);
    t.bind("giveCommand", &CustomEvents::giveCommand);
    t.bind("ActionOnStore", &CustomEvents::ActionOnStore);
    t.bind("TaskCompleted", &CustomEvents::TaskCompleted);
    t.bind("MainPanelUi", &CustomEvents::MainPanelUi);
    t.bind("AddMats", &CustomEvents::AddMats);
    t.bind("SubMats", &CustomEvents::SubMats);
    t.bind("HealPlayer", &CustomEvents::HealPlayer);
    t.bind("BuyBoostBtn", &CustomEvents::BuyBoostBtn);
    t.bind("CallDialougeFun", &CustomEvents::CallDialougeFun);
    t.bind("PickGun", &CustomEvents::PickGun);
    t.bind("HandleFactions", &CustomEvents::HandleFactions);
    t.bind("HudCanvasToggle", &CustomEvents::HudCanvasToggle);
}

void CustomEvents::awake() {
    AwakeEvent.invoke();
}

// Each enable starts its own pair of delays; hiding the object stops them, so they fire only when the object
// stays shown for the whole delay.
void CustomEvents::onEnable() {
    OnEnableEvent.invoke();
    startRoutine(&CustomEvents::raiseAfterEnable);
    // Read at the moment of enabling: changing the flag later neither starts nor cancels a hide
    // for this showing.
    if (DisableOrNot) {
        startRoutine(&CustomEvents::hideAfterEnable);
    }
}

void CustomEvents::start() {
    OnStartEvent.invoke();
    // Begun here and not in onEnable, so showing the object again does not restart this delay.
    startRoutine(&CustomEvents::raiseAfterStart);
}

void CustomEvents::onDisable() {
    OnDisableEvent.invoke();
}

void CustomEvents::onDestroy() {
    OnDestroyEvent.invoke();
}

// The tag is read from the object that holds the collider, not from its parents.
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

// Shares DelayEventTime with raiseAfterStart but raises a different event. If TimeToDisable is
// shorter, say 2 against 5 seconds, hiding comes first and this event is not raised for that
// showing.
eng::Routine CustomEvents::raiseAfterEnable() {
    co_await eng::waitSeconds(DelayEventTime);
    EventAfterTimeGetInGetOut.invoke();
}

eng::Routine CustomEvents::hideAfterEnable() {
    co_await eng::waitSeconds(TimeToDisable);
    // Deactivating also leads to onDisable, so OnDisableEvent follows from this timed hide as
    // well.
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
    // The copy goes to this relay's position and rotation, not to those of the object it was
    // cloned from.
    copy.transform().setPositionAndRotation(transform().position(), transform().rotation());
}

void CustomEvents::OnStoreEnable() {
    // The scale belongs to the world, not to this object, and stays at zero until something sets
    // it again.
    world().time().setTimeScale(0.f);
}

void CustomEvents::OnStoreDisable() {
    // Goes back to 1 and not to the scale before OnStoreEnable, so a slow-motion value such as 0.5
    // is lost.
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
