#include "QuorvelCore/Base/ICUError.h"

#include <unicode/utypes.h>

#include <string>

namespace quorvel {

namespace {

std::string describe(ICUError::Kind kind, std::string_view what, int status) {
    const char* prefix = "";
    switch (kind) {
        case ICUError::Kind::unavailable:
            prefix = "ICU unavailable: ";
            break;
        case ICUError::Kind::failed:
            prefix = "ICU failed: ";
            break;
        case ICUError::Kind::badPattern:
            prefix = "bad built-in pattern: ";
            break;
    }
    return prefix + std::string(what) + " (" + u_errorName(static_cast<UErrorCode>(status)) + ")";
}

}  // namespace

ICUError::ICUError(Kind kind, std::string_view what, int status)
    : Error(describe(kind, what, status)), kind_(kind), status_(status) {}

void ICUError::check(int status, Kind kind, std::string_view what) {
    if (U_FAILURE(static_cast<UErrorCode>(status)))
        throw ICUError(kind, what, status);
}

}  // namespace quorvel
