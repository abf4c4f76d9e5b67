#include "QuorvelCore/AppStore/ITunesLookup.h"

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Vocabulary/StoreHosts.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/ValidUTF8.h"
#include "QuorvelCore/Web/WebAddress.h"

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
    return element.pick<"trackId", "trackName", "version", "description", "screenshotUrls", "averageUserRating",
                        "userRatingCount", "artworkUrl100", "artworkUrl512", "artworkUrl60", "languageCodesISO2A",
                        "kind", "supportedDevices">();
}

std::optional<std::string> optionalText(Element value) {
    const std::optional<std::string_view> found = value.text();
    return found ? std::optional<std::string>(*found) : std::nullopt;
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

LookupReading reading(const Fields& found, std::string_view name) {
    LookupReading reading;
    reading.name = name;
    reading.version = optionalText(found[version]);
    reading.description = found[description].text().value_or("");
    const std::vector<std::string_view> screenshots = found[screenshotUrls].texts();
    reading.screenshots.reserve(screenshots.size());
    for (const std::string_view address : screenshots)
        reading.screenshots.emplace_back(address);
    reading.rating = found[averageUserRating].number();
    reading.ratingCount = found[userRatingCount].integer();
    reading.icon = icon(found);
    const std::vector<std::string_view> codes = found[languageCodesISO2A].texts();
    reading.languages.reserve(codes.size());
    for (const std::string_view code : codes)
        reading.languages.push_back(lowercased(code));
    reading.kind = optionalText(found[kind]);
    for (const std::string_view device : found[supportedDevices].texts()) {
        reading.runsOniPhone = reading.runsOniPhone || device.starts_with("iPhone");
        reading.runsOniPad = reading.runsOniPad || device.starts_with("iPad");
    }
    return reading;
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
        readings.insert_or_assign(std::move(*id), reading(found, *name));
    }
    return readings;
}

}  // namespace ITunesLookup

}  // namespace quorvel
