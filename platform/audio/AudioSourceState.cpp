/*
 * Writes the source's last clip name, its start count and whether it sounds.
 */
#include "platform/audio/AudioSource.h"

#include "platform/core/StateWriter.h"

namespace eng {

void AudioSource::writeState(StateWriter& out) const {
    out.write("lastPlayed", lastPlayed_.name());
    out.write("plays", plays_);
    out.write("playing", isPlaying());
}

} // namespace eng
