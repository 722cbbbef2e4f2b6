#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

#include <string>

// The scene's general relay: raises its own scene events at moments of its object's life, on trigger contact
// with objects of one tag, after a delay and from an animation event, and offers small operations that scene
// events name (hide, destroy or copy an object, freeze time) plus empty hooks.
class CustomEvents : public eng::Component {
    ENG_CLASS(CustomEvents, eng::Component)

    static void bindMethods(eng::MethodTable<CustomEvents>& t);

    bool DisableOrNot = false;
    float TimeToDisable = 5.f;
    float DelayEventTime = 5.f;
    std::string TriggerTagToDetect = "Player";

    eng::SceneEvent<> AwakeEvent;
    eng::SceneEvent<> OnStartEvent;
    eng::SceneEvent<> OnEnableEvent;
    eng::SceneEvent<> OnDisableEvent;
    eng::SceneEvent<> OnDestroyEvent;
    eng::SceneEvent<> OnTriggerEnterEvent;
    eng::SceneEvent<> OnTriggerStayEvent;
    eng::SceneEvent<> OntriggerExitEvent;
    eng::SceneEvent<> EventAfterTime;
    eng::SceneEvent<> EventAfterTimeGetInGetOut;
    eng::SceneEvent<> OnAnimationEndEvent;

    void AnimationEndEvent();
    void DestroyMyself();
    void DestroyGameobject(eng::GameObject* obj);
    void DisableGameObject(eng::GameObject* obj);
    void InstantiatGameobject(eng::GameObject* obj);
    void OnStoreEnable();
    void OnStoreDisable();

    // Hooks that scene events may name; they do nothing.
    void giveCommand(std::string cmd);
    void ActionOnStore() {}
    void TaskCompleted() {}
    void MainPanelUi(int OnOff);
    void AddMats(int num);
    void SubMats(int num);
    void HealPlayer(int num);
    void BuyBoostBtn() {}
    void CallDialougeFun() {}
    void PickGun() {}
    void HandleFactions(int HST);
    void HudCanvasToggle(int toggle);

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerStay(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

private:
    eng::Routine raiseAfterEnable();
    eng::Routine hideAfterEnable();
    eng::Routine raiseAfterStart();
    bool detects(const eng::Collider& other) const;
};
