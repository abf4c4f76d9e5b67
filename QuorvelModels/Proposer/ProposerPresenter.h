#pragma once
// The view of the listing proposer page: the head with the language tabs, the live and proposed
// listing columns with their word chips, the reasons and findings, the ask bar, the footer, the
// traces of a write to a store console, and the draft editor of an app not out yet. Pure functions
// of the application model and the proposer model, on the main thread; every view is written as
// JSON objects whose keys follow the records' order, absent optional members left out.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Records/AI/Proposal.h"
#include "QuorvelCore/Records/Listings/FactsPack.h"
#include "QuorvelCore/Records/Listings/ListingSlot.h"
#include "QuorvelModels/Shared/DraftListingLines.h"

namespace quorvel {

class AppModel;
class ProposerModel;

namespace ProposerPresenter {

struct Piece {
    std::string text;
    bool added = false;
    bool operator==(const Piece&) const = default;
};

// The page's view; none unless the proposer page is shown.
std::optional<JSON> present(const AppModel& model);

JSON live(const FactsPack& pack, const std::set<ListingSlot>& frozen);
JSON column(const Proposal& proposal, const FactsPack& pack);
JSON field(ListingSlot slot, const std::optional<std::string>& text,
           const std::vector<std::string>& highlight, const std::vector<std::string>& removed,
           const std::map<std::string, ListingSlot>& movedTo, const std::string& unknownNote);
JSON chip(const std::string& word, const FactWord* fact, const std::optional<std::string>& detail,
          bool struck, const std::optional<std::string>& help);
JSON why(const Proposal& proposal, const std::optional<std::string>& keepNote);
JSON sheet(const std::string& question, const std::vector<std::string>& detail, const std::string& nowColumn,
           const std::vector<ListingChange>& changes, const std::string& note);

// Plain and lit pieces of a text: the words (runs of letters and numbers) whose lower-case form is
// to be lit, and what lies between them.
std::vector<Piece> pieces(const std::string& text, const std::vector<std::string>& highlight);
// A keyword field shown with no-break spaces inside its items and a break chance after each comma.
std::string shown(const std::string& text, ListingSlot slot);

// The search-result row of the draft editor; none without a proposal and without an app.
std::optional<JSON> preview(const ProposerModel& proposer);
// One field line of the draft editor: the shown text cut into pieces with the target words lit, how
// full the field is, and whether a description is long enough to fold.
JSON draftLine(const DraftField& row);
// The draft editor of an app not out yet.
JSON draft(const AppModel& model);
// The brief's counter against its limit of 500 characters, and whether it differs from the saved one.
JSON briefCount(const std::string& text, const std::string& saved);

}  // namespace ProposerPresenter

}  // namespace quorvel
