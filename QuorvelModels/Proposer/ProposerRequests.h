#pragma once
// The listing proposer page's requests:
//
//   "proposer"          the page's view (ProposerPresenter::present), or null when it is not shown;
//                       opens the current product's app in the proposer when that app or its
//                       not-out test changed since the last request
//   "proposerLanguage"  {index}: the language tab at that place, started
//   "proposerPropose"   {again}: an AI proposal, started
//   "proposerFreeze"    {slot, on}: a listing field frozen or unfrozen
//   "proposerPrepare"   plans the write to the store console, started
//   "proposerConfirm"   writes the plan, started
//   "proposerCancel"    abandons the write
//   "copyListing"       the shown proposal's text to the clipboard, with a notice
#include <optional>
#include <utility>

#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {
class ServerSession;
struct ServerTables;
}  // namespace quorvel

namespace quorvel::ProposerRequests {

void add(ServerTables& tables);

// The proposer's window state in the session.
struct State {
    // The app, and whether it is not out yet, that the proposer was last prepared for.
    std::optional<std::pair<TrackedApp, bool>> shown;
};
State& state(ServerSession& session);

}  // namespace quorvel::ProposerRequests
