/*
 * Declares one free function for each text, returning a std::string that the caller owns, so the
 * string_view arguments need not outlive the call. Arguments are inserted as given, which means
 * that days, language names and levels must already be in the interface language. Related texts
 * come in pairs, one for App Store Connect and one for the Play Console, and the caller chooses by
 * store.
 */
#pragma once
// Texts of the listing proposer page: the agent's proposal, its checks, and writing it into a store.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::Strings::Proposer {

std::string notKept(std::string_view reason);
std::string eyebrow(std::string_view subject);
std::string noApp();
std::string intro();
std::string alsoShown(std::string_view languages);
std::string alsoShownHelp();
std::string chooseApp();
std::string noKeywordAppStore();
std::string noKeywordPlay();
std::string stale(std::string_view day);
std::string proposeAgain();
std::string noProposalYet(std::string_view language);
std::string askIntro();
std::string thinkingAWhile();
std::string thinking();
std::string another();
std::string prepareAppStore();
std::string preparePlay();
std::string blocking();
std::string prepareAppStoreNote();
std::string readingAppStore();
std::string writingAppStore();
std::string connectAppStoreFirst();
std::string alreadyThere(std::string_view version);
// `detail` is a complete sentence that follows the day.
std::string preparedOn(std::string_view day, std::string_view detail);
std::string prepareQuestion(std::string_view version);
std::string nowInAppStoreConnect();
std::string proposed();
std::string empty();
std::string prepareNothingSubmitted();
std::string prepare();
std::string preparePlayNote();
std::string connectPlayFirst();
std::string preparePlayQuestion();
std::string nowInPlayConsole();
std::string preparePlayNothingPublished();
std::string readingPlay();
std::string writingPlay();
std::string neverRead();
std::string frozen();
std::string freeze();
std::string frozenHelp();
std::string freezeHelp();
// The count comes first and the limit second; both are int64_t, so the compiler won't notice a
// swap.
std::string characters(int64_t count, int64_t limit);
// A prefix, not a whole line: the words are added after it.
std::string removed();
std::string movesToName(std::string_view words);
std::string movesToSubtitle(std::string_view words);
std::string movesToKeywords(std::string_view words);
std::string movesToTitle(std::string_view words);
std::string movesToShortDescription(std::string_view words);
std::string corrected();
std::string chipHelp(std::string_view word, std::string_view status);
// From here to competition(), the texts are fragments that begin with " · ".
std::string applePopularity(int64_t popularity);
std::string unknownPopularity();
std::string competition(std::string_view level);
std::string notMeasured();
std::string liveToday();
std::string privateField();
std::string neverReadHere();
std::string draft(std::string_view keywords);
std::string draftHelp();
std::string yourRanks();
std::string aiProposal();
std::string targetsAndRank();
std::string removedFromLive(std::string_view words);
std::string popularityUnknown();
// Compact and without a separator, unlike applePopularity().
std::string popularityShort(int64_t popularity);
std::string suggested();
std::string inDescription(int64_t count);
// Begins with " · " and names the live long description; inDescription() is the short form that
// stands alone.
std::string inDescriptionHelp(int64_t count);
std::string repairImpossible();
std::string repairedOnce();
std::string checked();
std::string why();
std::string aiOpinion();
std::string nothingToObject();
std::string everyRankMeasured();
std::string failed(std::string_view reason);
std::string propose();
std::string new_();
std::string readFailed(std::string_view reason);
std::string readOn(std::string_view day);
std::string cancel();
// The fields of a write plan that a write stopped part way left unwritten.
std::string notWritten(std::string_view fields);

}  // namespace quorvel::Strings::Proposer
