/*
 * Builds the App Store lookup request for a list of app ids and turns the answer into readings
 * keyed by the decimal text of each app's id. parse rejects a body without a usable "results"
 * array by throwing, but skips a single element that lacks an id or a name. The member helpers
 * treat a value of the wrong type like an absent one, so one odd field costs that field and not
 * the app. LookupReading then derives its store from the kind and device flags filled in here.
 */
#include "QuorvelCore/ITunesLookup.h"

#include <unicode/utf8.h>

#include <limits>

#include "QuorvelCore/JSON.h"
#include "QuorvelCore/ParseError.h"
#include "QuorvelCore/StoreHosts.h"
#include "QuorvelCore/TextFolding.h"

namespace quorvel {

namespace {

// ICU's U8_NEXT moves i forward itself and sets c negative on an ill-formed sequence, so the loop
// has no increment. Empty text is valid.
bool isValidUTF8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t length = static_cast<int32_t>(text.size());
    // ICU counts in int32_t. A size of 2^32 + 5 would narrow to 5 and leave the rest unchecked;
    // converting back exposes the difference.
    if (text.size() != static_cast<size_t>(length))
        return false;
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

// The pointer refers into `object` and lasts no longer than it does.
const JSON* memberOf(const JSON& object, const char* key) {
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::optional<std::string> textMember(const JSON& object, const char* key) {
    const JSON* value = memberOf(object, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

// The member when it is an array of texts only; empty otherwise.
std::vector<std::string> textsMember(const JSON& object, const char* key) {
    const JSON* value = memberOf(object, key);
    std::vector<std::string> texts;
    if (!value || !value->is_array())
        return texts;
    for (const JSON& element : *value) {
        if (!element.is_string())
            return {};
        texts.push_back(element.get<std::string>());
    }
    return texts;
}

std::optional<int64_t> integerMember(const JSON& object, const char* key) {
    const JSON* value = memberOf(object, key);
    if (!value)
        return std::nullopt;
    // Unsigned comes first because the JSON library's integer test also accepts unsigned values,
    // and 9223372036854775808 would turn negative as int64_t. Such a number gives nothing, as does
    // a fraction like 12.5.
    if (value->is_number_unsigned()) {
        uint64_t number = value->get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return static_cast<int64_t>(number);
    }
    if (value->is_number_integer())
        return value->get<int64_t>();
    return std::nullopt;
}

std::optional<double> numberMember(const JSON& object, const char* key) {
    const JSON* value = memberOf(object, key);
    if (!value || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

// The decimal text of an integer "trackId", else nothing.
std::optional<std::string> trackID(const JSON& element) {
    const JSON* value = memberOf(element, "trackId");
    if (!value)
        return std::nullopt;
    if (value->is_number_unsigned())
        return std::to_string(value->get<uint64_t>());
    if (value->is_number_integer())
        return std::to_string(value->get<int64_t>());
    return std::nullopt;
}

// The first key present decides. A non-text "artworkUrl100" ends the search without an icon, even
// when "artworkUrl512" holds a text.
std::optional<std::string> icon(const JSON& element) {
    for (const char* key : {"artworkUrl100", "artworkUrl512", "artworkUrl60"}) {
        const JSON* value = memberOf(element, key);
        if (!value)
            continue;
        if (!value->is_string())
            return std::nullopt;
        return AppFace::appStoreIcon(value->get<std::string>());
    }
    return std::nullopt;
}

// The name comes from the caller, which has already checked that it exists; the remaining fields
// may be missing.
LookupReading reading(const JSON& element, std::string name) {
    LookupReading reading;
    reading.name = std::move(name);
    reading.version = textMember(element, "version");
    reading.description = textMember(element, "description").value_or("");
    reading.screenshots = textsMember(element, "screenshotUrls");
    reading.rating = numberMember(element, "averageUserRating");
    reading.ratingCount = integerMember(element, "userRatingCount");
    reading.icon = icon(element);
    for (const std::string& code : textsMember(element, "languageCodesISO2A"))
        reading.languages.push_back(lowercased(code));
    reading.kind = textMember(element, "kind");
    // One matching device is enough to set a flag, and both flags can end up true. A single
    // non-text entry makes textsMember answer an empty list, which leaves both false.
    for (const std::string& device : textsMember(element, "supportedDevices")) {
        reading.runsOniPhone = reading.runsOniPhone || device.starts_with("iPhone");
        reading.runsOniPad = reading.runsOniPad || device.starts_with("iPad");
    }
    return reading;
}

}  // namespace

AppFace LookupReading::face() const {
    return AppFace{icon, rating, ratingCount};
}

// The order of the tests matters: a Mac app is recognised by its kind whatever devices it lists.
// iPad needs an iPad and no iPhone among the devices, so an app with both, or with no known
// device, falls to appStore.
Store LookupReading::appleStore() const {
    if (kind == "mac-software")
        return Store::mac;
    if (runsOniPad && !runsOniPhone)
        return Store::iPad;
    return Store::appStore;
}

// Percent-encodes byte by byte: "a b" becomes "a%20b" and "é" becomes "%C3%A9". The comma is kept
// because request joins ids with it. Ill-formed UTF-8 gives an empty text.
std::string urlPart(std::string_view text) {
    if (!isValidUTF8(text))
        return {};
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The byte has to be unsigned: as a negative char, c >> 4 would index before the start of hex.
    for (unsigned char c : text) {
        bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~' || c == ',';
        if (kept) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

namespace ITunesLookup {

// Ids "12" and "34" with country "US" give "/lookup?id=12,34&country=us&entity=software".
HTTPRequest request(const std::vector<std::string>& appIDs, std::string_view country) {
    std::string ids;
    for (const std::string& id : appIDs) {
        if (!ids.empty())
            ids += ',';
        ids += id;
    }
    HTTPRequest request;
    request.url = "https://" + std::string(StoreHosts::iTunesLookup) + "/lookup?id=" + urlPart(ids) +
                  "&country=" + urlPart(lowercased(country)) + "&entity=software";
    request.method = "GET";
    request.headers = {{"User-Agent", std::string(StoreConstants::safariUA)}};
    return request;
}

std::map<std::string, LookupReading> parse(std::string_view body) {
    JSON root;
    try {
        root = parseJSON(body);
    } catch (const JSONError&) {
        throw ParseError::malformed("not JSON");
    } catch (const JSON::exception&) {
        // A number beyond double's range escapes the parser as out_of_range.
        throw ParseError::malformed("not JSON");
    }
    if (!root.is_object())
        throw ParseError::missing("root");
    const JSON* results = memberOf(root, "results");
    if (!results || !results->is_array())
        throw ParseError::missing("results");
    std::map<std::string, LookupReading> readings;
    for (const JSON& element : *results) {
        if (!element.is_object())
            continue;
        std::optional<std::string> id = trackID(element);
        std::optional<std::string> name = textMember(element, "trackName");
        if (!id || !name)
            continue;
        // When two elements carry the same id, the later one replaces the earlier.
        readings.insert_or_assign(*id, reading(element, std::move(*name)));
    }
    return readings;
}

}  // namespace ITunesLookup

}  // namespace quorvel
