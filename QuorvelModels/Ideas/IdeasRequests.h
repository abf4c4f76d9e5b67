#pragma once
// The keyword ideas page's requests:
//
//   "ideas"            the page's view (IdeasPresenter::present), or null when it is not shown
//   "ideasSearch"      seed, country (optional, kept only when offered): findIdeas(), done at once
//   "ideasCountry"     country (one of ideaCountries): sets it; starts no search
//   "ideaMeasure"      id (an idea key, compared exactly): checkIdea(), done at once
//   "ideaTrack"        id: followIdea(), done at once
//   "ideasMeasureAll"  checkAllIdeas(), done at once
//   "ideasStop"        stopIdeas(): the measure-all and the checks under way stop
namespace quorvel {
struct ServerTables;
}

namespace quorvel::IdeasRequests {

void add(ServerTables& tables);

}  // namespace quorvel::IdeasRequests
