/*
 * Converts a UTF-8 pattern for ICU, compiles it and has the status checked before the pattern is
 * returned.
 */
#include "QuorvelCore/Base/Regex.h"

#include <unicode/unistr.h>

#include <string>

#include "QuorvelCore/Base/ICUError.h"

namespace quorvel::Regex {

std::unique_ptr<icu::RegexPattern> compiled(std::string_view pattern, uint32_t flags) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    std::unique_ptr<icu::RegexPattern> out(icu::RegexPattern::compile(
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
        flags, where, status));
    // A null result under a success status becomes an error, so the check below covers it too.
    if (U_SUCCESS(status) && !out)
        status = U_MEMORY_ALLOCATION_ERROR;
    ICUError::check(status, ICUError::Kind::badPattern, pattern);
    return out;
}

}  // namespace quorvel::Regex
