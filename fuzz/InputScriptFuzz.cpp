// Any bytes as an input script: parsing ends with actions or one error line, and never crashes.
#include "platform/input/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::InputScript script;
    const bool ok = script.parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (ok != script.error().empty() || (!ok && !script.actions().empty())) {
        std::abort();
    }
    for (const eng::InputAction& a : script.actions()) {
        if (!(a.at >= 0.0) || a.value < -1.f || a.value > 1.f || a.seconds < 0.0) {
            std::abort();
        }
    }
    return 0;
}
