#pragma once
// The name watch page's requests:
//
//   "nameWatch"         the page's view (NameWatchPresenter::present), or null when it is not shown
//   "followNameWatch"   AppModel::followNameWatch(), answered done at once
//   "dismissNameWatch"  AppModel::dismissNameWatch(), answered done at once
namespace quorvel {
struct ServerTables;
}

namespace quorvel::NameWatchRequests {

void add(ServerTables& tables);

}  // namespace quorvel::NameWatchRequests
