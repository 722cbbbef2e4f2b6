#include "tests/support/TestWorld.h"

#include "platform/audio/AudioSystem.h"

namespace testing_support {

// Tests read back the sounds played: the world keeps their log.
WorldTest::WorldTest() : savedStderr_(eng::Log::get().stderrOn()) {
    eng::Log::get().setStderr(false);
    world.system<eng::AudioSystem>().setKeepPlays(true);
}

WorldTest::~WorldTest() {
    eng::Log::get().setStderr(savedStderr_);
}

} // namespace testing_support
