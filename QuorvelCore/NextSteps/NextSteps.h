#pragma once
// The advice engine: for one day, every step of every one of the user's own apps, from the step
// rules run in a fixed order over each app's context, put in one total order.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorvelCore/LocalWords/LocalWordNeed.h"
#include "QuorvelCore/NextSteps/NextStepsContext.h"
#include "QuorvelCore/NextSteps/NextStepsReport.h"

namespace quorvel {

class QuorvelDatabase;

namespace NextSteps {

inline constexpr int64_t week = 7;
inline constexpr int64_t daysNeeded = 4;
inline constexpr double nearTop10From = 11.0;
inline constexpr double nearTop10To = 20.0;
inline constexpr double placesLost = 5.0;
inline constexpr double lostFrom = 50.0;
inline constexpr int64_t competitorsNeeded = 2;
inline constexpr int64_t appsUsingWord = 2;
inline constexpr int64_t keywordsShowingWord = 2;
inline constexpr int64_t wordsFromTheTop = 50;
inline constexpr int64_t wordsPerApp = 5;
inline constexpr int64_t verdictDays = 14;
inline constexpr int64_t shownFirst = 10;

// The day's report. Throws what a database read, a context or a rule throws; no partial report.
NextStepsReport compute(std::shared_ptr<const QuorvelDatabase> db, Day today);

// By kind, then the order vector, then more countries first, then popularity (present and higher
// first), then app id, store text, word and id.
bool precedes(const NextStep& a, const NextStep& b);
// Stably sorted by precedes.
std::vector<NextStep> sorted(std::vector<NextStep> steps);
// The steps of each app (by id and store), in the order of each app's first step.
std::vector<NextStepGroup> groups(const std::vector<NextStep>& steps);

// The rules, each on one app's context, each its steps of one id merged into one.
std::vector<NextStep> nearTop10(const NextStepsContext& context);
std::vector<NextStep> competitorsAhead(const NextStepsContext& context);
std::vector<NextStep> lostGround(const NextStepsContext& context);
std::vector<NextStep> wastedCharacters(const NextStepsContext& context);
std::vector<NextStep> storeCorrects(const NextStepsContext& context);
std::vector<NextStep> competitorWords(const NextStepsContext& context);
// The app's local-word step: its needs (its own, in its store) gathered by concept and keyword key;
// nothing for an app without id or needs.
std::optional<NextStep> localWords(const std::vector<LocalWordNeed>& needs, const TrackedApp& app);
// One step per experiment whose verdict day came within the last 14 days: undoChange when some
// keyword lost ground after the change, verdict otherwise.
std::vector<NextStep> verdicts(const NextStepsContext& context);

// The words of a listing text (Fiche::words), each once.
std::set<std::string> wordSet(std::string_view text);

// A Latin-script word whose singular or plural (a final "s" off or on) is in the set.
bool isPluralPair(std::string_view word, const std::set<std::string>& words);

// Where a phrase would go in the listing, asked for `slot`, without writing a brand word into a
// visible line; nothing when the listing shows it already or nothing may be done.
std::optional<NextStep::Placement> placement(std::string_view phrase, const LiveListing& listing,
                                             ListingSlot slot, const std::set<std::string>& brands);
// The words that still belong in the keyword field, as a put into it; nothing when none does.
std::optional<NextStep::Placement> keywordItems(const std::vector<std::string>& words,
                                                const LiveListing& listing,
                                                const std::set<std::string>& brands);
// The keyword field already holds every word of the phrase.
bool keywordFieldCarries(const LiveListing& listing, std::string_view phrase);
// A word added to a visible line in the line's own separator style, a closing full stop kept last.
std::string appending(std::string_view word, std::string_view line);
// Text added to the keyword field after a comma, with no space.
std::string appendingKeyword(std::string_view text, std::string_view field);
// The field without the items at those positions, joined by commas with no spaces.
std::string removingKeywords(const std::set<size_t>& positions, std::string_view field);
// The edit that carries out a placement of the phrase in the listing.
ListingDraft draft(const NextStep::Placement& placement, std::string_view phrase, const LiveListing& listing,
                   int64_t appID);

// The text with its first character upper-cased.
std::string upperFirst(std::string_view text);

// What the keyword field wastes and the cleaned field; nothing when cleaning frees no character.
std::optional<std::pair<WastedReading, std::string>> wasted(std::string_view field,
                                                            const LiveListing& listing, Day readOn);

// At most three apps that moved past the app on a keyword: followed competitors that overtook it
// between the two weeks, then apps new in the stored top ten. Throws the database's error.
std::vector<Mover> movers(const NextStepsContext& context, int64_t phraseID, const std::string& keyword,
                          const std::string& country, const WeekRanks& now, const WeekRanks& before);

// Whole days from `from` to `to`, negative when `to` is earlier.
int64_t days(Day from, Day to);
// The slot that holds a listing field in a store's listing, if any.
std::optional<ListingSlot> slot(ListingField field, Store store);

// The first day of the unbroken run of corrected finals of the phrase that ends on `latest`,
// followed back at most 30 days. Throws the database's error.
Day correctedSince(const NextStepsContext& context, int64_t phraseID, Day latest);

// The byte range of the first whole-word occurrence of `word` in `text`, letter case ignored; in a
// spaceless script any occurrence.
std::optional<std::pair<size_t, size_t>> wholeWords(std::string_view word, std::string_view text);
// The text with that occurrence replaced, the replacement's first letter raised when the match
// starts with a capital; nothing when the word does not occur.
std::optional<std::string> replacing(std::string_view word, std::string_view replacement,
                                     std::string_view text);
// The words of `term` that neither the carried words nor the keyword field's other items hold.
std::vector<std::string> keywordWords(std::string_view term, std::string_view field, std::string_view typed,
                                      const std::set<std::string>& carried);

}  // namespace NextSteps

}  // namespace quorvel
