// The listing writes: a plan of the field changes, then PATCHes of the two localizations, with the
// name and subtitle put back when the keyword write fails or is cancelled.
#include <algorithm>
#include <stop_token>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/DeveloperAccounts/AppStoreConnectClient.h"
#include "QuorvelCore/Strings/Connect.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Listing.h"
#include "QuorvelCore/Web/TransportError.h"

namespace quorvel {

namespace {

// The "type" members of the PATCH bodies; each has to fit the path that write() is given with it.
constexpr const char* infoType = "appInfoLocalizations";
constexpr const char* versionType = "appStoreVersionLocalizations";

// Canonically equivalent texts are the same text: a composed and a decomposed "é" are equal.
bool sameText(std::string_view a, std::string_view b) {
    // Equal bytes settle it without normalizing. Case still counts, so "Photo" and "photo" are
    // different texts and lead to a write.
    return a == b || composed(a) == composed(b);
}

// An item as a custom product page keyword is compared with it: spaces and tabs trimmed, form C,
// lower-cased.
std::string comparable(std::string_view item) {
    const size_t first = item.find_first_not_of(" \t");
    // A blank item ends here; substr would throw on a start of npos.
    if (first == std::string_view::npos)
        return {};
    const size_t last = item.find_last_not_of(" \t");
    return lowercased(composed(item.substr(first, last - first + 1)));
}

// The items of a keyword field: split at commas, trimmed, empty ones dropped, in order.
std::vector<std::string> keywordItems(std::string_view field) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= field.size()) {
        // With no comma left, min turns npos into the field's size, so the next start lies past
        // the end and the loop stops. "a,,b" gives the pieces "a", "" and "b", and the empty one
        // is dropped.
        const size_t comma = std::min(field.find(',', start), field.size());
        std::string item = trimmingWhitespace(field.substr(start, comma - start));
        if (!item.empty())
            items.push_back(std::move(item));
        start = comma + 1;
    }
    return items;
}

std::optional<AppStoreConnectClient::Resource> byLocale(
    const std::vector<AppStoreConnectClient::Resource>& list, const std::string& locale) {
    // The first exact match wins; a resource without a locale never matches.
    for (const auto& resource : list) {
        if (resource.attribute("locale") == locale)
            return resource;
    }
    return std::nullopt;
}

}  // namespace

std::string PrepareReport::detail() const {
    std::string labels;
    // The labels follow the order in which apply() wrote the slots.
    for (ListingSlot slot : fields)
        labels += (labels.empty() ? "" : ", ") + label(slot);
    return Strings::Connect::prepared(versionString, locale, labels);
}

// Only reads, and makes every check before apply() sends the first PATCH, so a proposal that fails
// here leaves the listing untouched. The changes come out as name, subtitle, keywords, without the
// fields that already hold the wanted text.
AppStoreConnectClient::PreparePlan AppStoreConnectClient::plan(const Proposal& proposal,
                                                               const std::string& appID) const {
    if (!proposal.isPreparable())
        throw ASCError::notPreparable();
    if (proposal.store == Store::googlePlay)
        throw ASCError::refusedByQuorvel(Strings::Connect::aPlayListing());

    const std::vector<Resource> found = versions(appID, editableVersionStates, platform(proposal.store));
    const auto version = std::find_if(found.begin(), found.end(), [](const Resource& resource) {
        const std::string state = resource.attribute("appVersionState").value_or("");
        return std::find(editableVersionStates.begin(), editableVersionStates.end(), state) !=
               editableVersionStates.end();
    });
    if (version == found.end())
        throw ASCError::noEditableVersion();
    const std::optional<Resource> localization = byLocale(
        list("/v1/appStoreVersions/" + version->id + "/appStoreVersionLocalizations", {}), proposal.locale);
    // A missing language is an error; the plan never adds a localization.
    if (!localization)
        throw ASCError::languageMissing(proposal.locale);

    PreparePlan plan;
    plan.versionString = version->attribute("versionString").value_or("?");
    plan.versionState = version->attribute("appVersionState").value_or("");
    plan.locale = proposal.locale;
    plan.versionID = version->id;
    plan.localizationID = localization->id;

    const ListingText& live = proposal.facts.live;
    const ListingText& next = proposal.text;
    // The app information is read only when the proposal moves the name or subtitle away from the
    // live listing. A proposal that changes only keywords therefore works while no app information
    // is editable.
    if (!sameText(next.text(ListingSlot::name), live.text(ListingSlot::name)) ||
        !sameText(next.text(ListingSlot::subtitle), live.text(ListingSlot::subtitle))) {
        const std::vector<Resource> infos = list("/v1/apps/" + appID + "/appInfos", {});
        const auto info = std::find_if(infos.begin(), infos.end(), [](const Resource& resource) {
            return infoIsEditable(resource.attribute("state").value_or(""));
        });
        if (info == infos.end())
            throw ASCError::noEditableAppInfo();
        const std::optional<Resource> infoLocalization =
            byLocale(list("/v1/appInfos/" + info->id + "/appInfoLocalizations", {}), proposal.locale);
        if (!infoLocalization)
            throw ASCError::languageMissing(proposal.locale);
        for (ListingSlot slot : {ListingSlot::name, ListingSlot::subtitle}) {
            // The stored text of the editable localization, not the live one, decides whether a
            // write is needed. It also becomes the "before" that apply() puts back. A missing
            // attribute always counts as a change, with an empty "before".
            const std::optional<std::string> current =
                infoLocalization->attribute(std::string(storedValue(slot)));
            if (!current || !sameText(*current, next.text(slot)))
                plan.changes.push_back({slot, current.value_or(""), next.text(slot)});
        }
        // Set even when both fields already match; apply() also looks for actual changes before it
        // writes.
        plan.infoID = info->id;
        plan.infoLocalizationID = infoLocalization->id;
    }

    const std::string field = next.text(ListingSlot::keywords);
    const std::optional<std::string> current = localization->attribute("keywords");
    if (!current || !sameText(*current, field)) {
        // Custom product pages draw on the words of this field, so none of their words may drop
        // out of it. With "Photo" and "map" in use and the field "photo, scan", the items are
        // "photo" and "scan", "Photo" is found and "map" is missing, so the plan throws.
        const std::set<std::string> keep = customPageKeywords(appID, proposal.locale);
        std::set<std::string> items;
        for (const std::string& item : keywordItems(field))
            items.insert(comparable(item));
        std::vector<std::string> missing;
        for (const std::string& word : keep) {
            if (!items.contains(lowercased(composed(word))))
                missing.push_back(word);
        }
        // Gives the error a fixed order that does not depend on how the words are composed.
        std::sort(missing.begin(), missing.end(),
                  [](const std::string& a, const std::string& b) { return composedOrder(a, b) < 0; });
        if (!missing.empty())
            throw ASCError::customPagesUse(std::move(missing));
        plan.changes.push_back({ListingSlot::keywords, current.value_or(""), field});
    }
    // An empty list of changes is a valid plan; apply() then sends nothing and reports no fields.
    return plan;
}

// Writes name and subtitle first and keywords second, as two PATCHes to two resources that cannot
// be made one transaction. If the second fails, the first is undone. With the name going from
// "Foto" to "Foto Pro" and the keywords refused with a 409, "Foto" is written back and the
// conflict is thrown.
PrepareReport AppStoreConnectClient::apply(const PreparePlan& plan) const {
    std::vector<ListingChange> info;
    std::optional<ListingChange> keywordChange;
    for (const ListingChange& change : plan.changes) {
        if (change.slot == ListingSlot::name || change.slot == ListingSlot::subtitle)
            info.push_back(change);
        else if (change.slot == ListingSlot::keywords && !keywordChange)
            keywordChange = change;
    }

    std::vector<ListingSlot> written;
    const bool writesInfo = plan.infoID && plan.infoLocalizationID && !info.empty();
    const std::string infoPath = writesInfo ? "/v1/appInfoLocalizations/" + *plan.infoLocalizationID : "";
    const std::string infoReadBack =
        writesInfo ? "/v1/appInfos/" + *plan.infoID + "/appInfoLocalizations" : "";
    if (writesInfo) {
        // Name and subtitle share one request, so they are accepted or refused together.
        std::map<std::string, std::string> attributes;
        for (const ListingChange& change : info)
            attributes[std::string(storedValue(change.slot))] = change.after;
        write(infoPath, infoType, *plan.infoLocalizationID, attributes, infoReadBack);
        // Recorded only after write() returns; the catch below reads this list to know whether
        // there is anything to undo.
        for (const ListingChange& change : info)
            written.push_back(change.slot);
    }

    if (keywordChange) {
        try {
            write("/v1/appStoreVersionLocalizations/" + plan.localizationID, versionType, plan.localizationID,
                  {{"keywords", keywordChange->after}},
                  "/v1/appStoreVersions/" + plan.versionID + "/appStoreVersionLocalizations");
            written.push_back(ListingSlot::keywords);
        } catch (const Error&) {
            // A cancellation too: it ends the apply only once name and subtitle are back.
            if (written.empty())
                throw;
            const std::exception_ptr keywordError = std::current_exception();
            // Only the fields this plan changed are put back, with the texts read while planning.
            std::map<std::string, std::string> restored;
            for (const ListingChange& change : info)
                restored[std::string(storedValue(change.slot))] = change.before;
            {
                // A listing left half written outlasts the task, so the restore is not cancelled with it.
                TaskContext::Scope shielded(TaskContext(std::stop_source(), TaskContext::current().locals()));
                try {
                    write(infoPath, infoType, *plan.infoLocalizationID, restored, infoReadBack);
                } catch (const CancellationError&) {
                    throw;
                } catch (const Error& restoreError) {
                    // Here the new name or subtitle may still stand while the keywords failed, so
                    // this error replaces the keyword error and carries the slots that were
                    // written.
                    throw ASCError::partlyWritten(written, Strings::Errors::plain(restoreError));
                }
            }
            // The restore worked, so the caller gets the reason the keywords failed, or the
            // cancellation.
            std::rethrow_exception(keywordError);
        }
    }
    return PrepareReport{plan.versionString, plan.locale, written};
}

PrepareReport AppStoreConnectClient::prepare(const Proposal& proposal, const std::string& appID) const {
    // If plan() throws, apply() never runs and no write is sent.
    return apply(plan(proposal, appID));
}

// Sends one PATCH and returns only when it was accepted or, after an uncertain failure, when
// reading back shows the wanted values. readBack must be the list that contains the resource id.
void AppStoreConnectClient::write(const std::string& path, const std::string& type, const std::string& id,
                                  const std::map<std::string, std::string>& attributes,
                                  const std::string& readBack) const {
    JSON values = JSON::object();
    for (const auto& [name, value] : attributes)
        values[name] = value;
    const JSON body = {{"data", {{"attributes", values}, {"id", id}, {"type", type}}}};
    try {
        // Sorted keys give the same body text for the same change.
        send("PATCH", path, {}, writeJSON(body, JSONStyle::sortedKeys()));
    } catch (const CancellationError&) {
        throw;
    } catch (const Error& error) {
        // A definite refusal, such as a 409, is final. Only an error that leaves open whether the
        // change arrived is worth reading back.
        if (!uncertain(error))
            throw;
        const std::exception_ptr patchError = std::current_exception();
        std::vector<Resource> resources;
        try {
            resources = list(readBack, {});
        } catch (const CancellationError&) {
            throw;
        } catch (const Error&) {
            // The failed check says nothing about the PATCH, so the PATCH's own error is the one
            // reported.
            std::rethrow_exception(patchError);
        }
        const auto resource = std::find_if(resources.begin(), resources.end(),
                                           [&](const Resource& candidate) { return candidate.id == id; });
        if (resource == resources.end())
            std::rethrow_exception(patchError);
        // Every attribute must match byte for byte, and a missing one counts as different. If a
        // PATCH of "a,b" times out and the list then shows "a,b", the write counts as done.
        for (const auto& [name, value] : attributes) {
            if (resource->attribute(name) != value)
                std::rethrow_exception(patchError);
        }
    }
}

// True when the request may have taken effect without a usable answer: a transport error other
// than a cancellation, or a server error, which send() throws for 429 and 5xx. An offline failure
// reaches this as an ASCError of another kind and counts as certain.
bool AppStoreConnectClient::uncertain(const std::exception& error) {
    if (const auto* transport = dynamic_cast<const TransportError*>(&error))
        return transport->code() != TransportError::Code::cancelled;
    if (const auto* asc = dynamic_cast<const ASCError*>(&error))
        return asc->kind() == ASCError::Kind::server;
    return false;
}

}  // namespace quorvel
