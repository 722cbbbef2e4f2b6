/*
 * Maps error codes to their names and back. toString is the one source of the names, and
 * errorCodeNamed searches with it, so the two directions cannot disagree.
 */
#include "platform/sdk/SecondAdNetworkErrors.h"

namespace eng::sdk::max {

namespace {

// Lists the codes the search tries; a new enumerator must be added here as well as in toString, or
// its name will not be found.
constexpr ErrorCode kCodes[] = {ErrorCode::Unspecified,         ErrorCode::NoFill,
                                ErrorCode::NetworkError,        ErrorCode::NetworkTimeout,
                                ErrorCode::NoNetwork,           ErrorCode::FullscreenAdAlreadyShowing,
                                ErrorCode::FullscreenAdNotReady};

} // namespace

std::string_view toString(ErrorCode code) {
    switch (code) {
    case ErrorCode::Unspecified:
        return "Unspecified";
    case ErrorCode::NoFill:
        return "NoFill";
    case ErrorCode::NetworkError:
        return "NetworkError";
    case ErrorCode::NetworkTimeout:
        return "NetworkTimeout";
    case ErrorCode::NoNetwork:
        return "NoNetwork";
    case ErrorCode::FullscreenAdAlreadyShowing:
        return "FullscreenAdAlreadyShowing";
    case ErrorCode::FullscreenAdNotReady:
        return "FullscreenAdNotReady";
    }
    return "Unspecified";
}

std::optional<ErrorCode> errorCodeNamed(std::string_view name) {
    for (ErrorCode c : kCodes) {
        // The match is exact, including case: "NoFill" is found, "noFill" is not.
        if (toString(c) == name) {
            return c;
        }
    }
    return std::nullopt;
}

} // namespace eng::sdk::max
