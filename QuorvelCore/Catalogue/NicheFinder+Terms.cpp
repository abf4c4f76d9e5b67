/*
 * Turns app names into search phrases, mixes them with suggestions and computes a phrase's score.
 * Names are cut into parts and words, and single words and neighbouring pairs are tallied by the
 * apps and developers that use them. Words that look like one developer's brand are left out and
 * also bar suggestions containing them. Texts are compared by their folded key, while the spelling
 * shown is kept apart. Nothing here asks a store or the database.
 */
#include "QuorvelCore/Catalogue/NicheFinder.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <limits>
#include <map>

#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/ValidUTF8.h"
#include "QuorvelCore/Competitors/TheirKeywords+Words.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Search/AppTitle.h"

namespace quorvel {

namespace {

bool isLetter(UChar32 c) {
    return (U_GET_GC_MASK(c) & U_GC_L_MASK) != 0;
}

bool isNumeric(UChar32 c) {
    return (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0;
}

bool isPunctuationOrSymbol(UChar32 c) {
    return (U_GET_GC_MASK(c) & (U_GC_P_MASK | U_GC_S_MASK)) != 0;
}

// The text without punctuation and symbol characters at either end.
std::string trimmedOfMarks(std::string_view text) {
    // Only the ends are trimmed: "(To-Do!)" becomes "To-Do", and a text of marks alone becomes
    // empty.
    size_t start = 0;
    size_t end = text.size();
    while (start < end) {
        const UTF8Sequence sequence = utf8SequenceAt(text, start);
        // Bytes that are not valid UTF-8 are judged as U+FFFD, which is a symbol, so they are
        // trimmed as well.
        if (!isPunctuationOrSymbol(sequence.whole ? UChar32(sequence.value) : 0xFFFD))
            break;
        start += sequence.length;
    }
    while (end > start) {
        // Back to the start of the last scalar.
        size_t last = end - 1;
        // UTF-8 continuation bytes have the form 10xxxxxx; stepping over them finds the byte that
        // begins the scalar.
        while (last > start && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80)
            --last;
        const UTF8Sequence sequence = utf8SequenceAt(text, last);
        // The sequence has to end exactly at `end`; otherwise the bytes do not form one scalar and
        // trimming stops there.
        if (last + sequence.length != end ||
            !isPunctuationOrSymbol(sequence.whole ? UChar32(sequence.value) : 0xFFFD))
            break;
        end = last;
    }
    return std::string(text.substr(start, end - start));
}

// The pieces between runs of white space (a no-break space included).
std::vector<std::string> rawWords(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    bool inWord = false;
    for (size_t at = 0; at < text.size();) {
        const UTF8Sequence sequence = utf8SequenceAt(text, at);
        // A broken sequence is never a space, so it stays within its word.
        const bool space = sequence.whole && u_isUWhiteSpace(UChar32(sequence.value));
        if (space && inWord)
            out.emplace_back(text.substr(start, at - start));
        if (!space && !inWord)
            start = at;
        inWord = !space;
        at += sequence.length;
    }
    if (inWord)
        out.emplace_back(text.substr(start));
    return out;
}

std::string collapsed(std::string_view text) {
    std::string out;
    for (const std::string& word : rawWords(text)) {
        if (!out.empty())
            out += ' ';
        out += word;
    }
    return out;
}

// The key of a text: collapsed, then folded without case, accents or locale.
std::string keyOf(std::string_view text) {
    return folded(collapsed(text));
}

// Expects single spaces, as `keyOf` leaves them: two in a row would give an empty piece.
std::vector<std::string> splitAtSpaces(const std::string& key) {
    std::vector<std::string> out;
    if (key.empty())
        return out;
    size_t start = 0;
    while (true) {
        const size_t space = key.find(' ', start);
        out.push_back(key.substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (space == std::string::npos)
            return out;
        start = space + 1;
    }
}

// The first row of each app id, in order.
std::vector<const AppStoreCharts::Entry*> firstRows(const std::vector<AppStoreCharts::Entry>& entries) {
    std::vector<const AppStoreCharts::Entry*> out;
    // Views into the entries, like the pointers returned, so `entries` must outlive the result.
    std::set<std::string_view> seen;
    for (const AppStoreCharts::Entry& entry : entries)
        if (seen.insert(entry.id).second)
            out.push_back(&entry);
    return out;
}

// What the charts show about one word or pair, gathered under its key.
struct Use {
    std::string shown;
    bool pair = false;
    std::set<std::string> apps;
    std::set<std::string> developers;
    // Set once any use looks like a brand, and not cleared by later plain uses.
    bool brand = false;
    // The lowest chart position seen; it starts at the maximum so that the first app sets it.
    int64_t best = std::numeric_limits<int64_t>::max();
};

}  // namespace

// Gives one list per part of the name. A rejected word leaves an empty slot instead of vanishing,
// so that the words on its two sides are not taken for neighbours.
std::vector<std::vector<std::optional<NicheFinder::Word>>> NicheFinder::words(std::string_view name) {
    std::vector<std::vector<std::optional<Word>>> out;
    bool firstOfName = true;
    for (const std::string& part : TheirKeywords::parts(name)) {
        std::vector<std::optional<Word>> words;
        for (const std::string& raw : rawWords(part)) {
            // Only the first raw word of the whole name is marked, even if it is then rejected;
            // the word after it does not inherit the mark.
            const bool first = firstOfName;
            firstOfName = false;
            Word word;
            word.text = trimmedOfMarks(raw);
            word.shown = lowercased(word.text);
            word.key = keyOf(word.shown);
            word.first = first;
            const std::vector<UChar32> letters = codePoints(word.text);
            const bool hasLetter = std::any_of(letters.begin(), letters.end(), isLetter);
            if (!TheirKeywords::isLongEnough(word.text) || !hasLetter ||
                TheirKeywords::littleWords().count(word.key))
                words.push_back(std::nullopt);
            else
                words.push_back(std::move(word));
        }
        out.push_back(std::move(words));
    }
    return out;
}

// A guess from the spelling alone, so the word must come in its original case. The first word of a
// name counts as a brand whatever it looks like.
bool NicheFinder::looksLikeABrand(std::string_view word, bool first) {
    if (first)
        return true;
    const std::vector<UChar32> list = codePoints(word);
    // A small letter directly before a capital, as in "myList".
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (u_hasBinaryProperty(list[i], UCHAR_LOWERCASE) &&
            u_hasBinaryProperty(list[i + 1], UCHAR_UPPERCASE))
            return true;
    const int64_t letters = std::count_if(list.begin(), list.end(), isLetter);
    if (letters == 0)
        return false;
    // Letters mixed with digits, as in "mp3".
    if (std::any_of(list.begin(), list.end(), isNumeric))
        return true;
    // Short capitals such as "PDF" are usually plain abbreviations, so they do not count.
    if (letters < 4)
        return false;
    // "NOTES" passes and "Notes" does not. Letters of scripts without case are not uppercase, so
    // such words fail here.
    return std::all_of(list.begin(), list.end(),
                       [](UChar32 c) { return !isLetter(c) || u_hasBinaryProperty(c, UCHAR_UPPERCASE); });
}

NicheFinder::Terms NicheFinder::terms(const std::vector<AppStoreCharts::Entry>& entries) {
    std::map<std::string, Use> uses;
    const auto use = [&](const std::string& key, const std::string& shown, bool pair, bool brand,
                         const AppStoreCharts::Entry& app, const std::string& developer) {
        auto [found, added] = uses.try_emplace(key);
        Use& entry = found->second;
        // The first use decides the spelling shown; later apps with the same key only add to the
        // tallies.
        if (added) {
            entry.shown = shown;
            entry.pair = pair;
        }
        entry.brand = entry.brand || brand;
        entry.apps.insert(app.id);
        entry.developers.insert(developer);
        entry.best = std::min(entry.best, app.position);
    };
    for (const AppStoreCharts::Entry* app : firstRows(entries)) {
        // Without a developer name the app stands as its own developer, so two such apps count as
        // two.
        const std::string developer = app->developer ? keyOf(*app->developer) : "id " + app->id;
        for (const std::vector<std::optional<Word>>& part : words(app->name)) {
            const Word* previous = nullptr;
            for (const std::optional<Word>& word : part) {
                if (!word) {
                    previous = nullptr;
                    continue;
                }
                const bool brand = looksLikeABrand(word->text, word->first);
                use(word->key, word->shown, false, brand, *app, developer);
                // Three usable words a, b, c give the singles and the pairs "a b" and "b c". A
                // pair looks like a brand when either of its words does.
                if (previous)
                    use(previous->key + " " + word->key, previous->shown + " " + word->shown, true,
                        brand || looksLikeABrand(previous->text, previous->first), *app, developer);
                previous = &*word;
            }
        }
    }

    Terms terms;
    std::vector<const Use*> kept;
    for (const auto& [key, entry] : uses) {
        // A brand look alone is not enough: once a second developer uses the term, it is kept as
        // common language. Only single words enter `brands`, since suggestions are checked word by
        // word.
        if (entry.brand && entry.developers.size() == 1) {
            if (!entry.pair)
                terms.brands.insert(key);
            continue;
        }
        kept.push_back(&entry);
    }
    // More apps come first, then pairs before single words, then the better chart position. The
    // spelling settles what is left, so the order does not depend on the input.
    std::sort(kept.begin(), kept.end(), [](const Use* a, const Use* b) {
        if (a->apps.size() != b->apps.size())
            return a->apps.size() > b->apps.size();
        if (a->pair != b->pair)
            return a->pair;
        if (a->best != b->best)
            return a->best < b->best;
        return a->shown < b->shown;
    });
    for (const Use* entry : kept)
        terms.kept.push_back(
            Candidate{entry->shown, Source::names, static_cast<int64_t>(entry->apps.size())});
    return terms;
}

std::vector<NicheFinder::Candidate> NicheFinder::nameTerms(
    const std::vector<AppStoreCharts::Entry>& entries) {
    return terms(entries).kept;
}

// Counts the apps that have the term's words side by side within one part of their name. An empty
// term gives 0.
int64_t NicheFinder::sharedBy(std::string_view term, const std::vector<AppStoreCharts::Entry>& apps) {
    const std::vector<std::string> wanted = splitAtSpaces(keyOf(term));
    if (wanted.empty())
        return 0;
    int64_t count = 0;
    for (const AppStoreCharts::Entry* app : firstRows(apps)) {
        bool uses = false;
        for (const std::string& part : TheirKeywords::parts(app->name)) {
            std::vector<std::string> keys;
            // Unlike `words`, this keeps every word, so a term with a little word can match. A
            // lone "&" becomes an empty key, so "Budget & Planner" does not count for "budget
            // planner".
            for (const std::string& raw : rawWords(part))
                keys.push_back(keyOf(lowercased(trimmedOfMarks(raw))));
            if (keys.size() >= wanted.size() &&
                std::search(keys.begin(), keys.end(), wanted.begin(), wanted.end()) != keys.end()) {
                uses = true;
                // One matching part is enough; an app is counted once.
                break;
            }
        }
        count += uses ? 1 : 0;
    }
    return count;
}

std::vector<NicheFinder::Candidate> NicheFinder::candidates(
    const std::vector<Candidate>& names, const std::vector<std::vector<std::string>>& suggested,
    const std::vector<AppStoreCharts::Entry>& apps, int64_t limit) {
    const std::set<std::string> brands = terms(apps).brands;
    // Filled with the names first, so a suggestion that repeats one of them is dropped.
    std::set<std::string> seen;
    for (const Candidate& name : names)
        seen.insert(keyOf(name.term));

    std::vector<Candidate> suggestions;
    size_t rounds = 0;
    for (const std::vector<std::string>& list : suggested)
        rounds = std::max(rounds, list.size());
    // Takes the first suggestion of each list, then the second of each, so that one long list does
    // not crowd out the others.
    for (size_t round = 0; round < rounds; ++round) {
        for (const std::vector<std::string>& list : suggested) {
            if (round >= list.size())
                continue;
            const std::string shown = collapsed(list[round]);
            const std::string key = keyOf(shown);
            if (!TheirKeywords::isLongEnough(shown))
                continue;
            // A separator marks the text as an app's title, not a phrase people search for.
            if (std::any_of(
                    AppTitle::separators.begin(), AppTitle::separators.end(),
                    [&](std::string_view separator) { return shown.find(separator) != std::string::npos; }))
                continue;
            const std::vector<std::string> keyWords = splitAtSpaces(key);
            if (std::any_of(keyWords.begin(), keyWords.end(),
                            [&](const std::string& w) { return brands.count(w); }))
                continue;
            if (!seen.insert(key).second)
                continue;
            suggestions.push_back(Candidate{shown, Source::suggested, sharedBy(shown, apps)});
        }
    }

    // Names shared by at least two apps are strong; the others only fill what room is left.
    std::vector<Candidate> strong;
    std::vector<Candidate> weak;
    for (const Candidate& name : names)
        (name.sharedBy >= 2 ? strong : weak).push_back(name);

    // A negative limit becomes 0 before the cast, which would otherwise turn it into a huge size.
    const size_t most = static_cast<size_t>(std::max<int64_t>(0, limit));
    std::vector<Candidate> result;
    size_t nextStrong = 0;
    size_t nextSuggestion = 0;
    // Takes turns, strong name first: names s1, s2, s3 and one suggestion g1 give s1, g1, s2, s3.
    // With a limit of 2 it stops after g1.
    while (result.size() < most && (nextStrong < strong.size() || nextSuggestion < suggestions.size())) {
        if (nextStrong < strong.size())
            result.push_back(strong[nextStrong++]);
        if (result.size() < most && nextSuggestion < suggestions.size())
            result.push_back(suggestions[nextSuggestion++]);
    }
    // Weak names go last and the surplus is cut: with a limit of 5 and 4 taken, one weak name
    // stays.
    result.insert(result.end(), weak.begin(), weak.end());
    if (result.size() > most)
        result.resize(most);
    return result;
}

// The result stays within 0 to 100, as the factor in brackets runs from 0 to 1000. Adding 500
// rounds to the nearest whole number. Popularity 55, difficulty 40 and 3 within reach give 55 *
// (800 - 320 + 60) = 29700, then 30200 / 1000 = 30.
int64_t NicheFinder::score(int64_t popularity, int64_t difficulty, int64_t withinReach) {
    const int64_t p = std::clamp<int64_t>(popularity, 0, 100);
    const int64_t d = std::clamp<int64_t>(difficulty, 0, 100);
    const int64_t w = std::clamp<int64_t>(withinReach, 0, 10);
    return (p * (800 - 8 * d + 20 * w) + 500) / 1000;
}

// There is no score, as opposed to a score of 0, while the popularity, the facts or their median
// is unknown.
std::optional<int64_t> NicheFinder::score(std::optional<int64_t> popularity,
                                          const std::optional<Facts>& facts) {
    if (!popularity || !facts || !facts->medianRatings)
        return std::nullopt;
    return score(*popularity, Competition::difficulty(*facts->medianRatings), facts->withinReach());
}

}  // namespace quorvel
