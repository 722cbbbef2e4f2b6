#include "app/ServicesFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

std::string readWholeFile(const fs::path& file, std::string& text) {
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (ec) {
        return ec.message();
    }
    if (fs::is_directory(status)) {
        return "it is a directory";
    }
    if (!fs::is_regular_file(status)) {
        return "it is not a regular file";
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::strerror(errno);
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::strerror(errno);
    }
    return {};
}

// Every way the text can be wrong (syntax, a number out of range, bad UTF-8, a wrong type or field) ends
// here as a line, never as an exception out of the runner.
std::string readServicesText(std::string_view text, std::string_view source,
                             eng::sdk::ServiceSettings& settings) {
    if (text.empty()) {
        return fmt::format("services file '{}' is empty: it must hold one JSON object", source);
    }
    std::string why = eng::sdk::parseServiceSettings(text, settings);
    return why.empty() ? why : fmt::format("services file '{}' {}", source, why);
}

std::string readServicesFile(const fs::path& file, eng::sdk::ServiceSettings& settings) {
    std::string text;
    if (std::string why = readWholeFile(file, text); !why.empty()) {
        return fmt::format("cannot read services file '{}': {}", file.string(), why);
    }
    return readServicesText(text, file.string(), settings);
}

} // namespace app
