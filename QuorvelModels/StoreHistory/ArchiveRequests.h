#pragma once
// The store history page's view and web-archive requests, the latter answered done at once; the progress and
// the outcome reach the page through the change events of AppModel's archive state:
//
//   "storeHistory" StoreHistoryPresenter::present
//   "archiveRead"  AppModel::readArchiveNow()
//   "archiveStop"  AppModel::stopArchive()
namespace quorvel {
struct ServerTables;
}

namespace quorvel::ArchiveRequests {

void add(ServerTables& tables);

}  // namespace quorvel::ArchiveRequests
