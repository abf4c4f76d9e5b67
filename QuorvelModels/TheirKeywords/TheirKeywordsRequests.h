#pragma once
// The competitor keywords sheet's requests:
//
//   "theirKeywords"         the sheet's view, or null while none is open
//   "theirKeywordsOpen"     storeID: opens the sheet of that found or followed competitor
//   "theirKeywordsClose"    closes the sheet; a run under way goes on
//   "theirKeywordsCountry"  country: shows another of the sheet's countries, not during a run
//   "theirKeywordsStart"    starts a search run for the country shown
//   "theirKeywordsStop"     asks the run to stop
//   "theirKeywordsTrack"    id: tracks that row's term for the own app; answered done at once
#include <memory>

namespace quorvel {
class ServerSession;
struct ServerTables;
class TheirKeywordsModel;
class TheirKeywordsModels;
}  // namespace quorvel

namespace quorvel::TheirKeywordsRequests {

void add(ServerTables& tables);

// The sheet's window state in the session: the open sheet's model, and every sheet made in this
// process, kept so a reopened one finds its run and result.
struct State {
    std::shared_ptr<TheirKeywordsModel> sheet;
    std::shared_ptr<TheirKeywordsModels> models;
};
State& state(ServerSession& session);

}  // namespace quorvel::TheirKeywordsRequests
