#pragma once
// The store history page's export table: the monthly store traffic when there is some, else the
// listing changes the web archive kept. Never both.
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/DeveloperAccounts/StoreHistoryModel.h"
#include "QuorvelCore/Records/Common/DataTable.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/DeveloperAccounts/StoreReview.h"

namespace quorvel::DataTables {

// Named "<app display name> · <store display name> · <Strings::StoreHistory::title>". With App Store
// months: month, search impressions, page views, first downloads; with Google Play months: month,
// visitors, acquisitions; numbers as plain decimal digits. Otherwise one row per archived change:
// its day ("yyyy-MM-dd", or the capture stamp as stored when it gives no day), the field's name with
// its first character upper-cased, the old value (empty when none) and the new value. Never fails.
DataTable storeHistory(const StoreHistoryModel& model);

// Named "<app display name> · <store display name> · <Strings::Reviews::title>"; one row per review,
// newest first (equal dates by id descending as text): the day written in the calendar
// ("yyyy-MM-dd"), the stars, title, text, the country's name (Apple stores) or the language's name
// (Google Play), the author and the reply's text (pending or not). Never fails.
DataTable reviews(const TrackedApp& app, const std::vector<StoreReview>& reviews, const Calendar& calendar);

}  // namespace quorvel::DataTables
