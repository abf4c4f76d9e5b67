#pragma once
// The store history page's export table: the monthly store traffic when there is some, else the
// listing changes the web archive kept. Never both.
#include "QuorvelCore/Records/DataTable.h"
#include "QuorvelCore/DeveloperAccounts/StoreHistoryModel.h"

namespace quorvel::DataTables {

// Named "<app display name> · <store display name> · <Strings::StoreHistory::title>". With App Store
// months: month, search impressions, page views, first downloads; with Google Play months: month,
// visitors, acquisitions; numbers as plain decimal digits. Otherwise one row per archived change:
// its day ("yyyy-MM-dd", or the capture stamp as stored when it gives no day), the field's name with
// its first character upper-cased, the old value (empty when none) and the new value. Never fails.
DataTable storeHistory(const StoreHistoryModel& model);

}  // namespace quorvel::DataTables
