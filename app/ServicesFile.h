#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace eng::sdk {
struct ServiceSettings;
}

namespace app {

// The service stand-ins' settings: one JSON object whose fields the stand-ins know. Returns an empty string
// when the text is usable (and fills `out`), else one line saying why (`source` names the file in it).
std::string readServicesText(std::string_view text, std::string_view source, eng::sdk::ServiceSettings& out);
std::string readServicesFile(const std::filesystem::path& file, eng::sdk::ServiceSettings& out);
std::string checkServicesText(std::string_view text, std::string_view source);
std::string checkServicesFile(const std::filesystem::path& file);

// A file the runner reads whole: a regular file (not a folder, FIFO or device, which could block for ever).
std::string readWholeFile(const std::filesystem::path& file, std::string& text);

} // namespace app
