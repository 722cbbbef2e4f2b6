/*
 * Silences the log's stderr output for a test's lifetime, then restores the earlier setting.
 */
#include "tests/support/TestWorld.h"

namespace testing_support {

WorldTest::WorldTest() : savedStderr_(eng::Log::get().stderrOn()) { eng::Log::get().setStderr(false); }

WorldTest::~WorldTest() { eng::Log::get().setStderr(savedStderr_); }

} // namespace testing_support
