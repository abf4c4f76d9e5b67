#pragma once
// Handing the shown page's table to the user: copied to the clipboard as tab-separated text, or
// saved as CSV; and the whole measured history saved as one CSV file. Outcomes go to the notice, a
// failed save to the lasting failure. Main thread only.
#include <filesystem>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Records/Common/DataTable.h"

namespace quorvel {

class AppModel;

namespace TableActions {

// The current table on the clipboard; nothing without a table. Says when no clipboard program is
// installed instead of saying it was copied.
void copyTable(AppModel& model);
// The current table written as CSV; nothing without a table.
void exportTable(AppModel& model, const std::filesystem::path& file);
// The measured history table (DataTables::history) of every final reading from 2000-01-01 to today,
// written as write() writes a table, its rows streamed into the file off the main thread. Ends once
// the file is written or the failure kept; a read that fails is an export failure, a write a save
// failure. Rethrows only a cancellation.
MainTask<void> exportHistory(AppModel& model, std::filesystem::path file);
// The table as CSV with the system locale's decimal separator, written atomically to a checked
// path; its name in the notice, or the failure kept.
void write(AppModel& model, const DataTable& table, const std::filesystem::path& file);
// The decimal separator of the system's locale (not the interface language's); "." when it has none.
std::string systemDecimalSeparator();

}  // namespace TableActions

}  // namespace quorvel
