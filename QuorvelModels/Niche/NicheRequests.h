#pragma once
// The niche finder page's requests:
//
//   "niche"        the page's view (NichePresenter::present), after the niche model's one load
//   "nicheMap"     the map width the page draws ("width" > 0), answered with the view
//   "nicheHover"   the openings order frozen while the pointer is in the list, answered with the view
//   "nicheList"    the entries of the "country" or "category" picker matching "query"
//   "nicheChoose"  picks a "country" (a storefront code) or else a "genre"
//   "nicheOpen"    shows the stored "run"
//   "nicheStart", "nicheStop"           starts or stops a run
//   "nicheSelect", "nicheToggle", "nicheMove"   the selected and the chosen openings
//
// The actions fail with "<method>: no database" without a niche model, and mark the page as having
// acted, so that the next change event is written without the hold-back of a run under way.
namespace quorvel {
struct ServerTables;
}

namespace quorvel::NicheRequests {

void add(ServerTables& tables);

}  // namespace quorvel::NicheRequests
