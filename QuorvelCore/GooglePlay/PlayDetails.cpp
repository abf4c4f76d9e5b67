/*
 * Reads a store details page into a listing snapshot, a face and a plain description, and builds
 * the request that fetches it. A Page takes the data block out of the body once, in its
 * constructor, and the readings then walk that block by fixed positions without changing it.
 * Values are read through text, real or integer, which turn a missing or wrongly typed element
 * into nothing, so an optional value leaves a gap instead of failing the reading. The free
 * functions build a Page for one reading and drop it.
 */
#include "QuorvelCore/GooglePlay/PlayDetails.h"

#include <fmt/format.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/HTMLText.h"
#include "QuorvelCore/Base/JSONPath.h"
#include "QuorvelCore/Base/ListingHash.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Base/Regex.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/GooglePlay/PlayPage.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"

namespace quorvel::PlayDetails {

namespace {

using AnswerJSON::Value;

// The error texts in requiredApp and Page::parse spell this key out themselves, so a change here
// must be made there too.
constexpr std::string_view blockKey = "ds:5";

// Match-engine steps (about a millisecond each) allowed per match on page text. The patterns here
// run in linear time, so the limit only guards against the unforeseen.
constexpr int32_t regexTimeLimit = 2000;

const icu::RegexPattern& versionPattern() {
    // Built on the first call and shared from then on. It needs at least one point between digits:
    // "1.2" and "10.4.1" fit, "12" does not.
    static const auto pattern = Regex::compiled(R"(\d+(\.\d+)+)", 0);
    return *pattern;
}

const icu::RegexPattern& lineBreakTag() {
    static const auto pattern = Regex::compiled(R"(<br\s*/?>)", UREGEX_CASE_INSENSITIVE);
    return *pattern;
}

const icu::RegexPattern& anyTag() {
    static const auto pattern = Regex::compiled(R"(<[^>]+>)", 0);
    return *pattern;
}

std::unique_ptr<icu::RegexMatcher> matcher(const icu::RegexPattern& pattern, const icu::UnicodeString& text,
                                           UErrorCode& status) {
    std::unique_ptr<icu::RegexMatcher> result(pattern.matcher(text, status));
    // The limit is set only when the matcher was made; a failed status is left for the caller to
    // test.
    if (U_SUCCESS(status))
        result->setTimeLimit(regexTimeLimit, status);
    return result;
}

bool isVersion(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    auto m = matcher(versionPattern(), icu::UnicodeString::fromUTF8(text), status);
    if (U_FAILURE(status))
        return false;
    const bool whole = m->matches(status);
    return U_SUCCESS(status) && whole;
}

// Nothing here means the engine failed or ran out of time, which differs from a text with no
// match, returned as it was. In the replacement, "$" and the backslash have a meaning to ICU, so a
// literal one would need escaping.
std::optional<icu::UnicodeString> replacedAll(const icu::RegexPattern& pattern,
                                              const icu::UnicodeString& text,
                                              const icu::UnicodeString& replacement) {
    UErrorCode status = U_ZERO_ERROR;
    auto m = matcher(pattern, text, status);
    if (U_FAILURE(status))
        return std::nullopt;
    icu::UnicodeString result = m->replaceAll(replacement, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return result;
}

std::optional<std::string> text(const Value* value) {
    if (value == nullptr || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

// Any finite number.
std::optional<double> real(const Value* value) {
    if (value == nullptr || !value->is_number())
        return std::nullopt;
    const double number = value->get<double>();
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

// A number with an integral value that fits 64 bits (1234 and 1234.0 read; 1234.5 does not).
std::optional<int64_t> integer(const Value* value) {
    return AnswerJSON::wholeNumber(value);
}

Value dataBlock(std::string_view body) {
    // The callback gets the block's place along with the page, so dataBlock need not search for
    // the key again.
    return PlayPage::readText(blockKey, body,
                              [](std::string_view page, std::optional<std::string_view> found) {
                                  return PlayPage::dataBlock(blockKey, page, found);
                              });
}

// The app block at (1, 2) of the data block, when it is an array.
const Value* appIn(const Value& data) {
    const Value* app = JSONPath::at(data, 1, 2);
    return app != nullptr && app->is_array() ? app : nullptr;
}

// For readings that cannot go on without the app block; description uses appIn instead and answers
// nothing. The reference points into data, so data must outlive it.
const Value& requiredApp(const Value& data) {
    const Value* app = appIn(data);
    if (app == nullptr)
        throw ParseError::missing("ds:5[1][2]");
    return *app;
}

std::optional<std::string> version(const Value& app) {
    if (const Value* values = JSONPath::at(app, 112); values != nullptr && values->is_object()) {
        // The first member whose text passes isVersion wins; members of another shape are passed
        // over.
        for (const auto& [key, value] : AnswerJSON::sortedMembers(values)) {
            if (auto candidate = text(JSONPath::at(value, 0, 0, 0)); candidate && isVersion(*candidate))
                return candidate;
        }
    }
    // The pages served in 2026 leave (112) empty and carry the version at (140, 0, 0, 0).
    if (auto candidate = text(JSONPath::at(app, 140, 0, 0, 0)); candidate && isVersion(*candidate))
        return candidate;
    return std::nullopt;
}

std::optional<std::string> screenshotsHash(const Value& app) {
    const Value* list = JSONPath::at(app, 78, 0);
    if (list == nullptr || !list->is_array())
        return std::nullopt;
    std::vector<std::string> addresses;
    for (const Value& shot : *list) {
        // A shot without an address is skipped, and the rest keep the page's order.
        if (auto address = text(JSONPath::at(shot, 3, 2)))
            addresses.push_back(std::move(*address));
    }
    // With no address at all the field stays out of the snapshot, rather than holding a hash of an
    // empty list.
    if (addresses.empty())
        return std::nullopt;
    return ListingHash::screenshots(addresses);
}

}  // namespace

HTTPRequest request(std::string_view package, std::string_view language, std::string_view country) {
    HTTPRequest request;
    request.method = "GET";
    request.url =
        "https://" + std::string(StoreHosts::googlePlayWeb) + "/store/apps/details?" +
        WebAddress::query(
            {{"id", std::string(package)}, {"hl", std::string(language)}, {"gl", uppercased(country)}});
    request.headers = {{"User-Agent", std::string(StoreConstants::chromeUA)}};
    return request;
}

ListingSnapshot parse(std::string_view body) {
    return Page(body).parse();
}

AppFace face(std::string_view body) {
    return Page(body).face();
}

std::optional<std::string> description(std::string_view body) {
    return Page(body).description();
}

Page::Page(std::string_view body) : data_(dataBlock(body)) {}

// The name is checked before anything is filled in. Each other field gets a key only when its
// element could be read, so an absent key means the page gave no usable value, not that the value
// was empty.
ListingSnapshot Page::parse() const {
    const Value& app = requiredApp(data_);
    std::optional<std::string> name = text(JSONPath::at(app, 0, 0));
    if (!name)
        throw ParseError::missing("ds:5[1][2][0][0]");

    ListingSnapshot snapshot;
    auto& fields = snapshot.fields;
    fields[ListingField::name] = HTMLText::decodeEntities(*name);
    if (auto shortDescription = text(JSONPath::at(app, 73, 0, 1)))
        fields[ListingField::shortDescription] = HTMLText::decodeEntities(*shortDescription);
    // The tags stay in the hashed text: a change of markup is a change of the description.
    if (auto full = text(JSONPath::at(app, 72, 0, 1)))
        fields[ListingField::descriptionHash] = ListingHash::text(HTMLText::decodeEntities(*full));
    if (auto shots = screenshotsHash(app))
        fields[ListingField::screenshotsHash] = std::move(*shots);
    // fmt formats without any locale: one decimal and a point wherever the program runs.
    if (auto rating = real(JSONPath::at(app, 51, 0, 1)))
        fields[ListingField::rating] = fmt::format("{:.1f}", *rating);
    if (auto count = integer(JSONPath::at(app, 51, 2, 1)))
        fields[ListingField::ratingCount] = std::to_string(*count);
    if (auto installs = integer(JSONPath::at(app, 13, 1)))
        fields[ListingField::installs] = std::to_string(*installs);
    if (auto found = version(app))
        fields[ListingField::version] = std::move(*found);
    return snapshot;
}

AppFace Page::face() const {
    return faceOf(&requiredApp(data_));
}

AppFace faceOf(const Value* appBlock) {
    AppFace face;
    if (auto icon = text(JSONPath::at(appBlock, 95, 0, 3, 2)))
        face.icon = AppFace::playIcon(*icon);
    // The rating keeps its full precision here, while parse rounds it for the snapshot: 4.5678
    // stays 4.5678 in the face and becomes "4.6" there.
    face.rating = real(JSONPath::at(appBlock, 51, 0, 1));
    face.ratingCount = integer(JSONPath::at(appBlock, 51, 2, 1));
    return face;
}

// The order of the steps matters. Line breaks go first, since anyTag would match a br tag as well
// and leave a space in its place. Entities are decoded last, so that an escaped "&lt;i&gt;" ends
// as readable text and is not removed as a tag.
std::optional<std::string> Page::description() const {
    const Value* app = appIn(data_);
    if (app == nullptr)
        return std::nullopt;
    std::optional<std::string> html = text(JSONPath::at(*app, 72, 0, 1));
    if (!html)
        return std::nullopt;

    std::optional<icu::UnicodeString> lines =
        replacedAll(lineBreakTag(), icu::UnicodeString::fromUTF8(*html), icu::UnicodeString(u'\n'));
    // A failed replacement gives no description rather than one with markup left in.
    if (!lines)
        return std::nullopt;
    // No tag ends after the last ">": leaving that tail out keeps the scan linear when stray "<"s
    // have no ">" after them.
    const int32_t lastClose = lines->lastIndexOf(u'>');
    if (lastClose >= 0) {
        // Only the part up to and including the last ">" is scanned, and the rest is joined on
        // unchanged. In "a > b < c" the scanned part is "a >", which holds no tag, and " b < c"
        // follows as it was.
        std::optional<icu::UnicodeString> head =
            replacedAll(anyTag(), icu::UnicodeString(*lines, 0, lastClose + 1), icu::UnicodeString(u' '));
        if (!head)
            return std::nullopt;
        *lines = *head + icu::UnicodeString(*lines, lastClose + 1);
    }
    std::string plain;
    lines->toUTF8String(plain);
    return HTMLText::decodeEntities(plain);
}

}  // namespace quorvel::PlayDetails
