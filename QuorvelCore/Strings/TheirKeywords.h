#pragma once
// The texts of a competitor's keywords sheet: the searches where a followed competitor shows up and
// the user's app does not track yet, how a run over them goes and ends, and the list it finds.
// Counts are plain digits; only found() and noneFound() have a form of their own for one search.
#include <cstdint>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Competitors/TheirKeywords+Source.h"

namespace quorvel::Strings::TheirKeywords {

// The competitor button and the sheet's title: one text under two names.
std::string open();
std::string title();
std::string openHelp(const std::string& name);
std::string menuHelp();
// What the sheet searches, in the competitor's store and country (`country` is a code).
std::string lead(const std::string& name, Store store, std::string_view country);

// --- A run ----------------------------------------------------------------------------------------

std::string find();
std::string goOn();
std::string again();
std::string searchedToday();
std::string searchedTodayHelp();
std::string reading();
std::string searching(int64_t done, int64_t total);
std::string estimating(int64_t done, int64_t total);
std::string done();
// How a run ended after `searches` searches.
std::string stopped(int64_t searches);
std::string offline(int64_t searches);
std::string unanswered(int64_t searches);
std::string notKept(const std::string& detail);

// --- The list -------------------------------------------------------------------------------------

std::string whereTheyShow();
// "in 12 of 40 searches · 5 March"; one search made has its own words.
std::string found(int64_t rows, int64_t searched, const Day& day);
std::string theirPosition();
std::string theirPositionHelp();
std::string yourPosition();
std::string yourPositionHelp();
std::string nothingYet();
std::string noneFound(const std::string& name, int64_t searched);
// Where a row's term came from; only the subtitle depends on the store.
std::string source(quorvel::TheirKeywords::Source source, Store store);

}  // namespace quorvel::Strings::TheirKeywords
