/*
 * Reads the name and the subtitle or short description of an app from a saved store page, whatever
 * layout the page has. read() inflates the bytes, repairs their UTF-8, and hands them to the Apple
 * or the Play reader, each of which tries the richest source first and falls back to plainer
 * markup. Those readers answer raw texts; read() cleans them and decides which fields exist. The
 * patterns run on ICU's UTF-16 text, the JSON searches on the UTF-8 form.
 */
#include "QuorvelCore/Listings/ArchivedListing.h"

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/Gzip.h"
#include "QuorvelCore/Base/HTMLText.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Base/Regex.h"
#include "QuorvelCore/Base/ValidUTF8.h"
#include "QuorvelCore/GooglePlay/PlayDetails.h"

namespace quorvel::ArchivedListing {

namespace {

using AnswerJSON::Value;

// Match-engine steps (about a millisecond each) allowed per match: the patterns are linear, so the
// limit only guards against pages nobody foresaw.
constexpr int32_t matchTimeLimit = 2000;
// A lockup deeper than this in the server data is not the page's own.
constexpr int lockupDepth = 6;
// Only the first elements of each array are searched for a lockup.
constexpr size_t lockupElements = 5;
// A longer meta description is the long description, not a short one.
constexpr int64_t metaDescriptionLimit = 80;

// The patterns of the readers, in the order of the array below.
enum class Pattern {
    language,
    markup,
    space,
    structuredData,
    subtitle,
    titleDiv,
    playTitle,
    itemName,
    metaDescription,
};

const icu::RegexPattern& compiled(Pattern which) {
    // Built once, on first use, and kept for the life of the program, as the matchers made from
    // these patterns need. The enumerator's value is the index, so a new pattern takes the same
    // place in both lists and raises the 9.
    static const std::array<std::unique_ptr<icu::RegexPattern>, 9> all = {
        Regex::compiled(R"re(<html[^>]*\slang="([^"]+)")re"),
        Regex::compiled(R"re(<!--[\s\S]*?-->|<[^>]+>)re"),
        Regex::compiled(R"re(\s+)re"),
        Regex::compiled(R"re(<script[^>]*type="application/ld\+json"[^>]*>([\s\S]*?)</script>)re"),
        Regex::compiled(R"re(<h2[^>]*product-header__subtitle[^>]*>([\s\S]*?)</h2>)re"),
        Regex::compiled(R"re(<div[^>]*id="title"[^>]*>[\s\S]*?<h1[^>]*>([\s\S]*?)</h1>)re"),
        Regex::compiled(R"re(class="id-app-title"[^>]*>([\s\S]*?)</)re"),
        Regex::compiled(R"re(itemprop="name"[^>]*>\s*(?:<[^>]+>\s*)*([^<]+?)\s*<)re"),
        Regex::compiled(R"re(<meta[^>]*name="description"[^>]*content="([^"]*)")re"),
    };
    return *all[static_cast<size_t>(which)];
}

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// The matcher refers to `text` without copying it, so the caller's string has to outlive the
// matcher; a temporary would leave it dangling. Null when the matcher or its time limit cannot be
// set up.
std::unique_ptr<icu::RegexMatcher> matcher(Pattern which, const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> made(compiled(which).matcher(text, status));
    if (U_SUCCESS(status))
        made->setTimeLimit(matchTimeLimit, status);
    if (U_FAILURE(status))
        return nullptr;
    return made;
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Group 1 of every match, in text order (only the first when `all` is false).
std::vector<std::string> groups(Pattern which, const icu::UnicodeString& text, bool all) {
    // Needs a pattern with a capture group. markup and space have none and go through replaced
    // instead.
    std::vector<std::string> found;
    std::unique_ptr<icu::RegexMatcher> m = matcher(which, text);
    if (!m)
        return found;
    UErrorCode status = U_ZERO_ERROR;
    while (m->find(status) && U_SUCCESS(status)) {
        found.push_back(utf8(m->group(1, status)));
        if (U_FAILURE(status) || !all)
            break;
    }
    // A match that ran out of time counts as no further match.
    return found;
}

std::optional<std::string> firstGroup(Pattern which, const icu::UnicodeString& text) {
    std::vector<std::string> found = groups(which, text, false);
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

// Every match replaced; the text unchanged when the matcher cannot be made or runs out of time.
icu::UnicodeString replaced(Pattern which, const icu::UnicodeString& text, const icu::UnicodeString& with) {
    std::unique_ptr<icu::RegexMatcher> m = matcher(which, text);
    if (!m)
        return text;
    UErrorCode status = U_ZERO_ERROR;
    // ICU gives "$" and the backslash a meaning in replacement text. The two replacements used
    // here, nothing and one space, contain neither.
    icu::UnicodeString result = m->replaceAll(with, status);
    return U_SUCCESS(status) ? result : text;
}

// 1F 8B are the two bytes every gzip stream starts with. The casts matter where char is signed:
// 0x8B would compare as a negative number.
bool isGzip(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
           static_cast<unsigned char>(bytes[1]) == 0x8B;
}

// The page bytes, inflated when they are a gzip stream that inflates.
std::string inflated(std::string_view page) {
    if (isGzip(page)) {
        // Bytes that merely look like gzip, or a damaged stream, fall through and are read as they
        // are.
        try {
            return Gzip::decompress(page);
        } catch (const ArchiveError&) {
        }
    }
    return std::string(page);
}

// Searches depth first and answers a pointer into `value`. With
// {"data":[{"lockup":{"title":"A"}}]} the object is depth 0, the array 1 and the inner object 2,
// where the lockup is found. A lockup without a text title is not accepted, but the search still
// goes on inside it.
const Value* findLockup(const Value& value, int depth) {
    if (depth > lockupDepth)
        return nullptr;
    if (value.is_object()) {
        const Value* lockup = AnswerJSON::object(AnswerJSON::member(&value, "lockup"));
        if (lockup && AnswerJSON::text(AnswerJSON::member(lockup, "title")))
            return lockup;
        for (const Value& member : value)
            if (const Value* found = findLockup(member, depth + 1))
                return found;
        return nullptr;
    }
    if (value.is_array()) {
        size_t seen = 0;
        for (const Value& element : value) {
            // The count is compared before it grows, so elements 0 to 4 are searched and the sixth
            // ends the loop.
            if (seen++ >= lockupElements)
                break;
            if (const Value* found = findLockup(element, depth + 1))
                return found;
        }
    }
    return nullptr;
}

// What one reader found: a raw name and perhaps a raw second text.
struct Found {
    std::string name;
    std::optional<std::string> second{};
};

std::optional<std::string> metaDescription(const icu::UnicodeString& text) {
    std::optional<std::string> meta = firstGroup(Pattern::metaDescription, text);
    // The length is measured on the cleaned text, in graphemes: "Tom &amp; Co" counts 8, not 12.
    // Exactly 80 still passes. The raw text is returned because read() does the cleaning for every
    // source.
    if (!meta || Graphemes::count(clean(*meta)) > metaDescriptionLimit)
        return std::nullopt;
    return meta;
}

// The first source with a name wins outright. A lockup without a subtitle therefore gives none,
// even if the page has a subtitle heading; that heading is consulted for a name from the
// structured data.
std::optional<Found> readApple(const std::string& pageText, const icu::UnicodeString& text) {
    if (std::optional<Lockup> lockup = serializedLockup(pageText))
        return Found{std::move(lockup->title), std::move(lockup->subtitle)};
    if (std::optional<std::string> name = softwareName(pageText))
        return Found{std::move(*name), firstGroup(Pattern::subtitle, text)};
    if (std::optional<std::string> name = firstGroup(Pattern::titleDiv, text))
        return Found{std::move(*name)};
    return std::nullopt;
}

std::optional<Found> readPlay(const std::string& bytes, const std::string& pageText,
                              const icu::UnicodeString& text) {
    try {
        // Gets the inflated bytes as they were before the UTF-8 repair, unlike the readers below.
        ListingSnapshot details = PlayDetails::parse(bytes);
        auto name = details.fields.find(ListingField::name);
        // Details without a name do not end the search: control leaves the try block and goes on
        // to the older layouts, just as after a ParseError.
        if (name != details.fields.end()) {
            auto shortDescription = details.fields.find(ListingField::shortDescription);
            if (shortDescription != details.fields.end())
                return Found{name->second, shortDescription->second};
            return Found{name->second, metaDescription(text)};
        }
    } catch (const ParseError&) {
        // Not the data-block layout: the older readers may still know the page.
    }
    if (std::optional<std::string> name = softwareName(pageText))
        return Found{std::move(*name), metaDescription(text)};
    if (std::optional<std::string> name = firstGroup(Pattern::playTitle, text))
        return Found{std::move(*name)};
    // Tried last because it accepts any element marked as a name, wherever it stands in the page.
    if (std::optional<std::string> name = firstGroup(Pattern::itemName, text))
        return Found{std::move(*name)};
    return std::nullopt;
}

}  // namespace

// Inflating has to come first: a gzip stream is not UTF-8, and repairing it would destroy it.
std::string text(std::string_view page) {
    return repairedUTF8(inflated(page));
}

// Answers the attribute as written, without folding case. The pattern wants white space before
// lang, so a tag with xml:lang="de" lang="en-US" gives "en-US".
std::optional<std::string> language(std::string_view pageText) {
    return firstGroup(Pattern::language, unicode(pageText));
}

std::string clean(std::string_view raw) {
    // Markup goes before entities are decoded. "1 &lt; 2 &gt; 1" thus becomes "1 < 2 > 1"; decoded
    // first, "< 2 >" would be taken for a tag and removed.
    icu::UnicodeString text = replaced(Pattern::markup, unicode(raw), icu::UnicodeString());
    text = unicode(HTMLText::decodeEntities(utf8(text)));
    // The left-to-right and right-to-left marks are invisible and not white space. They go before
    // the collapsing, since one standing between two spaces would keep both, and one at an edge
    // would stop the trimming.
    text.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x200E)), icu::UnicodeString());
    text.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x200F)), icu::UnicodeString());
    text = replaced(Pattern::space, text, icu::UnicodeString(u' '));
    int32_t start = 0;
    int32_t end = text.length();
    // Moves by whole code points, so a surrogate pair is never split. Text of nothing but white
    // space ends with start equal to end and gives an empty string.
    while (start < end && u_isUWhiteSpace(text.char32At(start)))
        start = text.moveIndex32(start, 1);
    while (end > start && u_isUWhiteSpace(text.char32At(text.moveIndex32(end, -1))))
        end = text.moveIndex32(end, -1);
    return utf8(text.tempSubStringBetween(start, end));
}

std::optional<Lockup> serializedLockup(std::string_view pageText) {
    // Matched literally, so the same tag with its attributes in another order is not found.
    constexpr std::string_view opening = R"(<script type="application/json" id="serialized-server-data">)";
    const size_t begin = pageText.find(opening);
    if (begin == std::string_view::npos)
        return std::nullopt;
    const size_t from = begin + opening.size();
    const size_t closing = pageText.find("</script>", from);
    if (closing == std::string_view::npos)
        return std::nullopt;
    const std::optional<Value> data = AnswerJSON::parse(pageText.substr(from, closing - from));
    if (!data || (!data->is_object() && !data->is_array()))
        return std::nullopt;
    const Value* lockup = findLockup(*data, 0);
    if (!lockup)
        return std::nullopt;
    // The title can be dereferenced unchecked because findLockup answers only lockups whose title
    // is a text. `lockup` points into `data`, so both texts are taken out before `data` goes.
    return Lockup{*AnswerJSON::text(AnswerJSON::member(lockup, "title")),
                  AnswerJSON::optionalText(AnswerJSON::member(lockup, "subtitle"))};
}

// A page may hold several structured-data blocks. One that is not a JSON object, has another type
// or lacks a text name is passed over, and the next is tried.
std::optional<std::string> softwareName(std::string_view pageText) {
    for (const std::string& block : groups(Pattern::structuredData, unicode(pageText), true)) {
        const std::optional<Value> data = AnswerJSON::parse(block);
        if (!data || !data->is_object())
            continue;
        const std::string* type = AnswerJSON::text(AnswerJSON::member(&*data, "@type"));
        if (!type || (*type != "SoftwareApplication" && *type != "MobileApplication"))
            continue;
        if (const std::string* name = AnswerJSON::text(AnswerJSON::member(&*data, "name")))
            return *name;
    }
    return std::nullopt;
}

std::optional<ListingSnapshot> read(Store store, std::string_view page) {
    const std::string bytes = inflated(page);
    const std::string pageText = repairedUTF8(bytes);
    const icu::UnicodeString text = unicode(pageText);
    const std::optional<Found> found =
        store == Store::googlePlay ? readPlay(bytes, pageText, text) : readApple(pageText, text);
    if (!found)
        return std::nullopt;
    std::string name = clean(found->name);
    // A name that cleans to nothing, such as a lone space, ends the reading; the other sources are
    // not tried again.
    if (name.empty())
        return std::nullopt;
    ListingSnapshot snapshot;
    snapshot.fields[ListingField::name] = std::move(name);
    if (found->second) {
        std::string second = clean(*found->second);
        // An empty second text is left out, so the field is absent from the snapshot and not
        // present but empty.
        if (!second.empty())
            snapshot.fields[store == Store::googlePlay ? ListingField::shortDescription
                                                       : ListingField::subtitle] = std::move(second);
    }
    return snapshot;
}

}  // namespace quorvel::ArchivedListing
