#pragma once
// The notes on the keyword-field words that the app's custom product pages use: which words a
// proposal keeps, that none is used, or why reading them failed.
#include <cstdint>
#include <string>

namespace quorvel::Strings::Keep {

// No list of words to keep.
std::string unknown();
// No App Store Connect key to read them with.
std::string notLinked();
std::string notReadInDryRun();
// Reading them failed; `detail` is keychain(), keys() or the failure's own text.
std::string failed(const std::string& detail);
// The secret store refused the keys with this status.
std::string keychain(int32_t status);
std::string keys(const std::string& detail);
std::string noneUsed();
// `words` joined with ", ".
std::string kept(const std::string& words);

}  // namespace quorvel::Strings::Keep
