/*
 * Gives callers the plan's wording as free functions, so that no screen has to hold a sentence or
 * choose a language itself. Names, counts and ready-joined lists go in as arguments, and a
 * finished std::string comes out; string_view arguments need to live only until the call returns.
 * Some functions feed others: the phrases beginning with inThe fit `place` in topIsIn, and the
 * nouns beginning with cut fit `field` in cut. A Store argument selects the wording that suits
 * that store's fields and console.
 */
#pragma once
// Texts of the launch plan of an app not out yet: its brief, keywords, countries, draft listing and checks.
#include <cstdint>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel::Strings::Plan {

std::string keywords();
std::string nameNeeded();
std::string briefNeeded();
// The actual length comes first and the limit second. Both are int64_t, so swapped arguments would
// compile and give a false sentence.
std::string briefTooLong(int64_t length, int64_t limit);
std::string noCountry();
std::string unknownCountry(std::string_view country);
std::string keyword();
std::string country();
std::string popularity();
std::string difficulty();
std::string smallAppsColumn();
std::string description();
std::string checkFits();
// Both numbers grouped.
std::string descriptionTooLong(int64_t length, int64_t limit);
std::string checkOnce(Store store);
std::string checkCommas();
std::string checkNoRival();
std::string checkPlayRules();
std::string topIsIn(std::string_view keyword, std::string_view place);
std::string topIsMissing(std::string_view keyword);
std::string inTheName();
std::string inTheSubtitle();
std::string inTheKeywordField();
std::string inTheTitle();
std::string inTheShortDescription();
std::string acrossTheFields();
std::string launchPlan();
std::string lead();
std::string name();
std::string namePlaceholder();
std::string whatItDoes();
std::string whatItDoesPlaceholder();
std::string whatItDoesNote();
std::string store();
std::string countries();
std::string countriesNote();
std::string addCountry();
std::string removeCountry(std::string_view country);
std::string keywordsPlaceholder();
std::string keywordsNote();
std::string create();
std::string creating();
std::string cancel();
// `n` is the number of keywords and decides between singular and plural; the caller does not
// prepare the noun.
std::string created(std::string_view name, int64_t n);
std::string header(std::string_view store, int64_t n, std::string_view countries);
std::string headerNoKeyword(std::string_view store);
std::string done(int64_t done, int64_t total);
std::string stepWhatItDoes();
std::string stepKeywords();
std::string stepListing();
std::string stepLaunch();
std::string stepDone();
std::string stepPartly();
std::string stepToDo();
std::string briefMissing();
// The keyword and country forms are chosen independently.
std::string keywordsMeasured(int64_t keywords, int64_t countries);
std::string noKeyword();
std::string writtenIn(std::string_view languages);
// `written` and `missing` are lists already joined into text, named in the interface language.
std::string writtenInNotYet(std::string_view written, std::string_view missing);
std::string notWrittenYet(std::string_view languages);
std::string listingNeedsKeywords();
std::string launchToDo();
std::string launchLinked();
std::string edit();
std::string findMore();
std::string linkIt();
std::string save();
std::string saved();
std::string keywordsBeforeLaunch();
std::string keywordsBeforeLaunchNote();
std::string itsTopTen();
std::string smallApps(int64_t n);
// `small` is a part of `known`, so it must not exceed it; neither is checked.
std::string smallAppsHelp(int64_t small, int64_t known);
std::string notMeasuredYet();
std::string noRatingsYet();
std::string noKeywordsYet();
std::string popularityHelp(int64_t value, bool estimated);
std::string chip(std::string_view name);
std::string intro(Store store);
std::string notWritten();
std::string written();
std::string aimsAt();
std::string aimsAtNote();
std::string agentsProposal();
std::string checkedByCode();
std::string wholeDescription();
std::string writeIt();
std::string writeAgain();
std::string writing();
std::string nothingYet(std::string_view language);
std::string needsBrief();
std::string howItShows();
std::string new_();
std::string get();
std::string install();
std::string fitsWhole(Store store);
// Takes one of the four nouns declared next, not a column label such as name().
std::string cut(std::string_view field);
std::string cutName();
std::string cutSubtitle();
std::string cutTitle();
std::string cutShortDescription();
std::string copyAll();
std::string copied();
// No clipboard program to copy the listing with.
std::string notCopied();
std::string export_();
std::string prepare();
std::string prepareNeedsTheApp(Store store);
std::string prepareLater(Store store);

}  // namespace quorvel::Strings::Plan
