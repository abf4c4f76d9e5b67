#include "QuorvelCore/AppStore/ITunesLookup.h"

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/ValidUTF8.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"

namespace quorvel {

namespace {

using AnswerJSON::Element;

// The members a reading takes, in the order of pickFields.
enum Field {
    trackId,
    trackName,
    version,
    description,
    screenshotUrls,
    averageUserRating,
    userRatingCount,
    artworkUrl100,
    artworkUrl512,
    artworkUrl60,
    languageCodesISO2A,
    kind,
    supportedDevices,
    fieldCount,
};
using Fields = std::array<Element, fieldCount>;

// Each the last of its name, picked in one pass over an element.
Fields pickFields(Element element) {
    return element.pick<"trackId", "trackName", "version", "description", "screenshotUrls",
                        "averageUserRating", "userRatingCount", "artworkUrl100", "artworkUrl512",
                        "artworkUrl60", "languageCodesISO2A", "kind", "supportedDevices">();
}

// The first artwork member present decides, even when it is no text.
std::optional<std::string> icon(const Fields& found) {
    for (const Field key : {artworkUrl100, artworkUrl512, artworkUrl60}) {
        if (!found[key].exists())
            continue;
        const std::optional<std::string_view> address = found[key].text();
        if (!address)
            return std::nullopt;
        return AppFace::appStoreIcon(*address);
    }
    return std::nullopt;
}

char lowerASCII(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A language code lower-cased at the end of `codes`. Nearly every code is two ASCII letters, written
// straight into the new text's own buffer (a copy through memcpy and a pass over it cost more than
// the rest of a code's reading); anything else as lowercased lowers it.
void addLowered(std::vector<std::string>& codes, std::string_view code) {
    if (code.size() == 2 && static_cast<unsigned char>(code[0]) < 0x80 &&
        static_cast<unsigned char>(code[1]) < 0x80) {
        std::string& lowered = codes.emplace_back(2, '\0');
        lowered[0] = lowerASCII(code[0]);
        lowered[1] = lowerASCII(code[1]);
        return;
    }
    std::string& lowered = codes.emplace_back();
    for (const char c : code) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            lowered = lowercased(code);
            return;
        }
        lowered.push_back(lowerASCII(c));
    }
}

// Each text of an array whose every element is a string into `list`, through `add`, in one pass over
// the array; `list` is left empty when the value is anything else: lists of texts are taken whole or
// not at all.
template <typename Add>
void takeTexts(Element array, std::vector<std::string>& list, Add&& add) {
    if (!array.is_array())
        return;
    list.reserve(array.count());
    for (const Element element : array.elements()) {
        const std::optional<std::string_view> text = element.text();
        if (!text) {
            list.clear();
            return;
        }
        add(list, *text);
    }
}

// Fills a reading made empty.
void read(LookupReading& reading, const Fields& found, std::string_view name) {
    reading.name = name;
    reading.version = found[version].textCopy();
    reading.description = found[description].text().value_or("");
    takeTexts(found[screenshotUrls], reading.screenshots,
              [](std::vector<std::string>& addresses, std::string_view address) {
                  addresses.emplace_back(address);
              });
    reading.rating = found[averageUserRating].number();
    reading.ratingCount = found[userRatingCount].integer();
    reading.icon = icon(found);
    takeTexts(found[languageCodesISO2A], reading.languages, addLowered);
    reading.kind = found[kind].textCopy();
    // The devices count only when every one is a text.
    if (!found[supportedDevices].is_array())
        return;
    bool iPhone = false, iPad = false;
    for (const Element device : found[supportedDevices].elements()) {
        const std::optional<std::string_view> text = device.text();
        if (!text)
            return;
        iPhone = iPhone || text->starts_with("iPhone");
        iPad = iPad || text->starts_with("iPad");
    }
    reading.runsOniPhone = iPhone;
    reading.runsOniPad = iPad;
}

}  // namespace

AppFace LookupReading::face() const {
    return AppFace{icon, rating, ratingCount};
}

Store LookupReading::appleStore() const {
    if (kind == "mac-software")
        return Store::mac;
    if (runsOniPad && !runsOniPhone)
        return Store::iPad;
    return Store::appStore;
}

std::string urlPart(std::string_view text) {
    if (!isValidUTF8(text))
        return {};
    return WebAddress::percentEncoded(text, ",");
}

namespace ITunesLookup {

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
    const std::optional<AnswerJSON::Tape> tape = AnswerJSON::Tape::parse(body);
    if (!tape)
        throw ParseError::malformed("not JSON");
    const Element root = tape->root();
    if (!root.is_object())
        throw ParseError::missing("root");
    const Element results = root["results"];
    if (!results.is_array())
        throw ParseError::missing("results");
    std::map<std::string, LookupReading> readings;
    for (const Element element : results.elements()) {
        if (!element.is_object())
            continue;
        const Fields found = pickFields(element);
        std::optional<std::string> id = found[trackId].integerText();
        const std::optional<std::string_view> name = found[trackName].text();
        if (!id || !name)
            continue;
        // The last reading of an id replaces any earlier one whole; each is built in its place.
        const auto [at, added] = readings.try_emplace(std::move(*id));
        if (!added)
            at->second = LookupReading{};
        read(at->second, found, *name);
    }
    return readings;
}

}  // namespace ITunesLookup

}  // namespace quorvel
