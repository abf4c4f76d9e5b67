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
namespace quorvel {
struct ServerTables;
}

namespace quorvel::ProposerRequests {

void add(ServerTables& tables);

}  // namespace quorvel::ProposerRequests
