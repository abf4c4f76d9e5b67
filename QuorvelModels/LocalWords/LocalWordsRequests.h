#pragma once
// The local-words sheet's requests. The row actions name a row of the open sheet by its id and fail
// with "<method>: which row?" otherwise; the long ones start their work and are answered done at once.
//
//   "localWords"        the sheet's view, or null while none is open
//   "localWordsOpen"    focus (text, optional): opens a sheet for the shown product's apps
//   "localWordsClose"   closes the sheet and follows it up; without one nothing changes
//   "localWordsAsk"     asks the AI service about the rows not asked yet ("no sheet" without one)
//   "localWordsUseAll"  uses every suggested word ("no sheet" without one)
//   "localWordsExpand"  group: folds or unfolds that group
//   "localWordsSelect"  row, word (default empty): selects that candidate
//   "localWordsUse", "localWordsKeep", "localWordsAddOwn"   row
//   "localWordsDraft"   row, text (default empty): the own word typed in the row
namespace quorvel {
struct ServerTables;
}

namespace quorvel::LocalWordsRequests {

void add(ServerTables& tables);

}  // namespace quorvel::LocalWordsRequests
