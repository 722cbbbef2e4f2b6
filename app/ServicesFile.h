#pragma once

#include "platform/sdk/ServiceSettings.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// The service stand-ins' settings. Returns an empty string when the text is usable (and fills `settings`),
// else one line saying why (`source` names the file in it).
std::string readServicesText(std::string_view text, std::string_view source,
                             eng::sdk::ServiceSettings& settings);
std::string readServicesFile(const std::filesystem::path& file, eng::sdk::ServiceSettings& settings);

// A file the runner reads whole: a regular file (not a folder, FIFO or device, which could block for ever).
std::string readWholeFile(const std::filesystem::path& file, std::string& text);

} // namespace app
