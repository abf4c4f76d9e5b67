#pragma once
// Texts of the keyword detail page: its head, dials, rank chart, top 10, experiment card and provenance.
#include <cstdint>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel::Strings::Keyword {

std::string rankOverTime();
std::string rankOneAtTop();
std::string footnote();
std::string eyebrow(std::string_view country, std::string_view store);
std::string period();
std::string thirtyDays();
std::string ninetyDays();
std::string all();
std::string meaning(std::string_view meaning);
std::string provisional(int64_t n);
std::string over7Days();
std::string bestRank();
std::string onDay(std::string_view day);
std::string popularity();
std::string adsKeysNeeded();
std::string appStoreOnly();
// Apple gives popularity for the iPhone and iPad stores only.
std::string noPopularity(Store store);
std::string popularityHelp();
std::string competitionHelp(std::string_view level, std::string_view median);
std::string competitionUnknownHelp();
std::string correction();
std::string correctionHelp();
std::string notEnoughReviews();
std::string none();
std::string topTen();
std::string changedIn7Days();
std::string oneSearch(std::string_view rank);
std::string rankingAfterFirst();
std::string new_();
std::string experiment(std::string_view field, std::string_view country, std::string_view day);
std::string replaces(std::string_view after, std::string_view before);
std::string sevenDaysBefore();
std::string since();
std::string verdictOn(std::string_view day);
std::string tooEarly();
std::string experiment();
std::string noChange();
std::string noMeasureYet();
// The page splits the title at "{rank}" and shows the rank there.
std::string whereRankComesFrom();
std::string whereNotRankedComesFrom(int64_t cap);
std::string whereMeasureComesFrom();
std::string provisionalPoint(int64_t rank);
std::string chartDay();
std::string chartSegment();
std::string chartChange();
std::string chartAfterFirst();
std::string chartFirstDay();
std::string competition();
std::string chartRank();

}  // namespace quorvel::Strings::Keyword
