#pragma once
// The competitors page (the apps found in the measured top 10s, why each one is listed, its best
// place, the follow buttons) and the outcomes of following competitors in bulk.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Competitors/BestPlace.h"

namespace quorvel::Strings::Competitors {

// How many of the user's keywords have the competitor in their top 10: `searched` of the `total`
// keywords had their top 10 measured.
std::string overlap(int64_t count, int64_t searched, int64_t total);
// On how many of the `of` keywords the competitor ranks before the user's app.
std::string ahead(int64_t ahead, int64_t of);
// overlap() and ahead() of a competitor found on `keywords` keywords, ahead of the user's app on
// `ahead` of them, joined by " · ".
std::string why(int64_t keywords, int64_t ahead, int64_t searched, int64_t total);
std::string measuredOn(std::string_view day);
std::string pageLead();
std::string nothingMeasured();
std::string noKeyword();
std::string alone();
std::string notInTheList();
std::string addByLink();
std::string followTop(int64_t count);
std::string topFollowed(int64_t count);
// The names of the best competitors the button follows, joined by Strings::list.
std::string followTopHelp(const std::vector<std::string>& names);
std::string followAll(int64_t count);
std::string allFollowed();
std::string followAllHelp(int64_t count);
// The outcome of a bulk follow that ran to its end; `why` is the most frequent failure's text and is
// read only when some competitors are missing.
std::string followedMany(int64_t followed, int64_t of, const std::optional<std::string>& why);
std::string cutOffline(int64_t followed, int64_t of);
std::string cutSlowDown(int64_t followed, int64_t of);
std::string cut(int64_t followed, int64_t of, std::string_view why);
std::string stopped(int64_t followed);
std::string appsFound(int64_t count);
// "Best rank: 3rd for “notes” (France)".
std::string best(const BestPlace& place);

}  // namespace quorvel::Strings::Competitors
