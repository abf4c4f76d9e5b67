/*
 * Checks a proposed listing text and returns findings in a fixed order, changing none of its
 * inputs. `check` first tests each slot of the store for emptiness, length and brand, then takes
 * one of two paths: a Google Play text goes to `playFindings` and is done, while any other goes to
 * `keywordFindings` and then the test for words that must stay. `fill` stands apart: `check` does
 * not call it, so a caller that wants its advice must ask for it.
 */
#include "QuorvelCore/Listings/ListingRules.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Listings/Fiche.h"

namespace quorvel::ListingRules {

namespace {

// Canonical composition, then full lower-casing: the form every comparison of the rules uses.
std::string fold(std::string_view text) {
    return lowercased(composed(text));
}

bool isBlank(std::string_view text) {
    return trimmingWhitespace(text).empty();
}

// Parts between single spaces (the space character only), empty parts left out.
std::vector<std::string> spaceParts(std::string_view text) {
    return nonEmptyPieces(text, ' ');
}

// The keyword words of a field: every item split at spaces, each part folded, in field order.
std::vector<std::string> keywordWords(const std::vector<std::string>& items) {
    std::vector<std::string> words;
    for (const std::string& item : items) {
        for (const std::string& part : spaceParts(item)) {
            std::string word = fold(part);
            if (!word.empty())
                words.push_back(std::move(word));
        }
    }
    return words;
}

// True for a word such as "games" when "game" is in the set too. The size test must come before
// `back()`, which needs a non-empty string. The final "s" is one byte in UTF-8, so cutting one
// byte leaves valid text. Words under four characters are never plurals here, so "gas" beside "ga"
// is left alone.
bool isPlural(const std::string& word, const std::set<std::string>& words) {
    return word.size() > 1 && word.back() == 's' && Graphemes::count(word) >= 4 && isLatin(word) &&
           words.contains(word.substr(0, word.size() - 1));
}

// Runs of letters of the title, as written; any character that is not a letter ends a run.
std::vector<std::string> letterRuns(std::string_view title) {
    std::vector<std::string> runs;
    const icu::UnicodeString u = unicode(title);
    icu::UnicodeString run;
    Graphemes::forEach(u, [&](int32_t start, int32_t end) {
        // The first scalar decides for the whole grapheme, so a letter keeps its combining marks.
        // "PRO2GO" gives the runs "PRO" and "GO".
        if (u_isalpha(u.char32At(start))) {
            run.append(u, start, end - start);
        } else if (!run.isEmpty()) {
            runs.push_back(utf8(run));
            run.remove();
        }
    });
    // A title that ends in a letter has nothing after it to close its last run.
    if (!run.isEmpty())
        runs.push_back(utf8(run));
    return runs;
}

bool hasEmoji(std::string_view title) {
    for (UChar32 c : codePoints(title)) {
        // U+FE0F asks for the emoji form of the character before it, which catches a symbol that
        // is plain text by default, such as U+2764. Digits lack the presentation property, so "2"
        // alone does not count.
        if (c == 0xFE0F || u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION))
            return true;
    }
    return false;
}

std::optional<std::string> claimIn(std::string_view text) {
    const std::string lower = lowercased(text);
    // Marks come before words and the first match ends the search, so a slot gets at most one
    // claim finding even when its text holds several.
    for (const std::string& mark : claimMarks()) {
        if (lower.find(mark) != std::string::npos)
            return mark;
    }
    // Whole words are compared, so "top" is not found in "stop". `claimWords` holds lower case and
    // the text is passed as written, so a match relies on `Fiche::words` giving lower case.
    for (const std::string& word : Fiche::words(text)) {
        if (claimWords().contains(word))
            return word;
    }
    return std::nullopt;
}

}  // namespace

const std::vector<std::string>& claimMarks() {
    // Entries must be lower case, because `claimIn` looks for them in lower-cased text.
    static const std::vector<std::string> marks = {"#1",   "n°1",        "nº1",     "no.1",
                                                   "no 1", "number one", "numéro 1"};
    return marks;
}

const std::set<std::string>& claimWords() {
    static const std::set<std::string> words = {
        "best",      "top",        "free",    "sale",     "discount", "cheapest", "meilleur", "meilleure",
        "meilleurs", "meilleures", "gratuit", "gratuite", "gratuits", "promo",    "mejor",    "gratis",
        "oferta",    "melhor",     "grátis",  "migliore", "gratuito", "gratuita", "beste",    "kostenlos",
    };
    return words;
}

std::vector<std::string> keywordItems(std::string_view field) {
    std::vector<std::string> items;
    size_t start = 0;
    while (true) {
        const size_t comma = field.find(',', start);
        if (comma == std::string_view::npos) {
            // After a trailing comma `start` equals the field's size, which `substr` accepts: "a,"
            // gives "a" and an empty item.
            items.emplace_back(field.substr(start));
            return items;
        }
        items.emplace_back(field.substr(start, comma - start));
        start = comma + 1;
    }
}

bool isLatin(std::string_view text) {
    const icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Stepping by code point reads a surrogate pair once, as one value. A combining accent such as
    // U+0301 is above the limit, so a decomposed "é" fails where the composed one passes.
    for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1))
        if (u.char32At(i) > 0x024F)
            return false;
    return true;
}

std::vector<RuleFinding> check(const ListingText& text, const std::optional<std::string>& brand,
                               const std::vector<std::string>& competitors,
                               const std::vector<std::string>& tracked, const std::vector<std::string>& keep,
                               const std::optional<std::string>& live) {
    std::vector<RuleFinding> findings;
    const bool brandRule = brand && !brand->empty();
    for (ListingSlot slot : slotsFor(text.store)) {
        const std::string value = text.text(slot);
        if (isBlank(value)) {
            // A blank subtitle is allowed and gives no finding. In any blank slot the length and
            // brand tests are skipped.
            if (slot != ListingSlot::subtitle)
                findings.push_back(RuleFinding::make(slot, FindingKind::empty()));
            continue;
        }
        const int64_t count = Graphemes::count(value);
        if (count > limit(slot))
            findings.push_back(RuleFinding::make(slot, FindingKind::tooLong(count, limit(slot))));
        // `brandRule` is tested before `*brand` is read, as the brand may be absent. The brand may
        // stand anywhere in the line, even inside a longer word.
        if (isFirstLine(slot) && brandRule && fold(value).find(fold(*brand)) == std::string::npos)
            findings.push_back(RuleFinding::make(slot, FindingKind::brandMissing(*brand)));
    }
    // Competitors, tracked words, kept words and the live field play no part for Google Play.
    if (text.store == Store::googlePlay) {
        std::vector<RuleFinding> play = playFindings(text, brand);
        findings.insert(findings.end(), play.begin(), play.end());
        return findings;
    }

    // A competitor name the app tracks, keeps or already has in its live field is its own word.
    std::vector<std::string> known = tracked;
    known.insert(known.end(), keep.begin(), keep.end());
    for (const std::string& item : keywordItems(live.value_or(""))) {
        known.push_back(item);
        for (const std::string& part : spaceParts(item))
            known.push_back(part);
    }
    std::vector<RuleFinding> keywords = keywordFindings(text, competitors, known);
    findings.insert(findings.end(), keywords.begin(), keywords.end());

    // A kept word must be a whole item: "photo editor" does not satisfy "editor". Items are
    // trimmed but kept words are only folded, so they must come without outer spaces. A blank
    // field still gets one finding per kept word.
    std::set<std::string> items;
    for (const std::string& item : keywordItems(text.text(ListingSlot::keywords)))
        items.insert(fold(trimmedHorizontally(item)));
    for (const std::string& word : keep) {
        if (!items.contains(fold(word)))
            findings.push_back(RuleFinding::make(ListingSlot::keywords, FindingKind::mustKeep(word)));
    }
    return findings;
}

std::vector<RuleFinding> keywordFindings(const ListingText& text, const std::vector<std::string>& competitors,
                                         const std::vector<std::string>& tracked) {
    std::vector<RuleFinding> findings;
    const std::string field = text.text(ListingSlot::keywords);
    // `check` has already reported the blank field as empty.
    if (isBlank(field))
        return findings;
    auto add = [&](FindingKind kind) {
        findings.push_back(RuleFinding::make(ListingSlot::keywords, std::move(kind)));
    };

    const std::vector<std::string> items = keywordItems(field);
    // A single item has no comma beside it, so its outer spaces are not reported here. The finding
    // is about the field as a whole, hence one at most.
    if (items.size() >= 2) {
        for (const std::string& item : items) {
            if (trimmedHorizontally(item) != item) {
                add(FindingKind::spaceAroundComma());
                break;
            }
        }
    }
    for (const std::string& item : items) {
        if (trimmedHorizontally(item).empty()) {
            add(FindingKind::emptyKeyword());
            break;
        }
    }

    const std::vector<std::string> words = keywordWords(items);
    const std::set<std::string> wordSet(words.begin(), words.end());
    // `seen` spots a repeat and `reported` limits each word to one finding across this loop and
    // the plural loop. For "game,games,games" the word "games" is reported as a duplicate and then
    // not as a plural.
    std::set<std::string> seen;
    std::set<std::string> reported;
    for (const std::string& word : words) {
        if (!seen.insert(word).second && reported.insert(word).second)
            add(FindingKind::duplicateWord(word));
    }
    for (const std::string& word : words) {
        if (isPlural(word, wordSet) && reported.insert(word).second)
            add(FindingKind::plural(word, word.substr(0, word.size() - 1)));
    }
    if (wordSet.contains("app") || wordSet.contains("apps"))
        add(FindingKind::wordApp());

    // Both the whole phrase and its parts are exempt: tracking "photo maps" clears a competitor
    // called "maps", but not one called "photo maps pro".
    std::set<std::string> trackedSet;
    for (const std::string& each : tracked) {
        trackedSet.insert(fold(each));
        for (const std::string& part : spaceParts(each))
            trackedSet.insert(fold(part));
    }
    std::set<std::string> rivals;
    for (const std::string& name : competitors) {
        std::string folded = fold(name);
        if (!trackedSet.contains(folded))
            rivals.insert(std::move(folded));
    }
    std::set<std::string> named;
    for (const std::string& item : items) {
        // The whole item must equal a rival's name; a name inside a longer item does not count.
        // `named` keeps a repeated item from being reported twice.
        std::string folded = fold(trimmedHorizontally(item));
        if (!rivals.contains(folded) || !named.insert(folded).second)
            continue;
        if (folded.find(' ') != std::string::npos)
            add(FindingKind::competitorName(std::move(folded)));
        else
            add(FindingKind::competitorWord(std::move(folded)));
    }

    // The name is searched before the subtitle, so a word found in both is reported for the name
    // only. This set is separate from `reported`, so a duplicate word can also get this finding.
    std::set<std::string> alsoReported;
    for (ListingSlot slot : {ListingSlot::name, ListingSlot::subtitle}) {
        const std::vector<std::string> lineWords = Fiche::words(text.text(slot));
        const std::set<std::string> line(lineWords.begin(), lineWords.end());
        if (line.empty())
            continue;
        for (const std::string& word : words) {
            if (line.contains(word) && alsoReported.insert(word).second)
                add(FindingKind::alsoIn(word, slot));
        }
    }
    return findings;
}

std::vector<RuleFinding> playFindings(const ListingText& text, const std::optional<std::string>& brand) {
    std::vector<RuleFinding> findings;
    const std::string title = text.text(ListingSlot::title);
    if (hasEmoji(title))
        findings.push_back(RuleFinding::make(ListingSlot::title, FindingKind::emoji()));
    for (ListingSlot slot : {ListingSlot::title, ListingSlot::shortDescription}) {
        if (std::optional<std::string> claim = claimIn(text.text(slot)))
            findings.push_back(RuleFinding::make(slot, FindingKind::claim(std::move(*claim))));
    }
    const std::optional<std::string> foldedBrand = brand ? std::optional(fold(*brand)) : std::nullopt;
    for (std::string& run : letterRuns(title)) {
        // Skips single letters, runs with any lower-case letter, and scripts without case, where
        // both conversions leave the run unchanged. In "VPN Lab" only "VPN" passes on.
        if (Graphemes::count(run) < 2 || uppercased(run) != run || lowercased(run) == run)
            continue;
        // The run must equal the entire brand. A run holds no spaces, so a brand of two words
        // exempts neither of them.
        if (foldedBrand && fold(run) == *foldedBrand)
            continue;
        findings.push_back(RuleFinding::make(ListingSlot::title, FindingKind::allCaps(std::move(run))));
    }
    return findings;
}

std::vector<RuleFinding> fill(const ListingText& text) {
    if (text.store == Store::googlePlay)
        return {};
    // An empty field counts 0 and is reported here as well as by `check`. 89 characters give a
    // finding, 90 give none.
    const int64_t count = Graphemes::count(text.text(ListingSlot::keywords));
    if (count >= wellFilled)
        return {};
    return {RuleFinding::make(ListingSlot::keywords,
                              FindingKind::underFilled(count, limit(ListingSlot::keywords)))};
}

}  // namespace quorvel::ListingRules
