#pragma once
// The followed apps' requests that the launch-plan page sends, each awaited and answered with the
// outcome {"text", "succeeded"}:
//
//   "linkDraft"  text (the published app's link or id): AppModel::linkDraft of the shown launch plan's
//                app, which must be the current product's app on the current store; else the failure
//                "linkDraft: which app?"
namespace quorvel {
struct ServerTables;
}

namespace quorvel::AppOperationRequests {

void add(ServerTables& tables);

}  // namespace quorvel::AppOperationRequests
