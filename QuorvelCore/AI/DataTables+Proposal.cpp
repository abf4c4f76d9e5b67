/*
 * Lays a stored proposal out as a table with one row per listing slot of its store and, when there
 * is one, a last row for the long description. The live text and its length come before the
 * proposed text and its length.
 */
#include "QuorvelCore/AI/DataTables+Proposal.h"

#include "QuorvelCore/AI/PlanChecks.h"
#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Strings/Export.h"
#include "QuorvelCore/Strings/Listing.h"
#include "QuorvelCore/Strings/Plan.h"

namespace quorvel::DataTables {

namespace {

std::string length(const std::string& text, int64_t limit) {
    // Counts graphemes, not bytes, so "café" against a limit of 30 gives "4/30".
    return std::to_string(Graphemes::count(text)) + "/" + std::to_string(limit);
}

}  // namespace

DataTable proposal(const Proposal& proposal) {
    DataTable table;
    table.name = proposal.facts.app + " · " + std::string(displayName(proposal.store)) + " · " +
                 proposal.locale + " · " + Strings::Export::proposalOf(proposal.facts.day);
    table.columns = {Strings::Export::field(), Strings::Export::live(), Strings::Export::characters(),
                     Strings::Export::proposal(), Strings::Export::characters()};
    for (ListingSlot slot : slotsFor(proposal.store)) {
        const auto live = proposal.facts.live.values.find(slot);
        // A slot missing from the live map is unknown, not empty: it shows the unknown label and
        // no length, while a live but empty text shows "0/30" under a limit of 30.
        const bool known = live != proposal.facts.live.values.end();
        const std::string proposed = proposal.text.text(slot);
        table.rows.push_back({label(slot), known ? live->second : Strings::Export::unknown(),
                              known ? length(live->second, limit(slot)) : std::string(), proposed,
                              length(proposed, limit(slot))});
    }
    if (proposal.longDescription)
        table.rows.push_back({Strings::Plan::description(), "", "", *proposal.longDescription,
                              length(*proposal.longDescription, PlanChecks::descriptionLimit)});
    return table;
}

}  // namespace quorvel::DataTables
