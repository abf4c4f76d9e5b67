#include "QuorvelModels/Server/ServerTables.h"

#include "QuorvelModels/Server/AppModelRequests.h"
#include "QuorvelModels/Server/ChromeRequests.h"

namespace quorvel {

ServerTables ServerTables::standard() {
    ServerTables tables;
    ChromeRequests::add(tables);
    AppModelRequests::add(tables);
    return tables;
}

}  // namespace quorvel
