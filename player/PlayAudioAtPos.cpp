/*
 * Takes an emitter from the object pool, sets it up for one clip at one point and starts its hide
 * timer.
 */
#include "player/PlayAudioAtPos.h"

#include "hideseek/QuellarySingleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "player/OruObjectPool.h"
#include "player/TempAudioTimer.h"

eng::AudioSource* PlayAudioAtPos::PlayClipAt(const eng::AudioClip& clip, glm::vec3 pos, float vol,
                                             float blend, float pitch, float minDist, float maxDist) {
    OruObjectPool* pool = OruObjectPool::instance.get();
    if (!pool || !clip) {
        return nullptr;
    }
    // The constructor takes w first, so this is the identity rotation.
    eng::GameObject* emitter = pool->SpawnPooledObj(kEmitterEntry, pos, glm::quat(1.f, 0.f, 0.f, 0.f));
    if (!emitter) {
        return nullptr;
    }
    auto* source = emitter->getComponent<eng::AudioSource>();
    ENG_FAIL_IF_V(!source, nullptr, "PlayAudioAtPos: the sound emitter \"{}\" has no audio source",
                  emitter->name().c_str());
    // Emitters are reused and keep the values of their last sound, so each setting is written
    // again before playing.
    source->setClip(clip);
    source->setSpatialBlend(blend);
    source->setMinDistance(minDist);
    source->setMaxDistance(maxDist);
    source->setVolume(vol);
    source->setPitch(pitch);
    if (QuellarySingleton::musicOn(pool->world())) {
        source->play();
    }
    // Started with music off too, so a silent emitter is timed like an audible one.
    if (auto* timer = emitter->getComponent<TempAudioTimer>()) {
        timer->startTimer(clip.length());
    }
    return source;
}
