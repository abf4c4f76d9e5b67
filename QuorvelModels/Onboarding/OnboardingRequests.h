#pragma once
// The first-run flow's requests. "onboarding" answers the flow's view (OnboardingPresenter::present),
// or null while the flow is not shown; the first one of each showing runs OnboardingModel::appeared(),
// and on the measure step the first one reads the local-words facts the step shows. Every other
// request calls one operation of the flow and is answered done at once; a missing or unusable
// parameter fails with the request's own text and changes nothing.
//
//   "onboardingPrimary", "onboardingBack", "onboardingLater"   primary(), back(), setUpLater()
//   "onboardingSearch"          query (text): sets the query, then search()
//   "onboardingSearchCountry"   country (a storefront code): sets the search country only
//   "onboardingCountry"         country (a storefront code), way ("remove", else an add)
//   "onboardingAddSuggested", "onboardingKeepSuggested", "onboardingAddAllCountries", "onboardingChooseForMe"
//   "onboardingKeyword"         id (a candidate's key): toggle(candidate)
//   "onboardingRivalSearch"     query (text): sets the rival query, then searchRival()
//   "onboardingFollow"          store, id (a competitor row's or a rival result's app): toggleCompetitor()
//   "onboardingShowMore", "onboardingShowLess"   store
//   "onboardingMine"            store, id (an app of the store's results): toggleMine()
//   "showIntroduction"          showAgain(), from the settings page
namespace quorvel {
class ServerSession;
struct ServerTables;
}  // namespace quorvel

namespace quorvel::OnboardingRequests {

void add(ServerTables& tables);

// Closes the open local-words sheet and follows it up (AppModel::localWordsClosed); then, while the flow is
// shown, the measure step's facts are read again at the next view request and the step's summary is prepared
// again. Without an open sheet nothing changes.
void closeLocalWords(ServerSession& session);

}  // namespace quorvel::OnboardingRequests
