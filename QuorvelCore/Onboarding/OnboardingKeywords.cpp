/*
 * Turns an app's name and subtitle into keyword candidates, widens them with the store's
 * suggestions and picks the ones to propose. listing cuts the phrases, prefixes derives the
 * queries, and candidates merges in the answers, which must be filed under those same queries.
 * toCheck and chooseForMe then select from that list, while detail and detailHelp word the result
 * of a check. Candidates are compared through key, and the order of the list decides who wins when
 * a cap or a duplicate cuts it.
 */
#include "QuorvelCore/Onboarding/OnboardingKeywords.h"

#include <fmt/format.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>

#include "QuorvelCore/AI/NextSteps+Words.h"
#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/ICUError.h"
#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Base/Regex.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Listings/Fiche.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Search/Demand.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::OnboardingKeywords {

namespace {

// The Alphabetic property adds characters outside the letter categories, such as many dependent
// vowel signs, which u_isalpha alone leaves out.
bool isLetter(UChar32 c) {
    return u_isalpha(c) || u_hasBinaryProperty(c, UCHAR_ALPHABETIC);
}

// Asks for a numeric value, not a decimal digit, so a character such as "½" counts as well.
bool isNumber(UChar32 c) {
    return u_getNumericValue(c) != U_NO_NUMERIC_VALUE;
}

// Steps by whole code points, so a letter stored as a surrogate pair is read once and correctly.
// Empty text has no letter.
bool hasLetter(std::string_view text) {
    const icu::UnicodeString u = unicode(text);
    for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1))
        if (isLetter(u.char32At(i)))
            return true;
    return false;
}

// The pieces of the text between the characters for which `keeps` is false, each character (as the
// user sees it) judged by its first code point; empty pieces dropped.
template <typename Keeps>
std::vector<std::string> piecesKeeping(const icu::UnicodeString& text, Keeps&& keeps) {
    std::vector<std::string> pieces;
    // Stays -1 while no piece is open. For the words of "a  b", pieces open at 0 and 3; the first
    // closes at 1, and the second blank finds nothing open, so no empty piece arises.
    int32_t pieceStart = -1;
    Graphemes::forEach(text, [&](int32_t start, int32_t) {
        if (keeps(text.char32At(start))) {
            if (pieceStart < 0)
                pieceStart = start;
        } else if (pieceStart >= 0) {
            pieces.push_back(utf8(text.tempSubStringBetween(pieceStart, start)));
            pieceStart = -1;
        }
    });
    // A piece still open when the text ends has met no separator, so it is closed here.
    if (pieceStart >= 0)
        pieces.push_back(utf8(text.tempSubStringBetween(pieceStart, text.length())));
    return pieces;
}

std::vector<std::string> whitespaceWords(std::string_view text) {
    return piecesKeeping(unicode(text), [](UChar32 c) { return !u_isUWhiteSpace(c); });
}

// Split at single spaces, as keys are compared word by word.
std::vector<std::string> spaceWords(std::string_view text) {
    return nonEmptyPieces(text, ' ');
}

// Store titles are "Brand: what it does" or "Brand - what it does": such a text is a title, not a
// keyword people type.
bool carriesTitleSeparator(std::string_view text) {
    // The dashes and the bar need spaces around them, so "e-mail" is no title; a colon counts
    // anywhere, as in "12:30".
    static constexpr std::array<std::string_view, 5> separators = {":", " – ", " - ", " — ", " | "};
    return std::any_of(separators.begin(), separators.end(), [&](std::string_view separator) {
        return text.find(separator) != std::string_view::npos;
    });
}

// The name before its tagline: cut before the earliest ":", " - " or " – ", trimmed.
std::string shortName(std::string_view name) {
    // npos is the largest size_t, so min ignores absent separators, and with none found the whole
    // name is kept. "Notely: Notes - Fast" gives "Notely".
    size_t cut = std::string_view::npos;
    for (std::string_view separator :
         {std::string_view(":"), std::string_view(" - "), std::string_view(" – ")})
        cut = std::min(cut, name.find(separator));
    return trimmingWhitespace(name.substr(0, cut));
}

// Hangul Jamo, kana, CJK ideographs, Hangul syllables, CJK compatibility, half-width katakana: scripts
// whose one word can be a whole keyword.
bool hasSpacelessScript(std::string_view text) {
    // Both bounds belong to a range, and one character inside any of them decides for the whole
    // text, even when the rest is Latin.
    static constexpr std::array<std::pair<UChar32, UChar32>, 7> ranges = {{{0x1100, 0x11FF},
                                                                           {0x3040, 0x30FF},
                                                                           {0x3400, 0x4DBF},
                                                                           {0x4E00, 0x9FFF},
                                                                           {0xAC00, 0xD7AF},
                                                                           {0xF900, 0xFAFF},
                                                                           {0xFF66, 0xFF9F}}};
    const icu::UnicodeString u = unicode(text);
    for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1)) {
        const UChar32 c = u.char32At(i);
        for (const auto& [low, high] : ranges)
            if (c >= low && c <= high)
                return true;
    }
    return false;
}

// Keeps the order of the candidates, which preselected and chooseForMe pass on in their results.
std::vector<KeywordCandidate> listingOnly(const std::vector<KeywordCandidate>& candidates) {
    std::vector<KeywordCandidate> out;
    for (const KeywordCandidate& candidate : candidates)
        if (candidate.source.isListing())
            out.push_back(candidate);
    return out;
}

// A cap of 200 gives "200+" in the short form. Any status other than these two gives no place, and
// chip then leaves that part out.
std::optional<std::string> placeOf(const ObservationStatus& status, bool sentence) {
    if (const auto* measured = status.get<ObservationStatus::Measured>()) {
        const std::string ordinal = Strings::ordinal(measured->rank);
        return sentence ? Strings::Onboarding::placeToday(ordinal) : ordinal;
    }
    if (const auto* beyond = status.get<ObservationStatus::NotRanked>())
        return sentence ? Strings::Onboarding::beyondToday(beyond->cap) : std::to_string(beyond->cap) + "+";
    return std::nullopt;
}

// Gives nothing without an entry, without a check in it, or when the check yields neither place
// nor difficulty. With a place "3rd" and a difficulty of 40, the short form is "3rd · 40/100".
std::optional<std::string> chip(const std::optional<Ideas::Checked>& checked, bool sentence) {
    if (!checked || !checked->checked)
        return std::nullopt;
    std::vector<std::string> parts;
    if (std::optional<std::string> place = placeOf(checked->checked->status, sentence))
        parts.push_back(std::move(*place));
    if (const std::optional<Competition>& competition = checked->checked->competition) {
        const int64_t difficulty = Competition::difficulty(competition->medianReviews);
        parts.push_back(sentence ? Strings::Onboarding::difficultyOf(difficulty)
                                 : std::to_string(difficulty) + "/100");
    }
    if (parts.empty())
        return std::nullopt;
    std::string out = parts[0];
    // Starts at the second part, so a single part carries no separator.
    for (size_t i = 1; i < parts.size(); ++i)
        out += (sentence ? " " : " · ") + parts[i];
    return out;
}

}  // namespace

// Lets the fallback in listing pass over a leading article when it looks for one word to propose.
// Built at the first call, and the reference stays valid afterwards.
const std::set<std::string>& articles() {
    static const std::set<std::string> words = {"the", "a",   "an",  "le",  "la",  "les", "l'", "un", "une",
                                                "el",  "los", "las", "der", "die", "das", "il", "lo"};
    return words;
}

const std::set<std::string>& genericElsewhere() {
    static const std::set<std::string> words = {"application", "applications", "appli",     "gratuit",
                                                "gratuite",    "gratis",       "kostenlos", "pour",
                                                "für",         "para",         "per"};
    return words;
}

// Includes genericElsewhere, so callers need to test only this set. Entries are lower-case and
// matched exactly.
const std::set<std::string>& genericWords() {
    static const std::set<std::string> words = [] {
        std::set<std::string> all = {"app",    "apps",    "free", "pro", "plus",   "lite", "premium",
                                     "best",   "top",     "new",  "ios", "iphone", "ipad", "android",
                                     "online", "offline", "for",  "the", "a"};
        all.insert(genericElsewhere().begin(), genericElsewhere().end());
        return all;
    }();
    return words;
}

// Two texts are one keyword when their keys are equal, as with "Photo Editor" and "photo editor".
// preselected and chooseForMe return keys, not texts, so their results must be matched against
// candidates through this function.
std::string key(std::string_view text) {
    return lowercased(composed(text));
}

// Composes before splitting, so that words from different texts compare in one form.
std::vector<std::string> words(std::string_view text) {
    return Fiche::words(composed(text));
}

// "Notely: Fast Notes & Lists" gives "notely", "fast notes" and "lists". Repeats are kept here;
// listing removes them.
std::vector<std::string> phrases(std::string_view text) {
    // A hyphen, "and" or "et" splits only between white space, so "to-do" and "sandy" stay whole;
    // the characters in brackets split anywhere. Compiled once, at the first call.
    static const std::unique_ptr<icu::RegexPattern> separator =
        Regex::compiled(R"([:|·•,;&+\/()!?–—]|\s-\s|\s(?i:and|et)\s)");
    // The matcher refers to this string without copying it, so it must outlive the matcher.
    const icu::UnicodeString u = unicode(text);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> matcher(separator->matcher(u, status));
    ICUError::check(status, ICUError::Kind::failed, "listing phrases");

    std::vector<std::string> pieces;
    int32_t from = 0;
    // Each piece runs from the end of one separator to the start of the next. find also returns
    // false on failure, so the status check after the loop tells an error from the end of the
    // text.
    while (matcher->find(status)) {
        pieces.push_back(utf8(u.tempSubStringBetween(from, matcher->start(status))));
        from = matcher->end(status);
    }
    ICUError::check(status, ICUError::Kind::failed, "listing phrases");
    // The text after the last separator, or the whole text when there is none.
    pieces.push_back(utf8(u.tempSubStringBetween(from, u.length())));

    std::vector<std::string> out;
    for (const std::string& piece : pieces) {
        const std::vector<std::string> pieceWords = whitespaceWords(piece);
        // A piece of more than four words is dropped whole, not shortened, and so is one without a
        // letter, such as "2048".
        if (pieceWords.empty() || pieceWords.size() > 4 || !hasLetter(piece))
            continue;
        out.push_back(lowercased(fmt::format("{}", fmt::join(pieceWords, " "))));
    }
    return out;
}

// The name is taken before the subtitle, so a phrase found in both keeps the name as its source.
std::vector<KeywordCandidate> listing(std::string_view name, const std::optional<std::string>& subtitle) {
    std::vector<KeywordCandidate> out;
    std::set<std::string> taken;
    const auto take = [&](std::string_view text, const KeywordCandidate::Source& source) {
        for (std::string& phrase : phrases(text))
            if (taken.insert(key(phrase)).second)
                out.push_back(KeywordCandidate{std::move(phrase), source});
    };
    take(name, KeywordCandidate::Source::name());
    if (subtitle)
        take(*subtitle, KeywordCandidate::Source::subtitle());
    if (!out.empty())
        return out;

    // A name of long or letterless pieces still gives one word to start from.
    const std::vector<std::string> nameWords = piecesKeeping(unicode(lowercased(name)), [](UChar32 c) {
        return isLetter(c) || isNumber(c) || c == u'-' || c == u'\'' || c == u'’';
    });
    // Returns the first word that has a letter and is no article: "2048 The Very Long Puzzle
    // Adventure" is one piece of six words, and gives "very".
    for (const std::string& word : nameWords)
        if (hasLetter(word) && !articles().contains(word))
            return {KeywordCandidate{word, KeywordCandidate::Source::name()}};
    // Reached when the name has no usable word at all, so callers must accept an empty list.
    return {};
}

// Takes the first listing candidates in their order, up to cap; suggestions are never preselected.
std::vector<std::string> preselected(const std::vector<KeywordCandidate>& candidates) {
    std::vector<std::string> keys;
    for (const KeywordCandidate& candidate : listingOnly(candidates)) {
        if (static_cast<int64_t>(keys.size()) == cap)
            break;
        keys.push_back(key(candidate.text));
    }
    return keys;
}

std::vector<std::string> prefixes(const std::vector<KeywordCandidate>& candidates) {
    std::vector<std::string> texts;
    for (const KeywordCandidate& candidate : candidates)
        texts.push_back(candidate.text);
    const std::set<std::string>& notSearched = NextSteps::notSearchWords();
    std::vector<std::string> queries;
    for (std::string& query : Demand::prefixes(texts)) {
        // A query stays if at least one word is outside the not-searched set. One without any
        // words is dropped too, since any_of over nothing is false.
        const std::vector<std::string> queryWords = Fiche::words(query);
        if (std::any_of(queryWords.begin(), queryWords.end(),
                        [&](const std::string& word) { return !notSearched.contains(word); }))
            queries.push_back(std::move(query));
    }
    return queries;
}

// The listing comes first and unchanged, then up to six new suggestions for each query.
std::vector<KeywordCandidate> candidates(const std::vector<KeywordCandidate>& listing,
                                         const std::map<std::string, std::vector<std::string>>& suggestions) {
    static constexpr int64_t perQuery = 6;
    std::vector<KeywordCandidate> out = listing;
    std::set<std::string> taken;
    for (const KeywordCandidate& candidate : listing)
        taken.insert(key(candidate.text));
    // Derives the queries again from the same listing, so the map's keys must be exactly what
    // prefixes returned for it. A query with no entry yet is skipped, which lets the list be built
    // from partial answers.
    for (const std::string& query : prefixes(listing)) {
        const auto answered = suggestions.find(query);
        if (answered == suggestions.end())
            continue;
        int64_t added = 0;
        for (const std::string& suggestion : answered->second) {
            if (added == perQuery)
                break;
            std::string text = trimmingWhitespace(suggestion);
            // The insertion stands last, so a blank or title-like suggestion never claims a key.
            // Skipped ones do not count towards the six, and a suggestion already given for an
            // earlier query stays with that one.
            if (text.empty() || carriesTitleSeparator(text) || !taken.insert(key(text)).second)
                continue;
            out.push_back(KeywordCandidate{std::move(text), KeywordCandidate::Source::suggested(query)});
            ++added;
        }
    }
    return out;
}

// done must hold keys as key() makes them; raw texts would not match and would be checked again.
std::vector<KeywordCandidate> toCheck(const std::vector<KeywordCandidate>& candidates,
                                      const std::set<std::string>& done, int64_t cap) {
    std::vector<KeywordCandidate> out;
    std::set<std::string> seen;
    for (const KeywordCandidate& candidate : candidates) {
        // Tested before anything is added, so a cap of zero or less gives an empty list.
        if (static_cast<int64_t>(out.size()) >= cap)
            break;
        const std::string id = key(candidate.text);
        if (!done.contains(id) && seen.insert(id).second)
            out.push_back(candidate);
    }
    return out;
}

// With the pick "photo editor", "free photo editor" is true and "photo editor collage" is false.
// Word order and repeats do not matter, an identical text is true as well, and without picks the
// result is false.
bool onlyAddsAGenericWord(std::string_view text, const std::vector<KeywordCandidate>& picks) {
    const std::vector<std::string> textWords = spaceWords(key(text));
    const std::set<std::string> all(textWords.begin(), textWords.end());
    return std::any_of(picks.begin(), picks.end(), [&](const KeywordCandidate& pick) {
        const std::vector<std::string> pickWords = spaceWords(key(pick.text));
        const std::set<std::string> picked(pickWords.begin(), pickWords.end());
        const bool coversPick = std::all_of(picked.begin(), picked.end(),
                                            [&](const std::string& word) { return all.contains(word); });
        const bool restIsGeneric = std::all_of(all.begin(), all.end(), [&](const std::string& word) {
            return picked.contains(word) || genericWords().contains(word);
        });
        return coversPick && restIsGeneric;
    });
}

// Listing phrases that are not a brand come first, then suggestions that pass every test below.
// The cap is applied only at the end, so it cuts the later, weaker picks.
std::vector<std::string> chooseForMe(const std::vector<KeywordCandidate>& candidates,
                                     const std::vector<std::string>& appNames,
                                     const std::optional<std::string>& about, int64_t cap) {
    // Holds full and short names: "Notely: Fast Notes" adds "notely: fast notes" and "notely". A
    // candidate equal to either is not picked.
    std::set<std::string> brandKeys;
    for (const std::string& name : appNames) {
        brandKeys.insert(key(name));
        brandKeys.insert(key(shortName(name)));
    }
    // Wider than brandKeys, and used for queries only: the name "Notely Pro" also bars the
    // suggestions made for "notely", without barring a candidate for its first word.
    std::set<std::string> brandWords = brandKeys;
    for (const std::string& brand : brandKeys)
        if (const std::vector<std::string> first = spaceWords(brand); !first.empty())
            brandWords.insert(first.front());

    const std::vector<KeywordCandidate> listed = listingOnly(candidates);
    std::set<std::string> listingKeys;
    for (const KeywordCandidate& candidate : listed)
        listingKeys.insert(key(candidate.text));

    // Without a description of the app, a suggestion needs no backing in its own words.
    std::optional<std::set<std::string>> context;
    // An empty description still turns the test on, leaving only the listing's own words as
    // backing.
    if (about) {
        context.emplace();
        for (const KeywordCandidate& candidate : listed)
            for (std::string& word : words(candidate.text))
                context->insert(std::move(word));
        for (std::string& word : words(*about))
            context->insert(std::move(word));
    }

    // Listing phrases skip the tests made on suggestions, and are in place before the loop because
    // suggestions are measured against them.
    std::vector<KeywordCandidate> picks;
    for (const KeywordCandidate& candidate : listed)
        if (!brandKeys.contains(key(candidate.text)))
            picks.push_back(candidate);

    std::map<std::string, int64_t> perQuery;
    // The first pass takes suggestions for queries that are themselves listing phrases, the second
    // those for the other queries, so the former survive when the cap cuts.
    for (const bool listingQueries : {true, false}) {
        for (const KeywordCandidate& candidate : candidates) {
            const std::string candidateKey = key(candidate.text);
            // picks grows during the loop, so a suggestion is also compared with those accepted
            // before it.
            if (brandKeys.contains(candidateKey) || onlyAddsAGenericWord(candidate.text, picks))
                continue;
            const auto* suggested = candidate.source.get<KeywordCandidate::Source::Suggested>();
            if (suggested == nullptr)
                continue;
            const std::string queryKey = key(suggested->prefix);
            // The unequal test skips a suggestion that belongs to the other pass.
            if (brandWords.contains(queryKey) || listingKeys.contains(queryKey) != listingQueries ||
                carriesTitleSeparator(candidate.text))
                continue;

            std::vector<std::string> meaningful;
            for (std::string& word : words(candidate.text))
                if (!genericWords().contains(word))
                    meaningful.push_back(std::move(word));
            // Here one word can be a full keyword, so the suggestion only has to differ from its
            // query; the two-word rule would reject good ones.
            if (hasSpacelessScript(candidate.text)) {
                if (candidateKey == queryKey)
                    continue;
            } else {
                const std::vector<std::string> queryWords = words(suggested->prefix);
                const bool repeatsQuery =
                    std::all_of(meaningful.begin(), meaningful.end(), [&](const std::string& w) {
                        return std::find(queryWords.begin(), queryWords.end(), w) != queryWords.end();
                    });
                // For the query "photo", "photo app" fails with one meaningful word, while "photo
                // editor" passes because "editor" is new. "editor photo" for the query "photo
                // editor" fails, as it adds nothing.
                if (meaningful.size() < 2 || repeatsQuery)
                    continue;
            }
            // One meaningful word found neither in the listing nor in the description is enough to
            // drop the suggestion.
            if (context && std::any_of(meaningful.begin(), meaningful.end(),
                                       [&](const std::string& word) { return !context->contains(word); }))
                continue;
            // A phrase's suggestions vary more than a single word's.
            const int64_t limit = queryKey.find(' ') != std::string::npos ? 3 : 2;
            // Reached only after all tests, so rejected suggestions use up none of the query's
            // limit. A new query starts at zero, and the query "photo editor" may give three picks
            // where "photo" gives two.
            int64_t& count = perQuery[queryKey];
            if (count >= limit)
                continue;
            ++count;
            picks.push_back(candidate);
        }
    }

    std::vector<std::string> keys;
    std::set<std::string> seen;
    // When brand names removed every listing phrase and no suggestion passed, the listing phrases
    // are returned after all, so the user still gets a start.
    for (const KeywordCandidate& pick : picks.empty() ? listed : picks) {
        if (static_cast<int64_t>(keys.size()) >= cap)
            break;
        std::string pickKey = key(pick.text);
        if (seen.insert(pickKey).second)
            keys.push_back(std::move(pickKey));
    }
    return keys;
}

// The short form, with the parts set apart by a dot.
std::optional<std::string> detail(const std::optional<Ideas::Checked>& checked) {
    return chip(checked, false);
}

// The same facts as detail in sentences; both have text for the same results.
std::optional<std::string> detailHelp(const std::optional<Ideas::Checked>& checked) {
    return chip(checked, true);
}

}  // namespace quorvel::OnboardingKeywords
