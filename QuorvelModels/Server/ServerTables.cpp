#include "QuorvelModels/Server/ServerTables.h"

#include "QuorvelModels/Server/AppModelRequests.h"
#include "QuorvelModels/Server/ChromeRequests.h"
#include "QuorvelModels/Server/OverviewRequests.h"
#include "QuorvelModels/Server/ViewRequests.h"

namespace quorvel {

ServerTables ServerTables::standard() {
    ServerTables tables;
    ViewRequests::addUnbuilt(tables);
    ChromeRequests::add(tables);
    AppModelRequests::add(tables);
    OverviewRequests::add(tables);
    return tables;
}

}  // namespace quorvel
