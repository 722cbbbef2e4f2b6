// Any bytes as the services settings: a usable object or one line saying why, never an exception.
#include "app/ServicesFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::sdk::ServiceSettings settings;
    const std::string why =
        app::readServicesText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", settings);
    if (why.find('\n') != std::string::npos) {
        std::abort();
    }
    return 0;
}
