// The listing reads: versions and their keyword fields, app information, custom product pages.
#include <algorithm>
#include <charconv>

#include "QuorvelCore/Base/Joined.h"
#include "QuorvelCore/DeveloperAccounts/AppStoreConnectClient.h"

namespace quorvel {

namespace {

// The state filter in the query has already narrowed the list; this check goes by the state each
// version itself reports, so reading() and status() pick a draft only on its own word.
bool isEditableVersion(const AppStoreConnectClient::Resource& resource) {
    const std::string state = resource.attribute("appVersionState").value_or("");
    const auto& states = AppStoreConnectClient::editableVersionStates;
    return std::find(states.begin(), states.end(), state) != states.end();
}

// An internet date-time without fractional seconds.
std::optional<Instant> createdDate(const AppStoreConnectClient::Resource& resource) {
    const std::optional<std::string> text = resource.attribute("createdDate");
    // Text with a fraction counts as undated, so newest() passes over it unless no resource has a
    // readable date.
    if (!text || text->find('.') != std::string::npos)
        return std::nullopt;
    return parseISO8601(*text);
}

// An optional sign and digits only, within 64 bits.
std::optional<int64_t> wholeNumber(const std::optional<std::string>& text) {
    if (!text || text->empty())
        return std::nullopt;
    std::string_view digits = *text;
    bool negative = false;
    // The sign is split off so that the rest can be checked as digits only: "+7" gives 7, while
    // "-" alone and "1.2" give nothing.
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // The plus sign stays off because std::from_chars does not accept one. The minus goes back on
    // before parsing, so that the lowest 64-bit value, whose digits alone would overflow, still
    // reads.
    std::string signedText = (negative ? "-" : "") + std::string(digits);
    int64_t value = 0;
    const auto [end, error] =
        std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
    // A number past 64 bits, such as 9223372036854775808, ends here as nothing instead of a
    // wrapped value.
    if (error != std::errc() || end != signedText.data() + signedText.size())
        return std::nullopt;
    return value;
}

}  // namespace

std::string AppStoreConnectClient::platform(Store store) {
    // Every store but the Mac one maps to IOS, Google Play too; plan() turns that store away
    // before it asks for a platform.
    return store == Store::mac ? "MAC_OS" : "IOS";
}

bool AppStoreConnectClient::infoIsEditable(const std::optional<std::string>& state) {
    return state && editableInfoStates.contains(*state);
}

// The resource with the latest readable createdDate. A dated one beats an undated one, equal dates
// keep the earlier in the list, and with no readable date at all the first is returned. Nothing
// only for an empty list.
std::optional<AppStoreConnectClient::Resource> AppStoreConnectClient::newest(
    const std::vector<Resource>& resources) {
    if (resources.empty())
        return std::nullopt;
    size_t best = 0;
    std::optional<Instant> bestDate = createdDate(resources[0]);
    for (size_t i = 1; i < resources.size(); ++i) {
        const std::optional<Instant> date = createdDate(resources[i]);
        if (date && (!bestDate || *date > *bestDate)) {
            best = i;
            bestDate = date;
        }
    }
    return resources[best];
}

// The highest "version" compared as a number, so "10" beats "9", which a text comparison would get
// wrong. Equal numbers keep the earlier one.
std::optional<AppStoreConnectClient::Resource> AppStoreConnectClient::latest(
    const std::vector<Resource>& resources) {
    if (resources.empty())
        return std::nullopt;
    std::optional<size_t> best;
    int64_t bestVersion = 0;
    for (size_t i = 0; i < resources.size(); ++i) {
        const std::optional<int64_t> version = wholeNumber(resources[i].attribute("version"));
        // One version that is not a whole number makes the comparison meaningless, so the last of
        // the list is taken, even if a higher number was already found.
        if (!version)
            return resources.back();
        if (!best || *version > bestVersion) {
            best = i;
            bestVersion = *version;
        }
    }
    // Safe to dereference: the list is not empty, and the first pass either set best or returned.
    return resources[*best];
}

std::vector<AppStoreConnectClient::Resource> AppStoreConnectClient::versions(
    const std::string& appID, const std::vector<std::string>& states, const std::string& platform) const {
    return list("/v1/apps/" + appID + "/appStoreVersions",
                {{"filter[platform]", platform}, {"filter[appVersionState]", joined(states, ",")}});
}

// Nothing means either that the version lacks this locale or that the locale has no keywords text;
// callers can't tell the two apart. The locale must match exactly.
std::optional<std::string> AppStoreConnectClient::keywords(const std::string& versionID,
                                                           const std::string& locale) const {
    for (const Resource& localization :
         list("/v1/appStoreVersions/" + versionID + "/appStoreVersionLocalizations", {})) {
        if (localization.attribute("locale") == locale)
            return localization.attribute("keywords");
    }
    return std::nullopt;
}

ConnectReading AppStoreConnectClient::reading(const std::string& appID, const std::string& locale,
                                              Store store) const {
    ConnectReading reading;
    const std::string platformName = platform(store);

    std::optional<Resource> live;
    // The approved versions are asked for only when nothing is on sale, which saves a request in
    // the usual case. An on-sale version is taken in the order of the answer, an approved one by
    // its date.
    if (std::vector<Resource> onSale = versions(appID, onSaleStates, platformName); !onSale.empty())
        live = onSale.front();
    else
        live = newest(versions(appID, approvedStates, platformName));
    if (live) {
        reading.live = keywords(live->id, locale);
        reading.liveVersion = live->attribute("versionString");
    }

    const std::vector<Resource> editable = versions(appID, editableVersionStates, platformName);
    // Without an editable version the draft fields stay unset, and the reading still goes on to
    // the custom pages.
    const auto draft = std::find_if(editable.begin(), editable.end(), isEditableVersion);
    if (draft != editable.end()) {
        reading.draft = keywords(draft->id, locale);
        reading.draftVersion = draft->attribute("versionString");
    }

    reading.keep = customPageKeywords(appID, locale);
    return reading;
}

AppStoreConnectClient::Status AppStoreConnectClient::status(const std::string& appID, Store store) const {
    Status status;
    const std::vector<Resource> editable = versions(appID, editableVersionStates, platform(store));
    const auto version = std::find_if(editable.begin(), editable.end(), isEditableVersion);
    if (version != editable.end()) {
        status.version = version->attribute("versionString");
        status.versionState = version->attribute("appVersionState");
        for (const Resource& localization :
             list("/v1/appStoreVersions/" + version->id + "/appStoreVersionLocalizations", {})) {
            // A localization without a locale has no key and is left out; one without keywords is
            // kept with an empty text, so the map still shows that the language exists.
            if (std::optional<std::string> locale = localization.attribute("locale"))
                status.keywords[*locale] = localization.attribute("keywords").value_or("");
        }
    }

    const std::vector<Resource> infos = list("/v1/apps/" + appID + "/appInfos", {});
    // An editable app information is preferred, since that is the one plan() would write to.
    // Otherwise the first one stands in, and with none infoState stays unset.
    auto chosen = std::find_if(infos.begin(), infos.end(), [](const Resource& info) {
        return editableInfoStates.contains(info.attribute("state").value_or(""));
    });
    if (chosen == infos.end() && !infos.empty())
        chosen = infos.begin();
    if (chosen != infos.end())
        status.infoState = chosen->attribute("state");

    status.customPageKeywords = customPageKeywordsByLocale(appID);
    return status;
}

std::set<std::string> AppStoreConnectClient::customPageKeywords(const std::string& appID,
                                                                const std::string& locale) const {
    // Reads the pages of every locale and then keeps one, so it costs as many requests as the full
    // map.
    std::map<std::string, std::set<std::string>> byLocale = customPageKeywordsByLocale(appID);
    const auto found = byLocale.find(locale);
    return found == byLocale.end() ? std::set<std::string>{} : found->second;
}

// Walks pages, the latest version of each page, its localizations and their keywords, one request
// per step. Three pages with two locales each take 1 + 3 + 3 + 6 = 13 requests. A failure in any
// of them throws, so a partial map is never returned.
std::map<std::string, std::set<std::string>> AppStoreConnectClient::customPageKeywordsByLocale(
    const std::string& appID) const {
    std::map<std::string, std::set<std::string>> byLocale;
    for (const Resource& page : list("/v1/apps/" + appID + "/appCustomProductPages", {})) {
        const std::optional<Resource> version =
            latest(list("/v1/appCustomProductPages/" + page.id + "/appCustomProductPageVersions", {}));
        // A page without versions has no keywords to add.
        if (!version)
            continue;
        for (const Resource& localization :
             list("/v1/appCustomProductPageVersions/" + version->id + "/appCustomProductPageLocalizations",
                  {})) {
            const std::optional<std::string> locale = localization.attribute("locale");
            if (!locale)
                continue;
            // Creating the entry before the keywords are read keeps a locale with no keywords in
            // the map, with an empty set. Pages that share a locale add to the same set, and
            // duplicates merge.
            std::set<std::string>& words = byLocale[*locale];
            for (const Resource& keyword :
                 list("/v1/appCustomProductPageLocalizations/" + localization.id + "/searchKeywords", {}))
                words.insert(keyword.id);
        }
    }
    return byLocale;
}

}  // namespace quorvel
