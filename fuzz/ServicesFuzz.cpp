// Any bytes as the services settings: a usable object or one line saying why, never an exception.
#include "app/ServicesFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string why =
        app::checkServicesText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    if (why.find('\n') != std::string::npos) {
        std::abort();
    }
    return 0;
}
