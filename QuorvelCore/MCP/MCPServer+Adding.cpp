// The two tools that add to what is measured, each addition costing one unit of the process's budget;
// a request that finds its keyword tracked or its competitor followed costs nothing. They write
// through the same database queries as the window.
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Database/CompetitorFollow.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/MCP/MCPServer.h"
#include "QuorvelCore/Strings/MCP.h"
#include "QuorvelCore/Vocabulary/TermMatching.h"

namespace quorvel {

namespace {

// Counted in graphemes by words(), after trimming: a label of 100 characters passes, one of 101 is
// refused.
constexpr int64_t conceptLimit = 100;
constexpr int64_t appLimit = 300;

}  // namespace

// Reads and checks the arguments, looks for the keyword among the app's trackings, and only then
// takes from the budget and writes. Keep that order: a refused argument or a keyword already
// tracked must return before the budget is touched.
JSON MCPServer::track(const JSON& arguments, const TrackedApp& app, Day day) const {
    if (!app.isMine)
        throw ToolError(Strings::MCP::isACompetitor(app.name));
    const std::optional<std::string> phrase = words(arguments, "phrase", phraseLimit);
    const std::optional<std::string> code = country(member(arguments, "country"), app.store);
    if (!phrase || !code)
        throw ToolError(Strings::MCP::phraseAndTwoLetterCountry());
    const std::optional<std::string> givenLabel = words(arguments, "concept", conceptLimit);
    // Without a concept the phrase is its own label: "photo editor" alone is filed under the
    // concept "photo editor".
    const std::string label = givenLabel.value_or(*phrase);
    // Can still throw, for a language or a missing storefront, so it belongs before the budget is
    // taken.
    const Market chosen = market(app.store, *code, language(member(arguments, "language")));

    JSON result = JSON::object();
    result["phrase"] = *phrase;
    result["country"] = *code;
    result["store"] = std::string(storedValue(app.store));
    result["app"] = app.name;
    // Store, country and text decide; the language is not compared. A phrase tracked for "us" in
    // one language therefore counts as tracked when the call names another.
    for (const TrackingRow& row : db->trackings(*app.id))
        if (row.phrase.market.store == chosen.store && row.phrase.market.country == chosen.country &&
            TermMatching::same(row.phrase.text, *phrase)) {
            result["already_tracked"] = true;
            return result;
        }

    // From here on the call changes the database. The unit is not given back below when one of the
    // writes fails.
    writes->take();
    // Three writes, as the window makes them: what an earlier one wrote stays when a later one fails.
    const Concept concept_ = db->addConcept(label);
    // Each write needs the id of the one before: the phrase hangs on the concept, the tracking on
    // the phrase.
    if (!concept_.id)
        throw ToolError(Strings::MCP::conceptNotSaved());
    const Phrase added = db->addPhrase(*concept_.id, chosen, *phrase);
    if (!added.id)
        throw ToolError(Strings::MCP::keywordNotSaved());
    db->track(*app.id, *added.id, day);
    Log::line("mcp: a keyword was added");
    result["tracked"] = true;
    result["since"] = day.string();
    result["first_rank"] = Strings::MCP::firstRank();
    return result;
}

// Settles which store the reference belongs to, then tries three cases in turn: the user's own app
// is refused, an app already in the database is reused, and any other is looked up and added
// through the store access. Both of the last two end in CompetitorFollow::share.
JSON MCPServer::follow(const JSON& arguments, Day day) const {
    const std::optional<std::string> text = words(arguments, "app", appLimit);
    // A missing or blank "app" and a text that does not parse end in the same error.
    const std::optional<AppReference> reference = text ? AppReference::parse(*text) : std::nullopt;
    if (!reference)
        throw ToolError(Strings::MCP::appReference());
    const JSON* named = member(arguments, "store");
    std::optional<Store> appleStore =
        named && named->is_string() ? parseStore(named->get_ref<const std::string&>()) : std::nullopt;
    // The argument only chooses among Apple's stores. Naming Google Play beside an Apple reference
    // has no effect, and the App Store is used.
    if (appleStore && !isApple(*appleStore))
        appleStore.reset();
    // The kind of the reference outranks the argument: a Google Play reference stays on Google
    // Play whatever store was named.
    const Store where = reference->kind == AppReference::Kind::googlePlay
                            ? Store::googlePlay
                            : appleStore.value_or(Store::appStore);
    // The country is checked against this store, so the store must be settled first. Only an
    // absent country becomes "us"; an unknown one throws.
    const std::string code = country(member(arguments, "country"), where).value_or("us");

    const std::vector<TrackedApp> apps = db->apps();
    // The store is deliberately absent from this test: an id the user's own app carries on one
    // store is refused for the others too.
    for (const TrackedApp& app : apps)
        if (app.isMine && app.storeID == reference->id)
            throw ToolError(Strings::MCP::isYourApp(app.name));
    std::optional<TrackedApp> chosen;
    for (const TrackedApp& app : apps)
        if (app.store == where && app.storeID == reference->id) {
            chosen = app;
            break;
        }
    if (chosen) {
        // Being in the database is not the same as being followed. A followed app returns here at
        // no cost; one merely known goes on and costs a unit.
        if (CompetitorFollow::followed(where, *db).contains(chosen->storeID)) {
            JSON result = JSON::object();
            result["followed"] = chosen->name;
            result["store"] = std::string(storedValue(chosen->store));
            result["store_id"] = chosen->storeID;
            result["already_followed"] = true;
            return result;
        }
        writes->take();
    } else {
        // Taken before the lookup, so the store is not asked when the budget refuses.
        writes->take();
        if (!store)
            throw ToolError(Strings::MCP::storesUnreachable());
        chosen = store->add(*reference, appleStore, code);
    }
    const int64_t searches = CompetitorFollow::share(*chosen, day, *db);
    Log::line("mcp: a competitor was followed");
    JSON result = JSON::object();
    result["followed"] = chosen->name;
    result["store"] = std::string(storedValue(chosen->store));
    result["store_id"] = chosen->storeID;
    result["searches"] = searches;
    result["first_rank"] = Strings::MCP::firstRank();
    return result;
}

}  // namespace quorvel
