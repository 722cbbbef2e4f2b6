// Any bytes as the services settings: a usable object or one printable line saying why, never an exception.
#include "app/ServicesFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::sdk::ServiceSettings settings;
    const std::string why = app::readServicesText(std::string_view(reinterpret_cast<const char*>(data), size),
                                                  "fuzz.json", settings);
    // A newline or an escape from the file would break the runner's one line.
    for (const char c : why) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7f) {
            std::abort();
        }
    }
    return 0;
}
