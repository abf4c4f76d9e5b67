#pragma once
// The regular expressions of our own readers, compiled once.
//
// A pattern of ours that does not compile is a bug: every reader fails the same way on it, with an
// ICUError of kind badPattern, at its first use. A compiled pattern is immutable; hold it in a function
// static and share it between the matchers of every thread.
#include <unicode/regex.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace quorvel::Regex {

// `flags` are ICU's URegexpFlag bits (UREGEX_CASE_INSENSITIVE, UREGEX_DOTALL ...).
std::unique_ptr<icu::RegexPattern> compiled(std::string_view pattern, uint32_t flags = 0);

}  // namespace quorvel::Regex
