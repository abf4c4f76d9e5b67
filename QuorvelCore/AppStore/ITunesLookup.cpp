#include "QuorvelCore/AppStore/ITunesLookup.h"

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Vocabulary/StoreHosts.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/ValidUTF8.h"
#include "QuorvelCore/Web/WebAddress.h"

namespace quorvel {

namespace {

using AnswerJSON::integer;
using AnswerJSON::integerText;
using AnswerJSON::member;
using AnswerJSON::number;
using AnswerJSON::optionalText;
using AnswerJSON::text;
using AnswerJSON::texts;
using AnswerJSON::Value;

// The decimal text of an integer "trackId", else nothing.
std::optional<std::string> trackID(const Value& element) {
    return integerText(member(&element, "trackId"));
}

std::optional<std::string> icon(const Value& element) {
    for (const char* key : {"artworkUrl100", "artworkUrl512", "artworkUrl60"}) {
        const Value* value = member(&element, key);
        if (!value)
            continue;
        const std::string* address = text(value);
        if (!address)
            return std::nullopt;
        return AppFace::appStoreIcon(*address);
    }
    return std::nullopt;
}

LookupReading reading(const Value& element, std::string name) {
    LookupReading reading;
    reading.name = std::move(name);
    reading.version = optionalText(member(&element, "version"));
    reading.description = optionalText(member(&element, "description")).value_or("");
    reading.screenshots = texts(member(&element, "screenshotUrls"));
    reading.rating = number(member(&element, "averageUserRating"));
    reading.ratingCount = integer(member(&element, "userRatingCount"));
    reading.icon = icon(element);
    for (const std::string& code : texts(member(&element, "languageCodesISO2A")))
        reading.languages.push_back(lowercased(code));
    reading.kind = optionalText(member(&element, "kind"));
    for (const std::string& device : texts(member(&element, "supportedDevices"))) {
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
    const std::optional<Value> root = AnswerJSON::parse(body);
    if (!root)
        throw ParseError::malformed("not JSON");
    if (!root->is_object())
        throw ParseError::missing("root");
    const Value* results = member(&*root, "results");
    if (!results || !results->is_array())
        throw ParseError::missing("results");
    std::map<std::string, LookupReading> readings;
    for (const Value& element : *results) {
        if (!element.is_object())
            continue;
        std::optional<std::string> id = trackID(element);
        std::optional<std::string> name = optionalText(member(&element, "trackName"));
        if (!id || !name)
            continue;
        readings.insert_or_assign(*id, reading(element, std::move(*name)));
    }
    return readings;
}

}  // namespace ITunesLookup

}  // namespace quorvel
