#pragma once
// The today blocks of an app's overview, the rank-band help texts and the seven-day change labels.
// Texts that begin with a space are appended by their callers to another text.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::Strings::Today {

std::string listingReadWaits();
std::string movesAfterFirst();
std::string twoDaysNeeded();
std::string toWatch();
// "<name> is 2nd for “<keyword>” (<country>)".
std::string overtake(std::string_view name, int64_t rank, std::string_view keyword, std::string_view country);
std::string placesAhead(int64_t places);
std::string aheadWhileAbsent();
std::string itsSubtitle(std::string_view subtitle);
std::string correction(std::string_view typed, std::string_view searched);
std::string correctionDetail(std::string_view countries);
std::string sinceYesterday();
std::string newToday();
std::string experiment(std::string_view field, std::string_view country, std::string_view day);
std::string verdictOn(std::string_view day);
std::string noMeasureSinceChange();
std::string soFar(int64_t up, int64_t same, int64_t down);
std::string failedYesterday(int64_t count);
std::string reasonOnHover();
std::string formatChanged();
std::string hostBlocked();
std::string daysMissing();
std::string canaryFailed();
std::string appNotFound();
std::string byCountry();
std::string inTheTop10();
std::string countryHelp(std::string_view country, int64_t inTop10, int64_t total);
std::string whoIsAhead();
std::string whoIsAheadDetail();
std::string noOneAhead();
std::string noOneAheadDetail();
// The word only: the caller shows the count beside it.
std::string keywordsAhead(int64_t count);
std::string follow();
std::string following();
std::string followHelp(std::string_view name);
// Names the apps page (Strings::Apps::title), between guillemets in French.
std::string followingHelp();
std::string followed(std::string_view name, int64_t searches);
std::string rivalHelp(std::string_view name, int64_t keywords, int64_t bestRank, std::string_view countries);
std::string top10Help();
// The band from the fixed rank 11 to `upper`.
std::string top50Help(int64_t upper);
// The band from the fixed rank 51 to `upper`, the deepest rank the store's results reach.
std::string beyondHelp(int64_t upper);
std::string absentHelp(int64_t depth);
std::string correctedHelp();
// English never names places; French names one place or several.
std::string gained(int64_t places);
std::string lost(int64_t places);

}  // namespace quorvel::Strings::Today
