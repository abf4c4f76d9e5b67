/*
 * Stores a facts pack as JSON, reads it back and derives the digests by which packs are compared.
 * Each digest works on a copy: forAI drops the words' readings, the digest method blanks what must
 * not count, and sha hashes the JSON text of what is left. The digests thus depend on to_json, and
 * a new key there changes them unless it is cleared first or left out as an absent optional. The
 * pack itself is never altered by hashing.
 */
#include "QuorvelCore/Records/Listings/FactsPack.h"

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/SHA256.h"

namespace quorvel {

namespace {

// Takes the array itself, not its parent; the key serves only to name the place in the error.
// Order and duplicates are kept, and an empty array gives an empty list.
std::vector<std::string> stringList(const JSON& json, const char* key) {
    if (!json.is_array())
        throw DecodingError(DecodingError::Kind::typeMismatch, std::string(key) + ": expected an array");
    std::vector<std::string> list;
    for (const JSON& each : json)
        list.push_back(decodeString(each));
    return list;
}

}  // namespace

std::string FactsPack::sha(const FactsPack& pack) {
    // Sorting makes the digest independent of the order in which to_json inserts keys. Any change
    // to this style gives the same pack a different digest, which would no longer match one
    // computed earlier.
    JSONStyle style = JSONStyle::sortedKeys();
    style.escapeSlashes = true;
    return SHA256::hex(writeJSON(JSON(pack), style));
}

// Works on a copy, so the original keeps its readings for the status and competition texts.
FactsPack FactsPack::forAI() const {
    FactsPack copy = *this;
    for (FactWord& word : copy.words)
        word.reading.reset();
    return copy;
}

// Two packs that differ only in day, liveDay or the words' day get the same digest. The pack's day
// becomes an empty text whose key is still written, whereas the reset optionals lose their keys.
// The words' bestDay stays in, so a new best day does change the digest.
std::string FactsPack::hash() const {
    FactsPack copy = forAI();
    copy.day.clear();
    copy.liveDay.reset();
    for (FactWord& word : copy.words)
        word.day.reset();
    return sha(copy);
}

// Goes further than hash. App, store, country, locale, the other live texts, other languages,
// markets and brief still count, as do each word's rank, popularity, competition and top apps.
std::string FactsPack::measuresHash() const {
    FactsPack copy = forAI();
    copy.day.clear();
    copy.liveDay.reset();
    copy.live.values.erase(ListingSlot::keywords);
    // The flag is always written, so it is set to one fixed value instead of being removed; packs
    // with a known and an unknown keyword field then compare equal.
    copy.keywordsKnown = false;
    copy.suggestions.clear();
    copy.keep.reset();
    copy.frozen.reset();
    copy.draftKeywords.reset();
    copy.descriptionLength.reset();
    copy.explanations.reset();
    // The fields reset here are optional, so their keys vanish from the hashed text. A word read
    // with suggested true and one without the key hash alike.
    for (FactWord& word : copy.words) {
        word.day.reset();
        word.suggested.reset();
        word.estimate.reset();
        word.inDescription.reset();
    }
    return sha(copy);
}

void to_json(JSON& json, const FactsPack& pack) {
    json = JSON::object();
    json["app"] = pack.app;
    json["store"] = pack.store;
    json["country"] = pack.country;
    json["locale"] = pack.locale;
    json["day"] = pack.day;
    json["live"] = pack.live;
    putOptional(json, "liveDay", pack.liveDay);
    json["keywordsKnown"] = pack.keywordsKnown;
    json["words"] = pack.words;
    json["otherLanguages"] = pack.otherLanguages;
    // Starts from an object so that a pack without suggestions writes {}; the reader requires this
    // key and refuses anything but an object.
    JSON suggestions = JSON::object();
    for (const auto& [prefix, list] : pack.suggestions)
        suggestions[prefix] = list;
    json["suggestions"] = std::move(suggestions);
    putOptional(json, "keep", pack.keep);
    putOptional(json, "frozen", pack.frozen);
    putOptional(json, "draftKeywords", pack.draftKeywords);
    putOptional(json, "markets", pack.markets);
    putOptional(json, "descriptionLength", pack.descriptionLength);
    putOptional(json, "explanations", pack.explanations);
    putOptional(json, "brief", pack.brief);
}

// Builds a whole pack locally and assigns it at the end, so an error in any word or list leaves
// the caller's pack untouched.
void from_json(const JSON& json, FactsPack& pack) {
    FactsPack read;
    read.app = decodeString(requiredMember(json, "app"));
    requiredMember(json, "store").get_to(read.store);
    read.country = decodeString(requiredMember(json, "country"));
    read.locale = decodeString(requiredMember(json, "locale"));
    read.day = decodeString(requiredMember(json, "day"));
    requiredMember(json, "live").get_to(read.live);
    if (const JSON* liveDay = optionalMember(json, "liveDay"))
        read.liveDay = decodeString(*liveDay);
    read.keywordsKnown = decodeBool(requiredMember(json, "keywordsKnown"));
    // Checked before looping, since iterating a non-array JSON value would not fail by itself.
    const JSON& words = requiredMember(json, "words");
    if (!words.is_array())
        throw DecodingError(DecodingError::Kind::typeMismatch, "words: expected an array");
    for (const JSON& word : words)
        read.words.push_back(word.get<FactWord>());
    read.otherLanguages = stringList(requiredMember(json, "otherLanguages"), "otherLanguages");
    const JSON& suggestions = requiredMember(json, "suggestions");
    if (!suggestions.is_object())
        throw DecodingError(DecodingError::Kind::typeMismatch, "suggestions: expected an object");
    // Each key is the prefix and each value its list. An error in a list names "suggestions", not
    // the prefix.
    for (const auto& [prefix, list] : suggestions.items())
        read.suggestions[prefix] = stringList(list, "suggestions");
    // An absent key leaves nullopt, while [] gives an empty list that is present. The two are
    // written differently and so give different values of hash.
    if (const JSON* keep = optionalMember(json, "keep"))
        read.keep = stringList(*keep, "keep");
    if (const JSON* frozen = optionalMember(json, "frozen")) {
        if (!frozen->is_array())
            throw DecodingError(DecodingError::Kind::typeMismatch, "frozen: expected an array");
        // Collected separately and moved in whole; an empty array still ends as a present, empty
        // list.
        std::vector<ListingSlot> slots;
        for (const JSON& slot : *frozen)
            slots.push_back(slot.get<ListingSlot>());
        read.frozen = std::move(slots);
    }
    if (const JSON* draft = optionalMember(json, "draftKeywords"))
        read.draftKeywords = decodeString(*draft);
    if (const JSON* markets = optionalMember(json, "markets"))
        read.markets = stringList(*markets, "markets");
    if (const JSON* length = optionalMember(json, "descriptionLength"))
        read.descriptionLength = decodeInt64(*length);
    if (const JSON* explanations = optionalMember(json, "explanations"))
        read.explanations = decodeString(*explanations);
    if (const JSON* brief = optionalMember(json, "brief"))
        read.brief = decodeString(*brief);
    pack = std::move(read);
}

}  // namespace quorvel
