#pragma once

#include <optional>
#include <string>
#include <string_view>

// The second ad network's error codes by name: a services file names them, so its reader needs them without
// the network itself.
namespace eng::sdk::max {

enum class ErrorCode {
    Unspecified,
    NoFill,
    NetworkError,
    NetworkTimeout,
    NoNetwork,
    FullscreenAdAlreadyShowing,
    FullscreenAdNotReady
};
std::string_view toString(ErrorCode code);
// The code of that name, or none.
std::optional<ErrorCode> errorCodeNamed(std::string_view name);

struct ErrorInfo {
    ErrorCode code = ErrorCode::Unspecified;
    std::string message;
};
} // namespace eng::sdk::max
