#pragma once
// The window's navigation requests, each a direct change of AppModel answered done:
//
//   "setStore"       store ("ios", "ipad", "mac", "android"): AppModel::store
//   "back"           AppModel::backToToday()
//   "selectProduct"  id (text): AppModel::selectProduct(id)
//   "showApp"        offset (number, truncated, not 0): AppModel::showApp(offset)
//   "openKeyword"    id (number, a phrase id): AppModel::openKeyword(id)
//   "openCountry"    country (text): AppModel::openCountry(country)
//   "openNameWatch"  storeID (text): AppModel::openNameWatch(storeID)
//   "openSteps"      the to-do page
//   "openKeywords"   the keyword table with every keyword of every country
//   "openApps", "addByLink"  the apps page
//   "keywordDays"    days (number, truncated): AppModel::keywordDays
//   "dismissFailure" AppModel::dismissFailure()
//   "measureNow", "download", "update"   AppModel::measureNow(), downloadAgain(), update()
//   "retryProblems"  a long action: AppModel::retryProblems()
// A missing or unusable parameter fails the request with "<method>: which …?".
namespace quorvel {
struct ServerTables;
}

namespace quorvel::AppModelRequests {

void add(ServerTables& tables);

}  // namespace quorvel::AppModelRequests
