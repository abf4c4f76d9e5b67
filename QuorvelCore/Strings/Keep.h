#pragma once
// The notes on the keyword-field words that the app's custom product pages use: which words a
// proposal keeps, that none is used, or why reading them failed.
#include <cstdint>
#include <string>

namespace quorvel::Strings::Keep {

std::string unknown();
std::string notLinked();
std::string notReadInDryRun();
std::string failed(const std::string& detail);
std::string keychain(int32_t status);
std::string keys(const std::string& detail);
std::string noneUsed();
std::string kept(const std::string& words);

}  // namespace quorvel::Strings::Keep
