#pragma once
// The texts of the to-do page, where each app's next steps are cards, and of the weekly search for
// better keywords that the page shows in its own section. Counts are plain digits.
#include <cstdint>
#include <string>

#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel::Strings::ToDo {

// --- The weekly better-keyword search -------------------------------------------------------------
// Days come written with shortDay(); `phrases` is phrases(n) and `countries` the week's countries.

// "1 phrase measured", "12 phrases measured".
std::string phrases(int64_t count);
std::string searching(const std::string& phrases, const std::string& countries);
std::string nothingToSearch(const std::string& next);
std::string lastSearched(const std::string& day, const std::string& phrases, const std::string& countries);
std::string searchedOn(const std::string& day, const std::string& phrases, const std::string& countries,
                       const std::string& next);
std::string searchedFrom(const std::string& from, const std::string& to, const std::string& phrases,
                         const std::string& countries, const std::string& next);
std::string firstSearch();
std::string noBetter();
std::string noBetterYet();
std::string noneBeatsYours();
std::string playTopThirtyOnly();
// `countries` is list() of country names.
std::string fewToCompare(const std::string& countries);
// `store` is storeSubject() of the store.
std::string storeBusy(const std::string& store);

// --- The to-do page -------------------------------------------------------------------------------

// "1 thing to do for X", "Nothing to do for X", "3 things to do for X" (negative counts too).
std::string headline(int64_t count, const std::string& app);
std::string intro();
// The other store's steps; `store` is storeName() of it. The same words for every count.
std::string elsewhere(int64_t count, const std::string& store);
std::string elsewhereHelp(const std::string& store);
std::string changesTitle();
std::string changesDetail();
std::string showDetail();
std::string hideDetail();
std::string moreCountries(int64_t count);
std::string notNow();
std::string undo();
std::string untracked(const std::string& term);
std::string undoFailed(const std::string& detail);
std::string betterTitle();
std::string rankToday();
std::string rankOn(const std::string& day);
std::string notRanked();
std::string withoutTracking();
std::string countryHelp(const std::string& country);
std::string popularity();
std::string difficulty();
std::string estimated();
// Where an estimated popularity comes from: Google Play's own text, or the App Store's for the others.
std::string estimatedHelp(Store store);
std::string yours(const std::string& value);
std::string tooFewOfYours();
std::string noReviewCounts();
std::string tooFewReviewCounts();
// A meter read aloud: "Popularity: 42." (a space before the colon in French).
std::string meterSpoken(const std::string& title, const std::string& value);
std::string middleSpoken(const std::string& value);

}  // namespace quorvel::Strings::ToDo
