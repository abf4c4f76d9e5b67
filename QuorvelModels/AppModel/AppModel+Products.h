#pragma once
// The application model's products and the figures derived from them (written by its refresh), for a
// presenter or a model that needs no more of the model: the same reads, recorded or not.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Measurement/ShownDay.h"
#include "QuorvelModels/AppModel/Product.h"

namespace quorvel {

class AppModel;

namespace ProductFigures {

// AppModel::products, the read recorded or not.
const std::vector<Product>& products(const AppModel& model);
const std::vector<Product>& untrackedProducts(const AppModel& model);
// AppModel::phraseCount(): the app's tracked phrases, the read recorded.
int64_t phraseCount(const AppModel& model, const TrackedApp& app);
// AppModel::competitorRole(): the one-line role of a followed app.
std::string competitorRole(const AppModel& model, const TrackedApp& app);
// AppModel::unreleased, storeAccounts, topTens, owners and appCompetitors, the reads recorded.
const std::set<int64_t>& unreleased(const AppModel& model);
const std::set<Store>& storeAccounts(const AppModel& model);
const std::map<int64_t, int64_t>& topTens(const AppModel& model);
const std::map<int64_t, int64_t>& owners(const AppModel& model);
const AppCompetitors& appCompetitors(const AppModel& model);
// AppModel::trackedMarkets, the read recorded or not.
const std::map<int64_t, std::map<std::string, Market>>& trackedMarkets(const AppModel& model);
const std::map<int64_t, std::map<std::string, Market>>& untrackedMarkets(const AppModel& model);
// AppModel::shownDay and dailyTime, the reads recorded.
const std::optional<ShownDay>& shownDay(const AppModel& model);
const std::optional<std::string>& dailyTime(const AppModel& model);
// AppModel::dailyTimePassed, the read recorded.
bool dailyTimePassed(const AppModel& model);
// AppModel::dailyTime assigned.
void setDailyTime(AppModel& model, std::optional<std::string> time);

}  // namespace ProductFigures

}  // namespace quorvel
