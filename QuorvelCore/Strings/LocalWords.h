/*
 * Declares the texts for offering, choosing, checking and reporting local words. Results are
 * returned by value and own their characters, while string_view arguments need to live only until
 * the call returns. Counts are plain int64_t values printed without a range check, and lists, days
 * and reasons must arrive as finished text in the interface language.
 */
#pragma once
// Texts of local words: the word people type in a country where the tracked keyword is written otherwise.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::Strings::LocalWords {

std::string title();
std::string useWord(std::string_view keyword);
std::string useWords(std::string_view keyword);
std::string useTwo(std::string_view first, std::string_view second);
// others counts the keywords besides first, so five keywords in all means 4.
std::string useMany(std::string_view first, int64_t others);
std::string stepEdit();
std::string legend();
std::string copiedLine(std::string_view keyword, std::string_view language);
std::string copiedSomewhere(std::string_view keyword);
std::string foreignLine(std::string_view keyword);
std::string lead();
std::string find();
std::string findOne();
std::string asking();
// words is how many words the single proposal covers, not how many proposals it takes.
std::string oneProposalFor(int64_t words);
std::string allAsked();
std::string useAllSuggested();
std::string useAllHelp();
std::string use();
// First the new word, then the one tracked until now.
std::string useHelp(std::string_view word, std::string_view tracked);
std::string switching();
std::string keepThis();
std::string keepHelp();
std::string done();
std::string yourWord();
std::string check();
std::string checkHelp();
// Finished checks first, then the number planned.
std::string checking(int64_t done, int64_t total);
std::string tracked();
std::string proposed();
std::string copiedFrom(std::string_view language);
std::string copiedAsWritten();
std::string foreignLetters();
std::string searchIn(std::string_view languages);
std::string countryCount(int64_t n);
std::string suggestedBy(std::string_view store, std::string_view country);
// For a store that answered without the word; use storeSilent when it gave no answer.
std::string notSuggestedBy(std::string_view store, std::string_view country);
std::string notSuggested();
std::string suggested();
std::string notChecked();
std::string storeSilent();
std::string byYou();
std::string notAsked();
std::string nothingUsable();
// Needs a reason that isn't empty; otherwise use kept.
std::string keptBecause(std::string_view reason);
std::string kept();
std::string usedSince(std::string_view word, std::string_view day);
std::string nothingNeeded();
std::string useFailed(std::string_view reason);
std::string alreadyTracked();
std::string askFailed(std::string_view reason);
std::string notKept(std::string_view reason);
std::string used(int64_t n);
std::string offerTitle();
std::string offerNote(std::string_view countries);
std::string usesOne();
// The number of countries left unnamed, not the total.
std::string moreCountries(int64_t n);
std::string pageCopied(std::string_view languages);
std::string pageForeign(std::string_view languages);
std::string wasUntil(std::string_view word, std::string_view day);

// The first-run measure step's offer of local words.
// What asking costs, while no AI quota is remembered.
std::string offerCost();

}  // namespace quorvel::Strings::LocalWords
