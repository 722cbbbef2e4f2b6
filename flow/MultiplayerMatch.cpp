// The squad match's level flow hand-over, scores, kill report and end.
#include "flow/Multiplayer.h"

#include "flow/GameStat.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "shooter/AI.h"
#include "shooter/AIManager.h"
#include "shooter/CharacterDamage.h"
#include "shooter/EnemyCounter.h"

#include <string>

namespace {

constexpr const char* kScripts = "Scripts";

// A component the object lacks is skipped, so callers need no check of their own.
template <class C> void switchOff(eng::GameObject& obj) {
    if (C* c = obj.getComponent<C>()) {
        c->setEnabled(false);
    }
}

// Switches the Canvas component alone, so the object itself stays active; an unset reference or an
// object without a canvas is passed over.
void setCanvasEnabled(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (eng::Canvas* canvas = obj ? obj->getComponent<eng::Canvas>() : nullptr) {
        canvas->setEnabled(on);
    }
}

void setNumber(const eng::Ref<eng::Text>& label, int value) {
    if (label) {
        label->text = std::to_string(value);
    }
}

} // namespace

// The components are disabled, not removed: showMatchHud() still reads its panel and canvas from
// the GameStat on this object.
void Multiplayer::switchOffLevelFlow() {
    switchOff<GameStat>(gameObject());
    switchOff<EnemyCounter>(gameObject());
    switchOff<AIManager>(gameObject());
}

void Multiplayer::showMatchHud() {
    if (const GameStat* level = getComponent<GameStat>()) {
        setActiveIfSet(level->RewardedVideoGunPanel, false);
        setCanvasEnabled(level->PlayerCanvas, true);
    }
    world().time().setTimeScale(1.f);
    for (const eng::Ref<eng::GameObject>& asset : AssetsToBeDeactivate) {
        setActiveIfSet(asset, false);
    }
}

// After the frame's shots, so that the kill that reaches 50 ends the match in its own frame.
void Multiplayer::lateUpdate() {
    // Runs even after the end is decided, since flag guards only the check: a kill reported before
    // the result panel opens still reaches the labels.
    showScores();
    if (flag) {
        checkEnd();
    }
}

// Each label shows the kills of the other side: the score of the side it labels.
void Multiplayer::showScores() {
    // PlayerCount holds the deaths on the player's side, so it goes to the opponents' label: after
    // three teammates die, that label reads 3. The shown copies keep the text from being rebuilt
    // every frame.
    if (PlayerCount != shownPlayerCount_) {
        shownPlayerCount_ = PlayerCount;
        setNumber(OpponentCountText, PlayerCount);
    }
    if (OpponentCount != shownOpponentCount_) {
        shownOpponentCount_ = OpponentCount;
        setNumber(PlayerCountText, OpponentCount);
    }
}

// The match goes on only while time is left and both counts are below kWinningKills. Otherwise the
// opponents vanish at once and the result follows after kResultDelay.
void Multiplayer::checkEnd() {
    if (MatchTime > 0 && PlayerCount < kWinningKills && OpponentCount < kWinningKills) {
        return;
    }
    hideOpponents();
    invoke(&Multiplayer::FailFunction, kResultDelay);
    // Without this, lateUpdate() would schedule the result again on every later frame.
    flag = false;
}

// The search goes through the health components, but hides just the objects whose AI has isEnemy
// set; teammates and objects without an AI stay.
void Multiplayer::hideOpponents() {
    for (CharacterDamage* health : world().findObjectsOfType<CharacterDamage>()) {
        const AI* brain = health->getComponent<AI>();
        if (brain && brain->isEnemy) {
            health->gameObject().setActive(false);
        }
    }
}

// A tie is a defeat.
void Multiplayer::FailFunction() {
    setActiveIfSet(VictoryPanel, true);
    if (TextToShowOnPanel) {
        // The counts are deaths, so the lower one wins: PlayerCount 42 against OpponentCount 50
        // gives "VICTORY".
        TextToShowOnPanel->text = PlayerCount < OpponentCount ? "VICTORY" : "DEFEATED";
    }
    setNumber(OpponentOnPanel, PlayerCount);
    setNumber(PlayerOnPanel, OpponentCount);
    if (const GameStat* level = GameStat::instance.get()) {
        setCanvasEnabled(level->PlayerCanvas, false);
    }
    world().time().setTimeScale(0.f);
}

// ---------------------------------------------------------------- kill report

void Multiplayer::reportKill(eng::World& world, const AI& victim, const eng::Transform* attacker,
                             bool isPlayer) {
    // A death in another scene is dropped without a log line; in the match scene a missing match
    // is logged and nothing is counted.
    if (world.activeSceneName() != kSceneName) {
        return;
    }
    eng::GameObject* scripts = world.find(kScripts);
    Multiplayer* match = scripts ? scripts->getComponent<Multiplayer>() : nullptr;
    ENG_FAIL_IF(!match, "Multiplayer: no match on \"{}\"; the death of '{}' is not reported", kScripts,
                victim.EnemyName);
    match->ReportKill(victim, attacker, isPlayer);
}

// Counts the death against the victim's side and has a replacement created for that side. Both
// happen before the KilledInfo check, so the scores do not depend on the message object.
void Multiplayer::ReportKill(const AI& victim, const eng::Transform* attacker, bool isPlayer) {
    if (victim.isEnemy) {
        ++OpponentCount;
        CreateNewEnemy();
    } else {
        ++PlayerCount;
        CreateNewPlayer();
    }
    if (!KilledInfo) {
        return;
    }
    // Off and on again, so that a message still up from the previous kill is enabled afresh.
    KilledInfo->setActive(false);
    KilledInfo->setActive(true);
    if (attacker) {
        showKillMessage(victim, *attacker, isPlayer);
    }
}

// A killer without a brain (a blast) is named by its object.
void Multiplayer::showKillMessage(const AI& victim, const eng::Transform& attacker, bool isPlayer) {
    const std::vector<eng::GameObject*>& lines = KilledInfo->children();
    eng::Text* text = lines.empty() ? nullptr : lines.front()->getComponent<eng::Text>();
    ENG_FAIL_IF(!text,
                "Multiplayer: KilledInfo '{}' has no first child with a text; the kill message is not shown",
                KilledInfo->name());
    // The flag alone settles this case, before the attacker's AI is looked up.
    if (isPlayer) {
        text->text = "You Killed " + victim.EnemyName;
        return;
    }
    const AI* killer = attacker.gameObject().getComponent<AI>();
    text->text = (killer ? killer->EnemyName : attacker.gameObject().name()) + " Killed " + victim.EnemyName;
}
