#pragma once
// The competitors page's requests:
//
//   "competitors"    the page's view (CompetitorsPresenter::present), or null when it is not shown
//   "rivalHistory"   storeID: a followed competitor's listing history sheet, or null
//   "followFound"    storeID: follows that found competitor; answered done at once
//   "followAll"      which: "top" follows the best ones, anything else the close ones; done at once
//   "followRival"    storeID: follows that rival of the today page; done at once
//   "stopFollow"     asks a running batch to stop
namespace quorvel {
struct ServerTables;
}

namespace quorvel::CompetitorsRequests {

void add(ServerTables& tables);

}  // namespace quorvel::CompetitorsRequests
