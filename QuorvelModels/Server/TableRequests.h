#pragma once
// Copying and saving the shown page's table, and saving the whole measured history:
//
//   "copyTable"                  TableActions::copyTable; done
//   "exportTable" {path}         TableActions::exportTable; done once written or the failure kept
//   "exportHistory" {path}       TableActions::exportHistory; done once written or the failure kept
//
// The path is one the window's own save dialog gave; it is checked again before anything is written.
namespace quorvel {
struct ServerTables;
}

namespace quorvel::TableRequests {

void add(ServerTables& tables);

}  // namespace quorvel::TableRequests
