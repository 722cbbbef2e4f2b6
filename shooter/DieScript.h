#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"

#include <vector>

// A tactical agent's death hook: counts the kill, asks for a replacement, shows a drop and raises the
// agent's survival event.
class DieScript : public eng::Component {
    ENG_CLASS(DieScript, eng::Component)

    std::vector<eng::Ref<eng::GameObject>> Droppage;
    eng::Ref<eng::GameObject> AnimatedObject; // with an audio source and a DestroyAfterSomeTime
    bool flag = false;
    int Val = 0;
    eng::Ref<eng::GameObject> IndicatorScr;
    eng::Ref<eng::GameObject> WolfParticle;
    int EnemyNumberToBeOn = 0;

    void start() override;
    void DieFunction();

    static void bindMethods(eng::MethodTable<DieScript>& t);

private:
    void countAndReplace();
    void drop();
};

// A scene event raised by a tactical agent's death hook.
class SurvivalDie : public eng::Component {
    ENG_CLASS(SurvivalDie, eng::Component)
    eng::SceneEvent<> onDie;
};
