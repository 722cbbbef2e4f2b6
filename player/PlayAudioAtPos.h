#pragma once

#include "platform/audio/AudioClip.h"

#include <glm/glm.hpp>

namespace eng {
class AudioSource;
}

// The positional one-shot sound: a pooled emitter (entry 0 of the object pool) placed at the point plays the
// clip and hides itself when the clip is over.
class PlayAudioAtPos {
public:
    static constexpr int kEmitterEntry = 0;

    // Null without a pool, a clip or a free emitter. Silent unless the saved "Music" is "MusicOn" (a missing
    // key counts as on); the emitter is still placed and timed.
    static eng::AudioSource* PlayClipAt(const eng::AudioClip& clip, glm::vec3 pos, float vol, float blend,
                                        float pitch, float minDist, float maxDist);
};
