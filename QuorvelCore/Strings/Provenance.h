#pragma once
// Texts of where a rank reading comes from: the search, who measured it, the servers, the range and the day's
// checks.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::Strings::Provenance {

std::string searches(int64_t n, std::string_view at);
std::string appStore(std::string_view country, std::string_view results, std::string_view searches);
std::string googlePlay(std::string_view country, std::string_view results, std::string_view searches);
std::string fromNetwork();
std::string fromBackup();
std::string rangeBeyond(int64_t low, int64_t cap);
std::string range(int64_t low, int64_t high);
std::string servers(int64_t n);
// The cross-check compares with the search of the App Store's public website.
std::string sameOrder();
std::string differentOrder();
std::string noCrossCheck();
std::string inconclusive(std::string_view detail);
std::string resultsRead(int64_t n);
std::string provisional(int64_t n, int64_t of, std::string_view at);
std::string namePassed();
std::string nameFailed();

}  // namespace quorvel::Strings::Provenance
