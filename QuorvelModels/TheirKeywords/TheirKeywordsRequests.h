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
namespace quorvel {
struct ServerTables;
}

namespace quorvel::TheirKeywordsRequests {

void add(ServerTables& tables);

}  // namespace quorvel::TheirKeywordsRequests
