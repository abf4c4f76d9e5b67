#pragma once
// The page and the store the application model shows (AppModel::page and store), the keyword table's
// choices and the moves between pages, for a presenter or a request that needs no more of the model:
// the same reads, recorded or not, and the same assignments and calls.
#include <cstdint>
#include <optional>
#include <string>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/Shared/KeywordFilter.h"

namespace quorvel {

class AppModel;

namespace ShownPage {

// The page shown, the read recorded; none before the first.
const std::optional<Page>& get(const AppModel& model);
// The page shown, the read not recorded.
const std::optional<Page>& untracked(const AppModel& model);
// What names the page's property to the observation (Observation::leavingOut).
const void* readKey(const AppModel& model);
// Shows `page`: AppModel::page assigned, with what every assignment does.
void set(AppModel& model, std::optional<Page> page);
// The page the keyword, market and name-watch pages go back to (AppModel::keywordReturn).
const std::optional<Page>& keywordReturn(const AppModel& model);
// The store shown, the read recorded.
Store store(const AppModel& model);
// The store shown, the read not recorded.
Store untrackedStore(const AppModel& model);
// AppModel::store assigned, which reloads the page.
void setStore(AppModel& model, Store store);
// The days the keyword charts show, the read recorded.
int64_t keywordDays(const AppModel& model);
// The days the keyword charts show, the read not recorded.
int64_t untrackedKeywordDays(const AppModel& model);
// AppModel::keywordDays assigned, which reloads the page.
void setKeywordDays(AppModel& model, int64_t days);
// The keyword table's filter and country (none: every country), the reads recorded.
const KeywordFilter& keywordFilter(const AppModel& model);
const std::optional<std::string>& keywordCountry(const AppModel& model);
// AppModel::keywordFilter and keywordCountry assigned.
void setKeywordFilter(AppModel& model, KeywordFilter filter);
void setKeywordCountry(AppModel& model, std::optional<std::string> country);
// The keyword table over `filter` and `country`: the filter, the country, then the page assigned.
void openKeywordTable(AppModel& model, KeywordFilter filter, std::optional<std::string> country);

// AppModel::selectProduct(), showApp(), openKeyword(), openCountry(), openNameWatch() and
// backToToday().
void selectProduct(AppModel& model, const std::string& id);
void showApp(AppModel& model, int64_t offset);
void openKeyword(AppModel& model, int64_t phraseID);
void openCountry(AppModel& model, const std::string& country);
void openNameWatch(AppModel& model, const std::string& storeID);
void backToToday(AppModel& model);

}  // namespace ShownPage

}  // namespace quorvel
