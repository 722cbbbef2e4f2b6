// The room NPC's animations, its panic cries, its movement loop, its death cry and its death.
#include "hideseek/RoomWorkNPC_AI.h"

#include "hideseek/QuellarySingleton.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/nav/NavAgent.h"

namespace {

constexpr int kClipDraws = 11;          // draws in all while a clip pick repeats the last one
constexpr float kPanicLoopReset = 1.f;  // seconds after a cry starts, its looping is turned off again
constexpr float kVoiceLoopReset = 0.5f; // the same for the death cry

} // namespace

bool RoomWorkNPC_AI::musicOn() const {
    return QuellarySingleton::musicOn(world());
}

void RoomWorkNPC_AI::play(const std::string& animState) {
    if (eng::Animator* a = animator.get(); a && !animState.empty()) {
        a->play(animState);
    }
}

const std::string& RoomWorkNPC_AI::moveAnim() const {
    if (panicOnlyRun || walkAnim.empty()) {
        return runAnim;
    }
    return walkAnim;
}

// ---------------------------------------------------------------- panic cries

void RoomWorkNPC_AI::startPanicCries() {
    if (isRoutineRunning(_panicRoutine)) {
        return;
    }
    _panicRoutine = {};
    _panicRoutine = startRoutine(panicCries(), "PanicCries");
}

void RoomWorkNPC_AI::stopPanicCries() {
    if (_panicRoutine) {
        stopRoutine(_panicRoutine);
        _panicRoutine = {};
    }
    if (panicSource) {
        panicSource->stop();
    }
}

// Without sound the picks and the waits run as with it, so the timing does not depend on the switch.
eng::Routine RoomWorkNPC_AI::panicCries() {
    eng::Random& random = world().random();
    while (panicSource && !panicClips.empty()) {
        const int count = static_cast<int>(panicClips.size());
        _lastPanicIdx = PickNoRepeat(random, count, _lastPanicIdx, kClipDraws);
        const eng::AudioClip clip = panicClips[static_cast<std::size_t>(_lastPanicIdx)];
        panicSource->setClip(clip);
        panicSource->setLoop(false);
        invoke(&RoomWorkNPC_AI::ResetPanicLoop, kPanicLoopReset);
        if (musicOn() && panicSource->isActiveAndEnabled()) {
            panicSource->play();
            co_await eng::nextFrame();
        }
        co_await eng::waitSeconds(clip.length());
        const float rest = random.range(panicRestRange.x, panicRestRange.y);
        if (rest > 0.f) {
            co_await eng::waitSeconds(rest);
        }
    }
    _panicRoutine = {};
}

void RoomWorkNPC_AI::ResetPanicLoop() {
    if (panicSource) {
        panicSource->setLoop(false);
    }
}

// ---------------------------------------------------------------- movement loop and death cry

void RoomWorkNPC_AI::startMoveLoop() {
    eng::AudioSource* source = moveAudioSource.get();
    if (!source || panicMoveClips.empty()) {
        return;
    }
    const int count = static_cast<int>(panicMoveClips.size());
    _lastMoveClip = PickNoRepeat(world().random(), count, _lastMoveClip, kClipDraws);
    const eng::AudioClip& clip = panicMoveClips[static_cast<std::size_t>(_lastMoveClip)];
    if (!(source->clip() == clip)) {
        source->setClip(clip);
    }
    source->setSpatialBlend(1.f);
    // At creation the NPC begins before its own sources are enabled: the loop then starts with the next move.
    if (musicOn() && source->isActiveAndEnabled()) {
        source->play();
    }
}

void RoomWorkNPC_AI::stopMoveLoop() {
    if (moveAudioSource && moveAudioSource->isPlaying()) {
        moveAudioSource->stop();
    }
}

void RoomWorkNPC_AI::playDeathCry() {
    eng::AudioSource* source = voiceSource.get();
    if (!source) {
        return;
    }
    if (!deathClips.empty()) {
        const int count = static_cast<int>(deathClips.size());
        _lastDeathIndex = PickNoRepeat(world().random(), count, _lastDeathIndex, kClipDraws);
        source->setClip(deathClips[static_cast<std::size_t>(_lastDeathIndex)]);
        if (musicOn() && source->isActiveAndEnabled()) {
            source->play();
        }
    }
    source->setLoop(false);
    source->setVolume(1.f);
    invoke(&RoomWorkNPC_AI::ResetVoiceLoop, kVoiceLoopReset);
}

void RoomWorkNPC_AI::ResetVoiceLoop() {
    if (voiceSource) {
        voiceSource->setLoop(false);
    }
}

// ---------------------------------------------------------------- death

// The body does not fall here: the callers run the ragdoll death next, which tells the spawner.
void RoomWorkNPC_AI::Kill() {
    if (isDead) {
        return;
    }
    isDead = true;
    stopPanicCries();
    stopMoveLoop();
    playDeathCry();
    if (debugLogs) {
        eng::logInfo(name() + " killed: stopping AI");
    }
    setEnabled(false);
    if (agent) {
        agent->setEnabled(false);
    }
    if (animator) {
        animator->setEnabled(false);
    }
}
