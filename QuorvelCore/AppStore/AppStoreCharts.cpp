/*
 * Turns a chart choice into a feed request and the answer back into ranked entries, and picks
 * category facts out of lookup answers; nothing is kept between calls. request() takes the feed's
 * name from feedName(), and the body that comes back goes to parse(), which builds each row
 * through entry(). A row may lack its name, icon or seller, but one without an id fails the whole
 * chart, since dropping it would shift the places below. categories() counts no places, so it
 * skips a result it cannot use and reads on.
 */
#include "QuorvelCore/AppStore/AppStoreCharts.h"

#include <charconv>
#include <cmath>
#include <iterator>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Records/Common/AppFace.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"

namespace quorvel {

namespace {

using AnswerJSON::member;
using AnswerJSON::text;
using AnswerJSON::Value;

// feedName() indexes both lists with the numeric value of ChartKind, so their order must follow
// its enumerators; a new kind needs a name in each list.
constexpr std::string_view iPhoneFeeds[] = {"topfreeapplications", "toppaidapplications",
                                            "topgrossingapplications"};
constexpr std::string_view iPadFeeds[] = {"topfreeipadapplications", "toppaidipadapplications",
                                          "topgrossingipadapplications"};

Value parsed(std::string_view body) {
    std::optional<Value> value = AnswerJSON::parse(body);
    if (!value)
        throw ParseError::malformed("not JSON");
    return std::move(*value);
}

// The "label" of an object member when it is a non-empty text.
std::optional<std::string> label(const Value& entry, const char* key) {
    const std::string* found = text(member(member(&entry, key), "label"));
    if (found == nullptr || found->empty())
        return std::nullopt;
    return *found;
}

// A text of decimal digits with an optional sign; 0 for anything else, overflow included.
int64_t height(const std::string* written) {
    if (written == nullptr)
        return 0;
    std::string_view digits = *written;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // A sign with nothing after it, such as "-", counts as no number.
    if (digits.empty())
        return 0;
    // from_chars reads a minus sign by itself, so without this check "+-5" would pass as -5.
    for (char c : digits) {
        if (c < '0' || c > '9')
            return 0;
    }
    int64_t number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size())
        return 0;
    // The digits were converted without their sign, so the negation cannot overflow; the lowest
    // 64-bit value, whose digits alone are one too large, has already given 0 above.
    return negative ? -number : number;
}

// The first of the highest images, at 128 pixels when the address allows it.
std::optional<std::string> artwork(const Value& entry) {
    // Anything but a list of objects gives no image at all.
    std::vector<const Value*> images = AnswerJSON::objects(member(&entry, "im:image"));
    const std::string* best = nullptr;
    int64_t bestHeight = 0;
    for (const Value* image : images) {
        const std::string* address = text(member(image, "label"));
        if (address == nullptr)
            continue;
        int64_t imageHeight = height(text(member(member(image, "attributes"), "height")));
        // The null test lets the first addressed image in even when its height reads as 0. After
        // that only a strictly greater height wins: heights 53, 100, 100 end with the second
        // image.
        if (best == nullptr || imageHeight > bestHeight) {
            best = address;
            bestHeight = imageHeight;
        }
    }
    if (best == nullptr)
        return std::nullopt;
    // When no sized form of the address can be made, the address goes through the general web
    // address reading instead, which may also give nothing.
    if (std::optional<std::string> sized = AppFace::appStoreIcon(*best))
        return sized;
    return WebAddress::webAddress(*best);
}

// The index is the row's zero-based place in the feed, so index 0 becomes position 1. The id is
// checked before anything else is read, and its absence throws instead of giving a partly filled
// row.
AppStoreCharts::Entry entry(const Value& element, size_t index) {
    const std::string* id = text(member(member(member(&element, "id"), "attributes"), "im:id"));
    if (id == nullptr || id->empty())
        throw ParseError::missing("entry.id.attributes.im:id");
    AppStoreCharts::Entry entry;
    entry.id = *id;
    entry.name = label(element, "im:name").value_or("");
    entry.artwork = artwork(element);
    entry.position = static_cast<int64_t>(index) + 1;
    entry.developer = label(element, "im:artist");
    return entry;
}

// A JSON number without a fractional part that fits in 64 bits.
std::optional<int64_t> wholeNumber(const Value* value) {
    if (std::optional<int64_t> integer = AnswerJSON::integer(value))
        return integer;
    if (value != nullptr && value->is_number_float()) {
        // A number written with a point or an exponent arrives here: 6014.0 gives 6014, while
        // 6014.5 gives nothing.
        double number = value->get<double>();
        // 2^63 is exactly representable; every double below it and at or above -2^63 converts.
        if (!std::isfinite(number) || std::trunc(number) != number || number >= 9223372036854775808.0 ||
            number < -9223372036854775808.0)
            return std::nullopt;
        // The range test has to come before this cast, because converting a double outside the
        // 64-bit range is undefined behaviour.
        return static_cast<int64_t>(number);
    }
    return std::nullopt;
}

// The decimal key of a whole "trackId"; ids beyond the signed range still name an app.
std::optional<std::string> trackKey(const Value* value) {
    // The integer's own text is tried first, so a large id never passes through a double and loses
    // digits. An id written as 123.0 takes the second way and gets the same key as 123.
    if (std::optional<std::string> integer = AnswerJSON::integerText(value))
        return integer;
    if (std::optional<int64_t> whole = wholeNumber(value))
        return std::to_string(*whole);
    return std::nullopt;
}

}  // namespace

namespace AppStoreCharts {

std::vector<std::string> Reading::ids() const {
    std::vector<std::string> ids;
    ids.reserve(entries.size());
    for (const Entry& entry : entries)
        ids.push_back(entry.id);
    return ids;
}

// Counts places in the list and does not read Entry::position; the two agree for a Reading made by
// parse(), but need not for one put together or reordered by hand.
std::optional<int64_t> Reading::rank(std::string_view id) const {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].id == id)
            return static_cast<int64_t>(i) + 1;
    }
    return std::nullopt;
}

// These must stay the same stores that feedName() has a list for; otherwise a store reported here
// as publishing would get no request.
bool publishes(Store store) {
    return store == Store::appStore || store == Store::iPad;
}

std::array<ChartKind, 2> charts(bool paid) {
    return {paid ? ChartKind::topPaid : ChartKind::topFree, ChartKind::topGrossing};
}

std::optional<std::string_view> feedName(ChartKind kind, Store store) {
    size_t index = static_cast<size_t>(kind);
    if (store == Store::appStore)
        return iPhoneFeeds[index];
    if (store == Store::iPad)
        return iPadFeeds[index];
    return std::nullopt;
}

std::optional<HTTPRequest> request(ChartKind kind, int64_t genre, std::string_view country, Store store) {
    std::optional<std::string_view> feed = feedName(kind, store);
    // Lower-cased before the check, so "US" and "us" give the same address. The code is checked
    // before it is joined into the path below.
    std::string code = lowercased(country);
    if (!feed || !WebAddress::isCountryCode(code))
        return std::nullopt;
    HTTPRequest request;
    // For the free iPhone chart of genre 6014 in "US" the path becomes
    // /us/rss/topfreeapplications/limit=200/genre=6014/json.
    request.url = "https://" + std::string(StoreHosts::iTunesLookup) + "/" + code + "/rss/" +
                  std::string(*feed) + "/limit=" + std::to_string(limit) + "/genre=" + std::to_string(genre) +
                  "/json";
    request.method = "GET";
    request.headers = {{"User-Agent", std::string(StoreConstants::safariUA)}};
    return request;
}

std::string circuitKey() {
    // Appended rather than added with operator+: g++ 12 warns falsely (-Warray-bounds) on that form.
    std::string key(StoreHosts::iTunesLookup);
    key += "/charts";
    return key;
}

Reading parse(std::string_view body) {
    Value root = parsed(body);
    // A bare list or number is valid JSON and gets past parsed(), so the shape is checked
    // separately here.
    if (!root.is_object())
        throw ParseError::missing("root");
    const Value* feed = member(&root, "feed");
    if (feed == nullptr || !feed->is_object())
        throw ParseError::missing("feed");
    Reading reading;
    const Value* entries = member(feed, "entry");
    if (entries == nullptr)
        return reading;
    if (entries->is_object()) {
        // A feed of one entry writes it bare, not as a list.
        reading.entries.push_back(entry(*entries, 0));
        return reading;
    }
    if (!entries->is_array())
        throw ParseError::malformed("feed.entry");
    reading.entries.reserve(entries->size());
    // The first row that throws discards the rows already read, so a caller gets the complete
    // chart or an error, never a shortened one.
    for (size_t i = 0; i < entries->size(); ++i)
        reading.entries.push_back(entry((*entries)[i], i));
    return reading;
}

std::map<std::string, AppCategory> categories(std::string_view lookup) {
    Value root = parsed(lookup);
    if (!root.is_object())
        throw ParseError::missing("root");
    const Value* results = member(&root, "results");
    if (results == nullptr || !results->is_array())
        throw ParseError::missing("results");
    std::map<std::string, AppCategory> found;
    for (const Value& result : *results) {
        std::optional<std::string> key = trackKey(member(&result, "trackId"));
        std::optional<int64_t> genre = wholeNumber(member(&result, "primaryGenreId"));
        if (!key || !genre)
            continue;
        AppCategory category;
        category.genre = *genre;
        if (const std::string* name = text(member(&result, "primaryGenreName")))
            category.name = *name;
        const Value* price = member(&result, "price");
        // A price that is missing or not a number counts as free, as does 0; 0.99 counts as paid.
        // The type test must come first, since get<double>() throws on a text.
        category.paid = price != nullptr && price->is_number() && price->get<double>() > 0;
        found.insert_or_assign(std::move(*key), std::move(category));
    }
    return found;
}

}  // namespace AppStoreCharts

}  // namespace quorvel
