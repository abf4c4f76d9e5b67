#pragma once
// The store history page's web-archive requests, each answered done at once; the progress and the
// outcome reach the page through the change events of AppModel's archive state:
//
//   "archiveRead"  AppModel::readArchiveNow()
//   "archiveStop"  AppModel::stopArchive()
namespace quorvel {
struct ServerTables;
}

namespace quorvel::ArchiveRequests {

void add(ServerTables& tables);

}  // namespace quorvel::ArchiveRequests
