#pragma once
// A stored proposal as a table to copy or export: each field live and proposed, with their lengths.
#include "QuorvelCore/Records/AI/Proposal.h"
#include "QuorvelCore/Records/Common/DataTable.h"

namespace quorvel::DataTables {

// One row per field of the store, and one for the long description when the proposal has one.
DataTable proposal(const Proposal& proposal);

}  // namespace quorvel::DataTables
