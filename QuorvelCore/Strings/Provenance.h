#pragma once
// The lines that tell how a rank reading was measured: the search, where the reading came from, the
// servers and the spread of the day's searches, and the day's self-checks of the market.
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
std::string sameOrder();
std::string differentOrder();
std::string noCrossCheck();
std::string inconclusive(std::string_view detail);
std::string resultsRead(int64_t n);
std::string provisional(int64_t n, int64_t of, std::string_view at);
std::string namePassed();
std::string nameFailed();

}  // namespace quorvel::Strings::Provenance
