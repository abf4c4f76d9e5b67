#pragma once
// Texts of the first-run flow: welcome, the app, its countries, keywords, competitors and the first
// measurement.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Competitors/Lead.h"
#include "QuorvelCore/Records/Competitors/YourPlace.h"
#include "QuorvelCore/Records/Onboarding/CountryProposal.h"
#include "QuorvelCore/Vocabulary/OnboardingFeature.h"
#include "QuorvelCore/Vocabulary/OnboardingStep.h"

namespace quorvel::Strings::Onboarding {

std::string everyDay();
std::string title(OnboardingStep step);
std::string welcome();
// The language's name in the interface language's locale; a code the locale has no name for comes back
// unchanged.
std::string languageName(std::string_view code);
// French puts "en" before each name: "en anglais et en allemand".
std::string inLanguages(const std::vector<std::string>& codes);
// A minute or less (0 and negative included) is "about a minute".
std::string aboutMinutes(int64_t minutes);
std::string placeToday(std::string_view place);
std::string beyondToday(int64_t depth);
std::string difficultyOf(int64_t difficulty);
std::string scaleTitle(OnboardingStep step);
std::string stepOf(int64_t step, int64_t total);
std::string setUpLater();
std::string setUpLaterHelp();
std::string back();
std::string next();
std::string startMeasuring();
std::string openOverview();
std::string welcomeLead();
std::string featureTitle(OnboardingFeature feature);
std::string featureDetail(OnboardingFeature feature);
std::string exampleLegend(std::string_view country);
std::string exampleMiddle();
std::string exampleSearch(int64_t n);
std::string exampleWeek();
std::string exampleMacOff();
std::string exampleSpoken(std::string_view keyword, std::string_view country, std::string_view rank);
std::string appLead();
std::string appPlaceholder();
std::string storesAnswering();
std::string noAnswer(Store store);
std::string tryAgain();
// A store's column when the computer is offline: "No connection" over "Try again once the PC is back
// online."
std::string noConnection();
std::string tryOnline();
std::string nothingFound(Store store, std::string_view country);
std::string corrected(Store store, std::string_view term);
std::string inStoreOrder();
std::string notListed();
std::string myApp();
std::string myAppHelp();
std::string yourApp(std::string_view name, std::string_view stores);
std::string competitors(std::string_view names);
std::string noPickYet();
std::string adding();
std::string notFound(std::string_view query);
std::string countriesLead();
std::string countries();
std::string measuredIn();
std::string addCountry();
std::string findCountry();
std::string noCountry(std::string_view query);
std::string addAll(int64_t n);
std::string remove(std::string_view name);
std::string noPlayInChina();
std::string noPlayMarket();
std::string suggested();
// Nothing for no code; up to three named, more counted.
std::optional<std::string> appLanguages(const std::vector<std::string>& codes);
std::string addSuggested(int64_t n);
std::string add();
std::string added();
// Only the first reason opens with a capital.
std::string reasons(const std::vector<CountryProposal::Reason>& reasons);
std::string reason(const CountryProposal::Reason& reason, bool first);
std::string readingReviews(int64_t done, int64_t total);
std::string reviewsStopped();
std::string playOnly();
std::string nothingToPropose();
std::string keepSuggested();
std::string searchesPerKeyword();
std::string withKeywords(int64_t keywords, int64_t searches, int64_t minutes);
std::string measuredInCount(int64_t n);
std::string keywordsLead();
std::string keywords();
std::string keywordHelp();
std::string ticked(int64_t n, int64_t cap);
std::string chooseForMe();
std::string checksLegend();
std::string chooseForMeHelp(int64_t cap);
std::string chosenForYou();
std::string fromListing();
std::string inName();
std::string inSubtitle();
std::string asPeopleType();
std::string suggestedBy(Store store, std::string_view country);
std::string shownFor(std::string_view typed);
std::string noSuggestion();
std::string storeSilent();
std::string noListingWords();
std::string capReached(int64_t cap);
std::string noKeywordYet();
std::string perDay();
std::string searchingTime(int64_t minutes);
std::string eachSearched(int64_t n);
std::string checks(int64_t n);
std::string checksHelp(bool appStore);
std::string moreMarkets(int64_t n);
std::string competitorsShare();
std::string competitorsLead();
std::string yourPlace();
std::string oneSearchEach();
std::string inTopTen();
std::string furtherDown();
std::string notFoundShort();
std::string keywordsSearched(int64_t n);
std::string placeNote();
// No place: the search got no answer. An absent app names the store's depth when the list was full.
std::string placeText(const std::optional<YourPlace>& place, Store store);
std::string correctedNote(std::string_view typed, std::string_view shown);
// Below the top 3 is a warning; the comparison is on the signed rank.
std::string nameCheck(std::string_view name, const YourPlace& place);
std::string firstCountries(int64_t searched, int64_t all);
std::string aheadInYourSearches();
std::string searchingProgress(int64_t done, int64_t total);
std::string searchingKeywords();
std::string stillSearching();
// On how many of the user's keywords a competitor is ahead, while the searches run and once all are done.
std::string aheadOn(int64_t n, int64_t of, int64_t searched);
// The competitor's rank on a keyword and country, then where the user's app stands in the same search.
std::string lead(const Lead& lead, Store store);
std::string follow();
std::string following();
std::string followHelp();
std::string noOneElse(Store store);
std::string addThemBelow();
std::string moreFound(int64_t n);
std::string addedByYou();
std::string addedByYouNotFound();
std::string notListedTitle();
std::string rivalPlaceholder();
std::string notOnYourStore(Store store);
std::string capPerStore(int64_t cap);
std::string noCompetitorYet();
std::string addingCompetitors();
std::string addingKeywords();
std::string competitorsNotAdded(const std::vector<std::string>& names, std::string_view reason);
std::string notOnTheStoreNow();
std::string measureLead();
std::string whatWillBeMeasured();
std::string rowApp();
std::string rowSearches();
std::string rowEveryDay();
std::string rowTime();
std::string minutesADay(int64_t minutes);
std::string everyDayAt(std::string_view time);
std::string everyDayFromApplications();
std::string whatHappens();
std::string happensListing();
std::string happensChecks();
std::string happensFirst();
std::string happensThree();
std::string happensDaily(std::string_view time);
std::string happensDailyFromApplications();
std::string happensOff();
std::string measuring();
std::string reading(int64_t done, int64_t total);
std::string checking(int64_t done, int64_t total);
std::string searching(int64_t done, int64_t total);
std::string firstPassDone();
std::string firstSearches();
std::string stalled();
std::string connectTitle();
std::string connectNote();
std::string openConnections();
std::string settingsTitle();
std::string settingsNote();
std::string showAgain();

}  // namespace quorvel::Strings::Onboarding
