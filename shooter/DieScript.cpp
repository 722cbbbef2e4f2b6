/*
 * Handles a tactical agent's death once: flag, set in start, lets only the first DieFunction count
 * the kill, show a drop and switch on the body's sound and removal. Each call, the first included,
 * raises the survival event when there is one.
 */
#include "shooter/DieScript.h"

#include "flow/GameStat.h"
#include "flow/LayersAndTags.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "shooter/DestroyAfterSomeTime.h"
#include "shooter/EnemyCounter.h"
#include "shooter/EnemyKills.h"

void DieScript::bindMethods(eng::MethodTable<DieScript>& t) {
    ENG_BIND(t, DieFunction);
}

void DieScript::start() {
    flag = true;
}

void DieScript::DieFunction() {
    if (flag) {
        // The count comes before the drop because drop asks AllKilled: with 9 of 10 down, this
        // kill makes it 10 and nothing drops.
        if (!gameObject().compareTag(tags::Helper)) {
            countAndReplace();
        }
        drop();
        if (AnimatedObject) {
            if (auto* source = AnimatedObject->getComponent<eng::AudioSource>()) {
                source->setEnabled(true);
            }
            if (auto* remover = AnimatedObject->getComponent<DestroyAfterSomeTime>()) {
                remover->setEnabled(true);
            }
        }
        flag = false;
    }
    if (SurvivalDie* survival = getComponent<SurvivalDie>()) {
        survival->onDie.invoke();
    }
}

void DieScript::countAndReplace() {
    kills::agentDied(world());
    if (IndicatorScr) {
        world().destroy(*IndicatorScr);
    }
    if (WolfParticle) {
        WolfParticle->setActive(true);
    }
}

// Odd levels drop from the second half of the list, even ones from the first; nothing once all are down.
void DieScript::drop() {
    eng::GameObject* scripts = world().find("Scripts");
    const GameStat* gs = scripts ? scripts->getComponent<GameStat>() : nullptr;
    const int n = static_cast<int>(Droppage.size());
    const bool odd = gs && gs->SelectedLevel % 2 != 0;
    // Integer division splits the list: for 5 items an odd level asks for range(2, 5), an even one
    // for range(0, 2). Without a GameStat the level counts as even.
    Val = odd ? world().random().range(n / 2, n) : world().random().range(0, n / 2);
    const EnemyCounter* counter = EnemyCounter::ofLevel(world());
    const bool allDown = counter && counter->AllKilled();
    // An empty list is turned away here, before Val is used as an index.
    if (n == 0 || Val < 0 || Val >= n || allDown || gameObject().compareTag(tags::Helper)) {
        return;
    }
    if (const eng::Ref<eng::GameObject>& item = Droppage[static_cast<std::size_t>(Val)]) {
        item->setActive(true);
    }
}
