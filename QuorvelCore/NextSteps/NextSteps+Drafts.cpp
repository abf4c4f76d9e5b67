// Where a keyword goes in a live listing, and the listing edit that puts it there.
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "QuorvelCore/AI/NextSteps+Words.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Listings/ListingRules.h"
#include "QuorvelCore/Listings/SpacelessScript.h"
#include "QuorvelCore/NextSteps/NextSteps.h"

namespace quorvel::NextSteps {

namespace {

// The field's items, trimmed, empty ones dropped, joined by single spaces.
std::string joinedItems(std::string_view field) {
    std::string joined;
    for (const std::string& item : ListingRules::keywordItems(field)) {
        const std::string trimmedItem = trimmingWhitespace(item);
        if (trimmedItem.empty())
            continue;
        joined += (joined.empty() ? "" : " ") + trimmedItem;
    }
    return joined;
}

std::string joinedBy(const std::vector<std::string>& words, std::string_view separator) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i)
        text += (i ? std::string(separator) : "") + words[i];
    return text;
}

// Comparing bytes also works for the multi-byte marks passed in below. The size test comes first
// because the subtraction would wrap around on a shorter text.
bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

// Works on the first code point, not the first byte, so accented and non-Latin letters are
// handled. The root locale keeps the result independent of the user's language: "i" always becomes
// "I".
std::string upperFirst(std::string_view text) {
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    if (u.isEmpty())
        return {};
    const int32_t firstEnd = u.moveIndex32(0, 1);
    icu::UnicodeString first = u.tempSubString(0, firstEnd);
    first.toUpper(icu::Locale::getRoot());
    // The replacement may be longer than what it replaces, as when "ß" becomes "SS", so the text
    // is spliced and not overwritten in place.
    u.replace(0, firstEnd, first);
    std::string out;
    u.toUTF8String(out);
    return out;
}

// The words may sit in any order and in different items: a field "planner,budget" carries "budget
// planner". A phrase without words is not carried, although the loop alone would accept it.
bool keywordFieldCarries(const LiveListing& listing, std::string_view phrase) {
    if (!listing.keywords)
        return false;
    const std::string joined = joinedItems(*listing.keywords);
    const std::vector<std::string> words = Fiche::words(phrase);
    if (words.empty())
        return false;
    const std::string lowered = lowercased(joined);
    const std::set<std::string> fieldWords = wordSet(joined);
    for (const std::string& word : words) {
        // Words of a script written without spaces cannot be matched one by one, so they are
        // searched for inside the whole text; others must match an entire word, so "plan" is not
        // found in "planner".
        const bool found =
            inSpacelessScript(word) ? lowered.find(word) != std::string::npos : fieldWords.contains(word);
        if (!found)
            return false;
    }
    return true;
}

// Reduces the words to those worth adding to the keyword field, in their given order, or gives
// nothing when none is left. An unknown keyword field rules nothing out.
std::optional<NextStep::Placement> keywordItems(const std::vector<std::string>& words,
                                                const LiveListing& listing,
                                                const std::set<std::string>& brands) {
    std::set<std::string> present = wordSet(listing.first);
    for (std::string word : Fiche::words(listing.second))
        present.insert(std::move(word));
    const std::optional<std::string> joined =
        listing.keywords ? std::optional(joinedItems(*listing.keywords)) : std::nullopt;
    if (joined)
        for (std::string word : Fiche::words(*joined))
            present.insert(std::move(word));
    std::vector<std::string> kept;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Searches only the words before this one, so a repeated word is kept at its first place:
        // in "day by day" the second "day" is skipped.
        if (std::find(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(i), word) !=
            words.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        if (!NextSteps::isSearchWord(word) || brands.contains(word) || isPluralPair(word, present))
            continue;
        if (joined && Fiche::contains(*joined, word))
            continue;
        kept.push_back(word);
    }
    if (kept.empty())
        return std::nullopt;
    return NextStep::Placement::put(std::move(kept), ListingSlot::keywords);
}

// Decides in a fixed order: a phrase already shown needs nothing, one partly shown needs its
// missing words, one held only in an Apple keyword field moves to the subtitle, and the rest is
// added to the requested slot.
std::optional<NextStep::Placement> placement(std::string_view phrase, const LiveListing& listing,
                                             ListingSlot slot, const std::set<std::string>& brands) {
    const std::vector<std::string> words = Fiche::words(phrase);
    // In the keyword field a brand only loses its own word, which keywordItems drops, so the other
    // words can still be advised.
    if (slot != ListingSlot::keywords)
        for (const std::string& word : words)
            if (brands.contains(word))
                return std::nullopt;  // a brand is never written into a visible line
    const FichePlace place = Fiche::place(phrase, listing.lines());
    switch (place.kind) {
        case FichePlace::Kind::name:
        case FichePlace::Kind::second:
        case FichePlace::Kind::both:
            return std::nullopt;
        case FichePlace::Kind::partly:
            // Only the missing words are added: with "Budget" on show, "budget planner" asks for
            // "planner" alone.
            if (slot == ListingSlot::keywords)
                return keywordItems(place.missing, listing, brands);
            return NextStep::Placement::put(place.missing, slot);
        case FichePlace::Kind::absent:
            break;
    }
    // Has to come before the keyword-field case, which drops words the field already holds and so
    // would find nothing to advise. The move applies whichever slot was requested.
    if (isApple(listing.store) && keywordFieldCarries(listing, phrase))
        return NextStep::Placement::move(ListingSlot::subtitle);
    if (slot == ListingSlot::keywords)
        return keywordItems(words, listing, brands);
    // The phrase goes in as one item, which keeps its wording and word order in a visible line.
    return NextStep::Placement::put({std::string(phrase)}, slot);
}

// Adds the word in the line's own style: "planner" added to "Bills, budget." gives "Bills, budget,
// planner." An empty line becomes the word itself with a capital.
std::string appending(std::string_view word, std::string_view line) {
    std::string text = trimmingWhitespace(line);
    if (text.empty())
        return upperFirst(word);
    std::string closing;
    // The closing mark is taken off and put back after the new word, so it does not end up in the
    // middle of the line.
    for (std::string_view end : {".", "!", "。", "！"})
        if (endsWith(text, end)) {
            closing = end;
            text = trimmingWhitespace(std::string_view(text).substr(0, text.size() - end.size()));
            break;
        }
    std::string separator = ", ";
    // The spaced dot is tried before the bare one, which would match the same line and lose the
    // spaces: "Bills · Budget" continues with " · ".
    for (std::string_view style : {"・", " · ", "·", "、"})
        if (text.find(style) != std::string::npos) {
            separator = style;
            break;
        }
    return text + separator + std::string(word) + closing;
}

// A comma is added only where the field does not already end in one: "a,b" and "a,b," both become
// "a,b,c" when "c" is added.
std::string appendingKeyword(std::string_view text, std::string_view field) {
    const std::string trimmedField = trimmingWhitespace(field);
    if (trimmedField.empty())
        return std::string(text);
    return trimmedField + (endsWith(trimmedField, ",") ? "" : ",") + std::string(text);
}

// The positions are indexes into keywordItems of this same field, so they must come from the same
// text. The field is also tidied on the way: removing position 1 from "a, b, c" gives "a,c".
std::string removingKeywords(const std::set<size_t>& positions, std::string_view field) {
    std::vector<std::string> kept;
    const std::vector<std::string> items = ListingRules::keywordItems(field);
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string item = trimmingWhitespace(items[i]);
        if (!positions.contains(i) && !item.empty())
            kept.push_back(item);
    }
    return joinedBy(kept, ",");
}

// A move produces an edit of the visible line and, where items become redundant, one of the
// keyword field; a put produces a single edit. Each field keeps the live text beside the proposed
// one.
ListingDraft draft(const NextStep::Placement& placement, std::string_view phrase, const LiveListing& listing,
                   int64_t appID) {
    std::vector<ListingDraft::Field> fields;
    if (const auto* move = std::get_if<NextStep::Placement::Move>(&placement.value)) {
        const std::string live = listing.text(move->into).value_or("");
        fields.push_back({move->into, live, appending(phrase, live), {std::string(phrase)}, {}});
        if (listing.keywords) {
            const std::set<std::string> phraseWords = wordSet(phrase);
            const std::vector<std::string> items = ListingRules::keywordItems(*listing.keywords);
            std::set<size_t> redundant;
            std::vector<std::string> removed;
            for (size_t i = 0; i < items.size(); ++i) {
                const std::vector<std::string> itemWords = Fiche::words(items[i]);
                // An item is redundant when all its words are in the phrase: for "budget planner"
                // the items "budget" and "planner" go, while "budget app" stays. The test for
                // emptiness is needed because all_of is true of an empty list.
                const bool covered = !itemWords.empty() && std::all_of(itemWords.begin(), itemWords.end(),
                                                                       [&](const std::string& w) {
                                                                           return phraseWords.contains(w);
                                                                       });
                // Items the listing marks as kept stay in the field even when the phrase covers
                // them.
                if (covered && !listing.isKept(items[i])) {
                    redundant.insert(i);
                    removed.push_back(trimmingWhitespace(items[i]));
                }
            }
            if (!redundant.empty())
                fields.push_back({ListingSlot::keywords,
                                  listing.keywords,
                                  removingKeywords(redundant, *listing.keywords),
                                  {},
                                  std::move(removed)});
        }
    } else {
        const auto& put = std::get<NextStep::Placement::Put>(placement.value);
        // Keyword items are separated by commas without spaces, words in a visible line by spaces.
        const std::string joined = joinedBy(put.words, put.into == ListingSlot::keywords ? "," : " ");
        if (put.into == ListingSlot::keywords) {
            // With the current keyword field unknown, the full new text stays unset and the draft
            // carries only the words to add.
            std::optional<std::string> text;
            if (listing.keywords)
                text = appendingKeyword(joined, *listing.keywords);
            fields.push_back({ListingSlot::keywords, listing.keywords, text, {joined}, {}});
        } else {
            const std::string live = listing.text(put.into).value_or("");
            fields.push_back({put.into, live, appending(joined, live), {joined}, {}});
        }
    }
    // Both branches add at least one field, so this is never true of an empty list. A move always
    // includes a visible line and therefore makes it false.
    const bool keywordsOnly = std::all_of(fields.begin(), fields.end(), [](const ListingDraft::Field& f) {
        return f.slot == ListingSlot::keywords;
    });
    ListingDraft made;
    made.appID = appID;
    made.store = listing.store;
    made.language = listing.language;
    made.fields = std::move(fields);
    // The keyword field has a reading day of its own, used when the draft touches nothing else; a
    // draft with a visible line is dated by the listing.
    made.readOn = keywordsOnly ? listing.keywordsReadOn : std::optional<Day>(listing.day);
    made.shownName = listing.first;
    made.shownSecond = listing.second;
    return made;
}

}  // namespace quorvel::NextSteps
