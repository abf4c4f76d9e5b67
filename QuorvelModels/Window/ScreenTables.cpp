#include "QuorvelModels/Window/ScreenTables.h"

#include "QuorvelModels/Alerts/AlertsRequests.h"
#include "QuorvelModels/AppModel/RuntimeOpener.h"
#include "QuorvelModels/Apps/AppsRequests.h"
#include "QuorvelModels/Apps/AppsViewRequest.h"
#include "QuorvelModels/Apps/CatalogueRequests.h"
#include "QuorvelModels/Competitors/CompetitorsRequests.h"
#include "QuorvelModels/Ideas/IdeasRequests.h"
#include "QuorvelModels/Keywords/KeywordPageRequests.h"
#include "QuorvelModels/Keywords/KeywordTableRequests.h"
#include "QuorvelModels/LaunchPlan/PlanRequests.h"
#include "QuorvelModels/LocalWords/LocalWordsRequests.h"
#include "QuorvelModels/NameWatch/NameWatchRequests.h"
#include "QuorvelModels/NextSteps/NextStepsRequests.h"
#include "QuorvelModels/Niche/NicheRequests.h"
#include "QuorvelModels/Onboarding/OnboardingRequests.h"
#include "QuorvelModels/Overview/OverviewRequests.h"
#include "QuorvelModels/Proposer/ProposerRequests.h"
#include "QuorvelModels/Reviews/ReviewsRequests.h"
#include "QuorvelModels/Screens/Screens.h"
#include "QuorvelModels/Server/AppOperationRequests.h"
#include "QuorvelModels/Server/TableRequests.h"
#include "QuorvelModels/Settings/SettingsRequests.h"
#include "QuorvelModels/StoreHistory/ArchiveRequests.h"
#include "QuorvelModels/TheirKeywords/TheirKeywordsRequests.h"
#include "QuorvelModels/Window/AppModelRequests.h"
#include "QuorvelModels/Window/ChromeRequests.h"

namespace quorvel::ScreenTables {

ServerTables standard() {
    ServerTables tables;
    tables.makeModel = [](MainQueue& main, const RuntimeOpener& open) { return makeAppModel(main, open); };
    ChromeRequests::add(tables);
    AppModelRequests::add(tables);
    KeywordTableRequests::add(tables);
    // The keyword detail and market pages.
    KeywordPageRequests::add(tables);
    NameWatchRequests::add(tables);  // the name watch page
    OverviewRequests::add(tables);
    ReviewsRequests::add(tables);        // the reviews page's filter, refresh and replies
    ArchiveRequests::add(tables);        // the store history page's web-archive reading
    OnboardingRequests::add(tables);     // the first-run flow
    AppsRequests::add(tables);           // the apps page's actions
    AppOperationRequests::add(tables);   // the launch plan's link of an app not out yet
    AppsViewRequest::add(tables);        // the apps page's view
    CatalogueRequests::add(tables);      // the developer catalogue of the apps page
    SettingsRequests::add(tables);       // the settings page and its connections
    CompetitorsRequests::add(tables);    // the competitors page and the follows
    TheirKeywordsRequests::add(tables);  // the competitor keywords sheet
    IdeasRequests::add(tables);          // the keyword ideas page
    PlanRequests::add(tables);           // the plan sheet, briefs and the launch plan
    AlertsRequests::add(tables);         // the alert settings block's actions
    TableRequests::add(tables);          // copying and saving the shown table and the history
    NextStepsRequests::add(tables);      // the to-do page
    NicheRequests::add(tables);          // the niche finder page
    ProposerRequests::add(tables);       // the listing proposer page
    LocalWordsRequests::add(tables);     // the local-words sheet
    return tables;
}

}  // namespace quorvel::ScreenTables
