/*
 * Turns JSON answers and Google Play HTML into catalogue apps, and stores the apps that were
 * chosen. JSON is read field by field through AnswerJSON; a page is converted to UTF-16 once and
 * its links are found by eachMatch, which keeps hostile or broken markup from costing quadratic
 * time. The inner HTML of a found app link is then searched again for a name and an icon. A Play
 * developer is reached in steps: playDeveloper reads a details page, playRequest builds the
 * request for an address it gave, and parsePlayDeveloper reads that page. Only add() touches the
 * database, and its later writes rely on the ids that its first write returns.
 */
#include "QuorvelCore/Catalogue/DeveloperCatalogue.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <climits>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/HTMLText.h"
#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Base/Regex.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/GooglePlay/PlayAuth.h"
#include "QuorvelCore/GooglePlay/PlayPage.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Web/Icons/IconCache.h"

namespace quorvel::DeveloperCatalogue {

namespace {

// True only for a strict subdomain. The size test comes first so that the index of the dot cannot
// wrap. With the domain "example.com", "a.example.com" passes because its character 13 - 11 - 1 =
// 1 is a dot, while "aexample.com" fails at character 0.
constexpr bool isBelow(std::string_view host, std::string_view domain) {
    return host.size() > domain.size() && host.ends_with(domain) &&
           host[host.size() - domain.size() - 1] == '.';
}
// Ties the host that appIcon searches for to the first image domain, so a change that parts the
// two constants stops the build.
static_assert(isBelow(StoreHosts::googlePlayImages, StoreHosts::googlePlayImageDomains[0]),
              "developer page icons must come from one of the stores' image hosts");

// ---- JSON answers

using AnswerJSON::integerText;
using AnswerJSON::member;
using AnswerJSON::optionalText;
using AnswerJSON::Value;

// The address when the icon cache may fetch it (https on a store's image host), else nothing, so that
// no picture from anywhere else is offered or stored.
std::optional<std::string> storeIcon(const std::optional<std::string>& address) {
    // A missing address and a refused one give the same answer: the app keeps its place in the
    // list and merely has no icon.
    if (!address || !IconCache::isFetchable(*address))
        return std::nullopt;
    return address;
}

// ---- Pages

// Past this many steps of the match engine (roughly milliseconds) a search gives up: an answer from
// outside must never hold a reader for long. Real pages need a small fraction of it.
constexpr int32_t matchTimeLimit = 5000;

// Group 1 is the relative address, group 2 the kind of link and group 3 the inner HTML, which may
// span lines. The pattern is compiled at first use and shared from then on; this works across
// threads because a pattern is immutable and each search makes its own matcher.
const icu::RegexPattern& developerLink() {
    static const auto pattern = Regex::compiled(
        R"re(<a [^>]*href="(/store/apps/(developer|dev)\?id=[^"]+)"[^>]*>(.*?)</a>)re", UREGEX_DOTALL);
    return *pattern;
}

// Group 1 is the package and group 2 the inner HTML up to the nearest closing tag. The quote must
// follow the id directly, so a link with further query items after the id does not match.
const icu::RegexPattern& appLink() {
    static const auto pattern = Regex::compiled(
        R"re(<a [^>]*href="/store/apps/details\?id=([A-Za-z0-9._]+)"[^>]*>(.*?)</a>)re", UREGEX_DOTALL);
    return *pattern;
}

// The text must hold no tag of its own. Of two nested spans the outer one therefore fails and the
// inner one, which holds the bare text, matches.
const icu::RegexPattern& spanName() {
    static const auto pattern = Regex::compiled(R"(<span[^>]*>([^<]+)</span>)", 0);
    return *pattern;
}

// The word boundary keeps a longer attribute name such as subtitle from matching.
const icu::RegexPattern& titleName() {
    static const auto pattern = Regex::compiled(R"re(\btitle="([^"]+)")re", 0);
    return *pattern;
}

// Group 1 is the image address without its size suffix: an address ending in "/abc=s64-rw" gives
// the part up to "/abc", so the caller can ask for another size. An image without such a suffix
// does not match.
const icu::RegexPattern& appIcon() {
    static const auto pattern = [] {
        std::string host;
        // The host goes into a pattern, where a bare dot would match any character, so each dot
        // gets a backslash.
        for (char c : StoreHosts::googlePlayImages) {
            if (c == '.')
                host += '\\';
            host += c;
        }
        return Regex::compiled(R"re(<img [^>]*src="(https://)re" + host + R"re(/[^"=]+)=s\d+[^"]*")re", 0);
    }();
    return *pattern;
}

const icu::RegexPattern& tag() {
    static const auto pattern = Regex::compiled(R"(<[^>]*>)", 0);
    return *pattern;
}

// The page as UTF-16, each invalid UTF-8 sequence read as U+FFFD; nothing for a text too long to hold.
std::optional<icu::UnicodeString> unicode(std::string_view text) {
    // ICU counts text in int32_t, so the cast below must not overflow. UTF-16 needs no more units
    // than the UTF-8 text has bytes, which makes half the range ample.
    if (text.size() > static_cast<size_t>(INT32_MAX) / 2)
        return std::nullopt;
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// Group n of the current match, or nothing when the group took no part in it.
std::optional<icu::UnicodeString> group(const icu::RegexMatcher& matcher, int32_t n) {
    UErrorCode status = U_ZERO_ERROR;
    // The start is asked first because it is -1 for a group that took no part, whereas the group's
    // text would be empty and look like a real empty match.
    int32_t start = matcher.start(n, status);
    if (U_FAILURE(status) || start < 0)
        return std::nullopt;
    icu::UnicodeString text = matcher.group(n, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return text;
}

// Calls found(matcher) at each match of `pattern` in `text`, in order and without overlap, until it
// answers false. The pattern must begin with `opener` followed by "[^>]*".
//
// A plain find() restarts that "[^>]*" at every opener, which is quadratic on a long run of openers
// without a ">" ("<a <a <a ..."). Here only openers are tried, and one that fails skips the rest of its
// tag: a later start inside the same tag sees only fewer of the same positions, so it fails too.
// `closer`, when not empty, is a text every match needs after the tag's first ">": when none is left,
// no later match can exist. A search that runs out of time ends; a start that runs out of backtracking
// room counts as failed.
template <typename Found>
void eachMatch(const icu::RegexPattern& pattern, const icu::UnicodeString& text,
               const icu::UnicodeString& opener, const icu::UnicodeString& closer, Found&& found) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
    if (U_FAILURE(status))
        return;
    matcher->setTimeLimit(matchTimeLimit, status);
    if (U_FAILURE(status))
        return;
    const int32_t length = text.length();
    // Found once, so that the test in the loop costs nothing per opener. In "<a x>b</a><a y>c" the
    // last closer is at 6: the first tag ends at 4 and is tried, the second ends at 14 and ends
    // the search.
    const int32_t lastCloser = closer.isEmpty() ? -1 : text.lastIndexOf(closer);
    int32_t from = 0;
    while (from < length) {
        const int32_t start = text.indexOf(opener, from);
        if (start < 0)
            return;
        int32_t tagEnd = text.indexOf(char16_t(u'>'), start + opener.length());
        // An unclosed tag counts as running to the end of the text. With a closer the search then
        // stops at once; without one the start is still tried, since a pattern such as appIcon
        // needs no ">".
        if (tagEnd < 0)
            tagEnd = length;
        if (!closer.isEmpty() && lastCloser <= tagEnd)
            return;
        // ICU calls do nothing when handed a failed status, so without this reset one failed start
        // would make all later ones fail too.
        status = U_ZERO_ERROR;
        const bool matched = matcher->lookingAt(start, status);
        if (status == U_REGEX_TIME_OUT)
            return;
        if (U_SUCCESS(status) && matched) {
            if (!found(*matcher))
                return;
            int32_t end = matcher->end(status);
            // The search goes on behind the match. Should the end be unknown or not past the
            // start, it moves one unit ahead, so the loop always advances.
            from = U_SUCCESS(status) && end > start ? end : start + 1;
        } else {
            if (tagEnd >= length)
                return;
            from = tagEnd + 1;
        }
    }
}

// The first match of a pattern that opens with `opener` and "[^>]*", or nothing.
template <typename Read>
auto firstMatch(const icu::RegexPattern& pattern, const icu::UnicodeString& text,
                const icu::UnicodeString& opener, const icu::UnicodeString& closer, Read&& read)
    -> decltype(read(std::declval<icu::RegexMatcher&>())) {
    // The result type must be default-constructible, as this value is the answer when nothing
    // matches. The first match decides even when read() gets nothing from it; later matches are
    // not tried.
    decltype(read(std::declval<icu::RegexMatcher&>())) out;
    eachMatch(pattern, text, opener, closer, [&](icu::RegexMatcher& matcher) {
        out = read(matcher);
        return false;
    });
    return out;
}

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    // The search resumes behind the inserted text, so a replacement is not replaced again:
    // "&amp;amp;" with "&amp;" turned into "&" ends as "&amp;". The text to find must not be
    // empty, or the loop would not end.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Link text as a name: tags removed, entities decoded, no-break spaces made blanks, trimmed.
std::string cleaned(const icu::UnicodeString& html) {
    icu::UnicodeString text;
    int32_t kept = 0;
    // `kept` is the end of the last removed tag, and the text between it and the next tag is
    // copied: "My <b>App</b>" gives "My " and then "App". A "<" that no ">" follows stays as text.
    eachMatch(tag(), html, u"<", u"", [&](icu::RegexMatcher& matcher) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t start = matcher.start(status);
        const int32_t end = matcher.end(status);
        if (U_FAILURE(status))
            return false;
        text.append(html, kept, start - kept);
        kept = end;
        return true;
    });
    text.append(html, kept, html.length() - kept);
    // Decoding comes after the tags are gone, so an escaped "&lt;b&gt;" survives as visible text.
    // No-break spaces are replaced after decoding, which can produce them, and before trimming, so
    // that those at the ends go as well.
    std::string decoded = HTMLText::decodeEntities(utf8(text));
    replaceAll(decoded, "\u00A0", " ");
    return trimmingWhitespace(decoded);
}

// The decoded value of the address's first query item of that name ("" for an item without "="), or
// nothing when it has none or its value does not decode.
// The value of the first query item of that name, read as a form value: "+" is a blank and "%2B" a
// plus, so a developer called "A+B" keeps its plus.
std::optional<std::string> queryValue(std::string_view address, std::string_view name) {
    for (const WebAddress::QueryPart& part : WebAddress::queryParts(address)) {
        if (WebAddress::percentDecoded(part.name) != name)
            continue;
        if (!part.value)
            return std::string();
        std::string value(*part.value);
        // The blanks must be put in before decoding: "A%2BB+C" becomes "A%2BB C" and then "A+B C".
        // The other way round, the decoded plus would turn into a blank too.
        replaceAll(value, "+", " ");
        return WebAddress::percentDecoded(value);
    }
    return std::nullopt;
}

// Percent-encoded outside the unreserved characters, each blank written "+".
std::string plusEncoded(std::string_view text) {
    std::string out;
    size_t start = 0;
    while (true) {
        const size_t blank = text.find(' ', start);
        // When no blank is left, the count is huge and substr takes the rest of the text. "A+B Co"
        // becomes "A%2BB+Co", which queryValue reads back as the same name.
        out += WebAddress::percentEncoded(text.substr(start, blank - start));
        if (blank == std::string_view::npos)
            return out;
        out += '+';
        start = blank + 1;
    }
}

std::string playSite() {
    return "https://" + std::string(StoreHosts::googlePlayWeb);
}

std::string appName(const icu::UnicodeString& inner) {
    // Only the first matching span counts. When its text cleans to nothing, the title attribute is
    // tried next, not a second span.
    std::string name = firstMatch(spanName(), inner, u"<span", u"</span>", [](icu::RegexMatcher& matcher) {
        auto text = group(matcher, 1);
        return text ? cleaned(*text) : std::string();
    });
    if (!name.empty())
        return name;

    // This pattern starts with an attribute and not with a tag opener, so eachMatch cannot run it;
    // a plain find() with the same time limit does.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(titleName().matcher(inner, status));
    if (U_FAILURE(status))
        return {};
    matcher->setTimeLimit(matchTimeLimit, status);
    if (U_FAILURE(status) || !matcher->find(status) || U_FAILURE(status))
        return {};
    auto title = group(*matcher, 1);
    return title ? cleaned(*title) : std::string();
}

std::optional<std::string> appIconAddress(const icu::UnicodeString& inner) {
    return firstMatch(appIcon(), inner, u"<img ", u"",
                      [](icu::RegexMatcher& matcher) -> std::optional<std::string> {
                          auto address = group(matcher, 1);
                          if (!address)
                              return std::nullopt;
                          // Asks for the 128-pixel size in place of the one the page used. If this
                          // first matching image is refused, the app has no icon; later images are
                          // not looked at.
                          return storeIcon(WebAddress::webAddress(utf8(*address) + "=s128"));
                      });
}

}  // namespace

HTTPRequest appleRequest(std::string_view developer, std::string_view country) {
    // Both are percent-encoded although a numeric id and a country code come through unchanged: no
    // text can change the query's shape.
    HTTPRequest request;
    request.method = "GET";
    // The limit comes from appleCap, the same constant by which a list is judged complete, so the
    // two cannot drift apart.
    request.url = "https://" + std::string(StoreHosts::iTunesLookup) +
                  "/lookup?id=" + WebAddress::percentEncoded(developer) +
                  "&entity=software&limit=" + std::to_string(appleCap) +
                  "&country=" + WebAddress::percentEncoded(lowercased(country));
    request.headers = {{"User-Agent", std::string(StoreConstants::safariUA)}};
    return request;
}

std::optional<AppleDeveloper> parseAppleDeveloper(std::string_view body, std::string_view app) {
    std::optional<Value> value = AnswerJSON::parse(body);
    if (!value || !value->is_object())
        return std::nullopt;
    const Value* results = member(&*value, "results");
    if (!results || !results->is_array() || results->empty())
        return std::nullopt;
    // One entry that is not an object refuses the whole answer here, whereas parseApple skips such
    // entries.
    for (const Value& result : *results) {
        if (!result.is_object())
            return std::nullopt;
    }

    // The first result stands in when no trackId equals `app`. Ids are compared as decimal text,
    // so a result without an integer trackId never matches.
    const Value* picked = &results->front();
    for (const Value& result : *results) {
        if (integerText(member(&result, "trackId")) == app) {
            picked = &result;
            break;
        }
    }
    std::optional<std::string> id = integerText(member(picked, "artistId"));
    if (!id)
        return std::nullopt;
    std::optional<std::string> name = optionalText(member(picked, "artistName"));
    if (!name)
        name = optionalText(member(picked, "sellerName"));
    return AppleDeveloper{*id, name.value_or(*id)};
}

AppleApps parseApple(std::string_view body) {
    std::optional<Value> value = AnswerJSON::parse(body);
    if (!value)
        throw ParseError::malformed("not JSON");
    if (!value->is_object())
        throw ParseError::missing("root");
    const Value* results = member(&*value, "results");
    if (!results || !results->is_array())
        throw ParseError::missing("results");
    // These point into `value`, which must stay alive and unchanged while they are used.
    std::vector<const Value*> entries;
    for (const Value& result : *results) {
        if (result.is_object())
            entries.push_back(&result);
    }

    AppleApps out;
    // The first artist entry ends the search even when it has no artistName; the name then comes
    // from the first entry of any kind.
    for (const Value* entry : entries) {
        if (optionalText(member(entry, "wrapperType")) == "artist") {
            out.developer = optionalText(member(entry, "artistName"));
            break;
        }
    }
    if (!out.developer && !entries.empty())
        out.developer = optionalText(member(entries.front(), "artistName"));

    // The body is read a second time for the readings. Their map is sorted by id as text, "10"
    // before "9", so the loop below walks the entries instead to keep the answer's order.
    const std::map<std::string, LookupReading> readings = ITunesLookup::parse(body);
    for (const Value* entry : entries) {
        std::optional<std::string> id = integerText(member(entry, "trackId"));
        // Entries that are not apps, such as one for the artist without a trackId, drop out here.
        if (!id)
            continue;
        auto reading = readings.find(*id);
        if (reading == readings.end())
            continue;
        out.apps.push_back(CatalogueApp{reading->second.appleStore(), *id, reading->second.name,
                                        storeIcon(reading->second.icon), false});
    }
    return out;
}

std::vector<CatalogueApp> fromAccount(const std::vector<AppStoreConnectClient::SeenApp>& seen,
                                      const std::map<std::string, LookupReading>& readings) {
    std::vector<CatalogueApp> apps;
    apps.reserve(seen.size());
    for (const AppStoreConnectClient::SeenApp& app : seen) {
        // A missing reading is the only sign of an unreleased app, so `readings` has to cover all
        // the seen apps: an id left out of the lookup would come back marked unreleased.
        auto reading = readings.find(app.id);
        if (reading == readings.end())
            apps.push_back(CatalogueApp{Store::appStore, app.id, app.name, std::nullopt, true});
        else
            apps.push_back(CatalogueApp{reading->second.appleStore(), app.id, app.name,
                                        storeIcon(reading->second.icon), false});
    }
    return apps;
}

HTTPRequest playAccountRequest(std::string_view token, const std::optional<std::string>& pageToken) {
    WebAddress::QueryItems items = {{"pageSize", "1000"}};
    // The first page is asked without the item; later ones pass the `next` of the page before.
    if (pageToken)
        items.emplace_back("pageToken", *pageToken);
    return PlayAuth::authorizedRequest("GET",
                                       "https://" + std::string(StoreHosts::googlePlayReporting) +
                                           "/v1beta1/apps:search?" + WebAddress::query(items),
                                       token);
}

PlayAccountPage parsePlayAccount(std::string_view body) {
    std::optional<Value> value = AnswerJSON::parse(body);
    if (!value)
        throw ParseError::malformed("not JSON");
    if (!value->is_object())
        throw ParseError::missing("root");

    PlayAccountPage page;
    // An answer without an "apps" array is an empty page and not an error. It can still carry a
    // next token, so the end of the list is told by `next` and not by an empty page.
    if (const Value* apps = member(&*value, "apps"); apps && apps->is_array()) {
        for (const Value& entry : *apps) {
            if (!entry.is_object())
                continue;
            std::optional<std::string> package = optionalText(member(&entry, "packageName"));
            if (!package || !PlayPage::isPackage(*package))
                continue;
            std::string name = optionalText(member(&entry, "displayName")).value_or(*package);
            page.apps.push_back(
                CatalogueApp{Store::googlePlay, *package, std::move(name), std::nullopt, false});
        }
    }
    // An empty token counts as the end of the list, so a caller that follows `next` makes no
    // further request for it.
    if (std::optional<std::string> next = optionalText(member(&*value, "nextPageToken"));
        next && !next->empty())
        page.next = std::move(next);
    return page;
}

std::optional<PlayDeveloper> playDeveloper(std::string_view details) {
    std::optional<icu::UnicodeString> page = unicode(details);
    if (!page)
        return std::nullopt;
    return firstMatch(developerLink(), *page, u"<a ", u"</a>",
                      [](icu::RegexMatcher& matcher) -> std::optional<PlayDeveloper> {
                          std::optional<icu::UnicodeString> relative = group(matcher, 1);
                          if (!relative)
                              return std::nullopt;
                          std::string path = utf8(*relative);
                          // The address was cut from raw HTML, where "&" is written "&amp;"; it
                          // must be restored before the address is read. Group 1 begins with
                          // "/store/apps/", so the joined address stays on the Play site.
                          replaceAll(path, "&amp;", "&");
                          std::optional<std::string> link = WebAddress::webAddress(playSite() + path);
                          if (!link)
                              return std::nullopt;
                          std::optional<icu::UnicodeString> text = group(matcher, 3);
                          std::string name = text ? cleaned(*text) : std::string();

                          std::optional<icu::UnicodeString> kind = group(matcher, 2);
                          // A dev link does not name the list page, so that address is built from
                          // the link's text: "Acme Co" gives "/store/apps/developer?id=Acme+Co".
                          // Without a text there is only the showcase.
                          if (kind && *kind == u"dev") {
                              std::optional<std::string> list;
                              if (!name.empty())
                                  list = WebAddress::webAddress(
                                      playSite() + "/store/apps/developer?id=" + plusEncoded(name));
                              return PlayDeveloper{std::move(name), std::move(list), std::move(link)};
                          }
                          // A link around a mere picture has no text, but a developer link carries
                          // the name as its id: "?id=Acme+Co" gives "Acme Co". The name stays
                          // empty when the id cannot be read either.
                          if (name.empty()) {
                              name = queryValue(*link, "id").value_or("");
                          }
                          return PlayDeveloper{std::move(name), std::move(link), std::nullopt};
                      });
}

HTTPRequest playRequest(std::string_view page, std::string_view country, std::string_view language) {
    // The fragment is set aside and put back at the end, because whatever follows "#" is not sent
    // to the server.
    const size_t hash = page.find('#');
    const std::string_view fragment = hash == std::string_view::npos ? std::string_view() : page.substr(hash);
    std::string url(page.substr(0, hash));
    const std::string added = WebAddress::query({{"hl", std::string(language)}, {"gl", uppercased(country)}});
    const size_t question = url.find('?');
    // An address without a query gets "?", one with items gets "&", and one that already ends in
    // "?" or "&" gets nothing. So "/p?id=A#x" with language "de" and country "de" becomes
    // "/p?id=A&hl=de&gl=DE#x".
    if (question == std::string::npos)
        url += "?";
    else if (question + 1 < url.size() && url.back() != '&')
        url += "&";
    url += added;
    url += fragment;

    HTTPRequest request;
    request.method = "GET";
    request.url = std::move(url);
    request.headers = {{"User-Agent", std::string(StoreConstants::chromeUA)}};
    return request;
}

std::vector<CatalogueApp> parsePlayDeveloper(std::string_view page) {
    std::vector<CatalogueApp> apps;
    std::optional<icu::UnicodeString> text = unicode(page);
    if (!text)
        return apps;
    std::set<std::string> seen;
    // The callback answers true even for a link it skips, since false would end the whole list.
    eachMatch(appLink(), *text, u"<a ", u"</a>", [&](icu::RegexMatcher& matcher) {
        std::optional<icu::UnicodeString> packageText = group(matcher, 1);
        if (!packageText)
            return true;
        std::string package = utf8(*packageText);
        // The package is checked before it is recorded. Since the first link wins, a later link to
        // the same app does not fill in a name or icon that the first one lacked.
        if (!PlayPage::isPackage(package) || !seen.insert(package).second)
            return true;
        const icu::UnicodeString inner = group(matcher, 2).value_or(icu::UnicodeString());
        std::string name = appName(inner);
        if (name.empty())
            name = package;
        apps.push_back(
            CatalogueApp{Store::googlePlay, package, std::move(name), appIconAddress(inner), false});
        return true;
    });
    return apps;
}

std::vector<TrackedApp> add(const std::vector<CatalogueApp>& apps, const QuorvelDatabase& db,
                            const std::string& country, Instant now) {
    // Pairs a stored app with the mark of the choice it came from. Choices can be skipped, so
    // positions in `apps` and in the result do not correspond.
    struct Kept {
        TrackedApp app;
        bool unreleased = false;
    };
    const std::vector<Kept> kept = db.write([&](SQLiteConnection& connection) {
        std::map<std::string, TrackedApp> tracked;
        for (TrackedApp& app : QuorvelDatabase::apps(connection)) {
            // The key is built through CatalogueApp::id(), as for the chosen apps, so both sides
            // compare alike. It is made before the app is moved from.
            std::string key = CatalogueApp{app.store, app.storeID}.id();
            tracked.emplace(std::move(key), std::move(app));
        }
        std::vector<Kept> out;
        for (const CatalogueApp& chosen : apps) {
            // An upserted app is written back into `tracked` with isMine set, and that is how a
            // second choice of it is caught here. The write-back has to overwrite: a tracked app
            // that was not the user's own already has an entry under this key.
            auto existing = tracked.find(chosen.id());
            if (existing != tracked.end() && existing->second.isMine)
                continue;
            TrackedApp app;
            app.store = chosen.store;
            app.storeID = chosen.storeID;
            app.name = existing != tracked.end() ? existing->second.name : chosen.name;
            app.isMine = true;
            if (existing != tracked.end())
                app.label = existing->second.label;
            TrackedApp stored = QuorvelDatabase::upsert(connection, app);
            // An app chosen twice is added once.
            tracked.insert_or_assign(chosen.id(), stored);
            out.push_back(Kept{std::move(stored), chosen.unreleased});
        }
        return out;
    });

    // Goes over the added apps only, so an app that was already the user's own keeps whatever mark
    // it has.
    for (const Kept& app : kept) {
        if (app.unreleased && app.app.id)
            StoreAppStore::setUnreleased(db, *app.app.id, true);
    }

    // Goes over the chosen apps and not the added ones, so an app that was already the user's own
    // gets its icon row as well. The row carries the chosen name, even where the tracked app kept
    // its stored one.
    std::vector<StoreApp> faces;
    for (const CatalogueApp& chosen : apps) {
        if (chosen.icon)
            faces.push_back(StoreApp{chosen.store, chosen.storeID, country, chosen.name,
                                     AppFace{chosen.icon, std::nullopt, std::nullopt}, now});
    }
    if (!faces.empty())
        StoreAppStore::saveStoreApps(db, faces);

    std::vector<TrackedApp> added;
    added.reserve(kept.size());
    for (const Kept& app : kept)
        added.push_back(app.app);
    return added;
}

}  // namespace quorvel::DeveloperCatalogue
