#include "QuorvelModels/Server/ServerTables.h"

#include "QuorvelModels/Server/AlertsRequests.h"
#include "QuorvelModels/Server/AppModelRequests.h"
#include "QuorvelModels/Server/AppOperationRequests.h"
#include "QuorvelModels/Server/AppsRequests.h"
#include "QuorvelModels/Server/AppsViewRequest.h"
#include "QuorvelModels/Server/ArchiveRequests.h"
#include "QuorvelModels/Server/CatalogueRequests.h"
#include "QuorvelModels/Server/ChromeRequests.h"
#include "QuorvelModels/Server/CompetitorsRequests.h"
#include "QuorvelModels/Server/IdeasRequests.h"
#include "QuorvelModels/Server/KeywordPageRequests.h"
#include "QuorvelModels/Server/KeywordTableRequests.h"
#include "QuorvelModels/Server/LocalWordsRequests.h"
#include "QuorvelModels/Server/NameWatchRequests.h"
#include "QuorvelModels/Server/NextStepsRequests.h"
#include "QuorvelModels/Server/NicheRequests.h"
#include "QuorvelModels/Server/OnboardingRequests.h"
#include "QuorvelModels/Server/OverviewRequests.h"
#include "QuorvelModels/Server/PlanRequests.h"
#include "QuorvelModels/Server/ProposerRequests.h"
#include "QuorvelModels/Server/ReviewsRequests.h"
#include "QuorvelModels/Server/SettingsRequests.h"
#include "QuorvelModels/Server/TableRequests.h"
#include "QuorvelModels/Server/TheirKeywordsRequests.h"

namespace quorvel {

ServerTables ServerTables::standard() {
    ServerTables tables;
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

}  // namespace quorvel
