#pragma once
// The page and the store the application model shows (AppModel::page and store), for a presenter or
// a request that needs no more of the model: the same reads, recorded or not.
#include <cstdint>
#include <optional>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelModels/AppModel/Page.h"

namespace quorvel {

class AppModel;

namespace ShownPage {

// The page shown, the read recorded; none before the first.
const std::optional<Page>& get(const AppModel& model);
// The page shown, the read not recorded.
const std::optional<Page>& untracked(const AppModel& model);
// The store shown, the read recorded.
Store store(const AppModel& model);
// The days the keyword charts show, the read recorded.
int64_t keywordDays(const AppModel& model);

}  // namespace ShownPage

}  // namespace quorvel
