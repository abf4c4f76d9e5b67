/*
 * Declares functions that each return one piece of wording as a std::string the caller owns; there
 * is no class and no shared state, so they can be called in any order. Counts and scores come in
 * as int64_t, while names, terms, days and times come in as text that is already formatted.
 * usesOne is the exception: it takes a whole AIQuota record, which is why that header is included
 * here.
 */
#pragma once
// Texts of the niche finder page: the map of searches, the open ground, and the agent's app ideas.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/AI/AIQuota.h"

namespace quorvel::Strings::NicheScreen {

std::string lead();
std::string store();
std::string categoryToRead();
std::string googlePlayReason();
std::string googlePlayUnavailable();
std::string searchCountry();
std::string noCountry();
std::string chooseCategory();
std::string read();
std::string readHelp();
std::string pickFirst();
std::string whileRunning();
// The caller picks between this, readYesterday and readOn: the first two take a time alone, and
// readOn also needs the day as text.
std::string readToday(std::string_view time);
std::string readYesterday(std::string_view time);
std::string readOn(std::string_view day, std::string_view time);
// `took`, when given, from inUnderAMinute or inAbout(minutes:).
std::string finishedLine(std::string_view line, int64_t apps, int64_t searched,
                         const std::optional<std::string>& took);
// The three counts share one type, so swapped arguments still compile. The order is apps,
// searched, total: 40 searches done out of 100 is passed as 40, 100.
std::string partialLine(std::string_view line, int64_t apps, int64_t searched, int64_t total);
std::string noChartsLine(std::string_view line);
std::string inUnderAMinute();
std::string inAbout(int64_t minutes);
std::string doneToday();
std::string interrupted();
std::string unfinishedOn(std::string_view day);
std::string count(int64_t done, int64_t of);
std::string map();
std::string mapNote();
std::string difficultyAxis();
std::string popularityAxis();
std::string openGround();
std::string openGroundNote();
std::string crowded();
std::string crowdedNote();
std::string emptyMap();
std::string dotsComing();
// The searches counted, then those in the open ground (with their own words for 0 and 1).
std::string summary(int64_t searches, int64_t open);
std::string summaryHint();
std::string popularity(int64_t popularity, bool estimated);
std::string difficulty(int64_t difficulty);
std::string withinReach(int64_t places);
std::string sharedBy(int64_t apps);
std::string bestOpenings();
std::string bestOpeningsNote();
std::string ofTen(int64_t places);
std::string choose(std::string_view term);
// Popularity comes before difficulty, as in nothingInOpenGround and chipLabel; keep that order,
// since the compiler can't tell one int64_t from another.
std::string rowLabel(std::string_view term, int64_t popularity, int64_t difficulty, int64_t withinReach);
std::string usedInNames(int64_t names, int64_t of);
// The ratings come in as text, so any rounding or grouping of digits has to happen before the
// call.
std::string medianTop10(std::string_view ratings);
std::string popularityFromApple();
std::string popularityEstimated();
std::string emptyPlace();
std::string smallApp(std::string_view name);
std::string listWaiting();
std::string noOpening();
std::string nothingInOpenGround(std::string_view term, int64_t popularity, int64_t difficulty);
std::string chosen(int64_t n);
std::string planWithThese();
std::string planWithTheseHelp();
std::string chooseSome();
std::string ideas();
std::string ideasLead();
std::string suggest();
std::string suggestOthers();
// Once nothing is left, what the quota says instead.

std::string usesOne(const AIQuota& quota);
std::string usesOneCall();
// The cost line while no quota is known.
std::string usesOneProposal();
std::string writtenNow();
std::string writtenOn(std::string_view day);
std::string planThisApp();
std::string planThisAppHelp(std::string_view title);
std::string needsOpenings();
std::string afterTheRun();
std::string noIdeaKept();
std::string noAgent();
std::string ideaLabel(std::string_view title, std::string_view searches);
std::string chipLabel(std::string_view term, int64_t popularity, int64_t difficulty);

}  // namespace quorvel::Strings::NicheScreen
