#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// The service stand-ins' settings: for now only checked to be one JSON object. Returns an empty string when
// the text is usable, else one line saying why (`source` names the file in it).
std::string checkServicesText(std::string_view text, std::string_view source);
std::string checkServicesFile(const std::filesystem::path& file);

// A file the runner reads whole: a regular file (not a folder, FIFO or device, which could block for ever).
std::string readWholeFile(const std::filesystem::path& file, std::string& text);

} // namespace app
