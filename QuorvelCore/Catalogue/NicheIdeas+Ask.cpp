/*
 * Turns a run's measured phrases into app ideas by asking an AI service, and keeps only what can
 * be matched to those phrases. ask() drives it: openings() picks and ranks the phrases, request()
 * writes them out with the instructions and the answer schema, decode() reads the reply, and
 * checked() drops what breaks the rules before anything is stored. The same ranked openings serve
 * both as the list sent and as the list the answer is checked against, so the two must come from
 * the same phrases. The text helpers clean and shorten what the service wrote.
 */
#include "QuorvelCore/Catalogue/NicheIdeas+Ask.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "QuorvelCore/AI/AIAnswerJSON.h"
#include "QuorvelCore/AI/AIError.h"
#include "QuorvelCore/AI/ProposalAI.h"
#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Catalogue/NicheFinder.h"
#include "QuorvelCore/Database/NicheStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Strings/AI.h"
#include "QuorvelCore/Strings/Niche.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/TermMatching.h"

namespace quorvel::NicheIdeas {

namespace {

// The quotes an answer wraps its titles and reasons in, and the space.
constexpr std::u32string_view quotes = U"\"\u201C\u201D\u00AB\u00BB'\u2018\u2019 ";

bool isQuote(UChar32 c) {
    return quotes.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

// White space counts as well, so mixed endings such as a full stop followed by a space go in one
// pass.
bool isPunctuationOrSymbol(UChar32 c) {
    constexpr uint32_t marks = U_GC_P_MASK | U_GC_S_MASK;
    return (U_GET_GC_MASK(c) & marks) != 0 || u_isUWhiteSpace(c);
}

// Line breaks are not included: only the tab and the Unicode space separators.
bool isHorizontalSpace(UChar32 c) {
    return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR;
}

// The text without the scalars `drop` accepts at either end.
template <typename Drop>
std::string trimmedBy(std::string_view text, Drop drop) {
    // The scalars carry byte offsets into the text, so a multibyte quote is dropped whole and
    // never split.
    const std::vector<UTF8Scalar> scalars = utf8Scalars(text);
    size_t first = 0;
    size_t last = scalars.size();
    while (first < last && drop(scalars[first].value))
        ++first;
    while (last > first && drop(scalars[last - 1].value))
        --last;
    // When everything was dropped there is no last scalar to read, and last - 1 could wrap below
    // zero.
    if (first == last)
        return {};
    return std::string(text.substr(scalars[first].start, scalars[last - 1].end - scalars[first].start));
}

// plain() runs first and leaves single spaces as the only white space, which is why the quote set
// needs no tab or line break.
std::string unquoted(std::string_view text) {
    return trimmedBy(plain(text), isQuote);
}

std::optional<int64_t> difficultyOf(const NicheFinder::Phrase& phrase) {
    return phrase.facts ? phrase.facts->difficulty() : std::nullopt;
}

// Reads facts, popularity, score and median without testing them, so it may only be given phrases
// that passed openings(): a difficulty there implies both facts and a median.
JSON opening(const NicheFinder::Phrase& phrase) {
    const NicheFinder::Facts& facts = *phrase.facts;
    JSON object = JSON::object();
    object["search"] = phrase.term;
    object["popularity"] = *phrase.popularity;
    // Anything but a definite false is reported as an estimate.
    object["popularityFrom"] = phrase.popularityIsEstimate == false ? "apple" : "estimate";
    object["difficulty"] = Competition::difficulty(*facts.medianRatings);
    object["withinReach"] = facts.withinReach();
    object["inNames"] = phrase.sharedBy;
    object["score"] = *phrase.score;
    object["medianRatings"] = *facts.medianRatings;
    // Rounded to one decimal: 4.46 becomes 44.6, then 45, then 4.5.
    if (facts.averageRating)
        object["averageRating"] = std::round(*facts.averageRating * 10) / 10;
    return object;
}

}  // namespace

// Joins the words with single spaces and drops white space at both ends, so " a  b " becomes "a
// b". A word is copied as one slice when the white space after it is met.
std::string plain(std::string_view text) {
    std::string out;
    size_t start = 0;
    bool inWord = false;
    auto close = [&](size_t end) {
        if (!out.empty())
            out += ' ';
        out.append(text.substr(start, end - start));
    };
    for (const UTF8Scalar& scalar : utf8Scalars(text)) {
        const bool space = u_isUWhiteSpace(scalar.value);
        if (space && inWord)
            close(scalar.start);
        if (!space && !inWord)
            start = scalar.start;
        inWord = !space;
    }
    // A text that ends inside a word has no white space to close it, so the last word is added
    // here.
    if (inWord)
        close(text.size());
    return out;
}

// The limit counts graphemes, so an accented letter or an emoji made of several scalars counts
// once and is never split. A longer text goes back to the last whole word: "study timer app" cut
// at 9 gives "study", while at 11 it gives "study timer".
std::string cut(std::string_view text, int64_t limit) {
    const icu::UnicodeString all = unicode(text);
    std::vector<int32_t> ends;
    Graphemes::forEach(all, [&](int32_t, int32_t end) { ends.push_back(end); });
    if (static_cast<int64_t>(ends.size()) <= limit)
        return std::string(text);
    // Grapheme ends are UTF-16 offsets into the ICU string, not bytes of the original text.
    const int32_t headEnd = limit > 0 ? ends[static_cast<size_t>(limit) - 1] : 0;
    const icu::UnicodeString head = all.tempSubString(0, headEnd);
    // White space just after the head means the cut fell at the end of a word, so the whole head
    // stands.
    if (u_isUWhiteSpace(all.char32At(headEnd)))
        return trimmedBy(utf8(head), isHorizontalSpace);
    // The last white space of the head, as a character of its own.
    int32_t space = -1;
    int32_t start = 0;
    for (size_t i = 0; i < static_cast<size_t>(limit); ++i) {
        if (u_isUWhiteSpace(all.char32At(start)))
            space = start;
        start = ends[i];
    }
    // A single word longer than the limit has nowhere to break and is cut between graphemes.
    if (space < 0)
        return utf8(head);
    // Also removes the separator left hanging by the cut: "Timer, focus" cut at 8 goes back to
    // "Timer," and ends as "Timer".
    return trimmedBy(utf8(all.tempSubString(0, space)), [](UChar32 c) {
        return isHorizontalSpace(c) || c == ',' || c == ';' || c == ':' || c == '-' || c == 0x2013 ||
               c == 0x2014;
    });
}

// Keeps phrases with a positive score, a popularity and a difficulty that aren't an app's name.
// The name test comes last, so it runs only for phrases that passed the others.
std::vector<NicheFinder::Phrase> openings(const std::vector<NicheFinder::Phrase>& phrases) {
    std::vector<NicheFinder::Phrase> kept;
    for (const NicheFinder::Phrase& phrase : phrases)
        if (phrase.score && *phrase.score > 0 && phrase.popularity && difficultyOf(phrase) &&
            !phrase.isAppName())
            kept.push_back(phrase);
    // The filter above makes these dereferences valid. Ties on score go to the higher popularity,
    // then the lower difficulty, then the earlier ordinal.
    std::ranges::stable_sort(kept, [](const NicheFinder::Phrase& a, const NicheFinder::Phrase& b) {
        if (*a.score != *b.score)
            return *a.score > *b.score;
        if (*a.popularity != *b.popularity)
            return *a.popularity > *b.popularity;
        if (*difficultyOf(a) != *difficultyOf(b))
            return *difficultyOf(a) < *difficultyOf(b);
        return a.ordinal < b.ordinal;
    });
    // Shortened only after sorting, so the weakest openings are the ones left out.
    if (static_cast<int64_t>(kept.size()) > openingsSent)
        kept.resize(static_cast<size_t>(openingsSent));
    return kept;
}

// The limits come from the constants checked() applies, so the instructions and the check agree.
// The words "Three different apps" and the 100 ratings are written out, so a change to count or
// weakRatings needs the text changed too.
std::string system(UILanguage explanations) {
    const std::string language = explanations == UILanguage::fr ? "French" : "English";
    const std::string n = std::to_string(count);
    const std::string fewest = std::to_string(fewestPhrases);
    const std::string most = std::to_string(mostPhrases);
    const std::string longest = std::to_string(longestTitle);
    return "You work for Keldra, a tool that measures App Store searches. Someone who hasn't built their app "
           "yet picked an App Store category in a country. Keldra read the category's top free and top paid "
           "apps, searched the phrases their names share and those the store suggests after them, and "
           "measured each one: its popularity (how often people search it, 5 to 100: Apple's figure, or an "
           "estimate from the store's suggestions), its difficulty (how strong its top 10 is, 0 to 100, from "
           "the top 10's median number of ratings), how many of its 10 top places are within reach (held by "
           "an app with fewer than 100 ratings, or by none), how many of the category's top apps use the "
           "words in their name, and a score that combines them. You are given the best of these "
           "openings.\n\nPropose exactly " +
           n + " apps someone could build to take these openings.\n\nRules:\n- Each idea aims at " + fewest +
           " to " + most +
           " of the searches given, copied exactly as written in \"search\". Never a search that is not in "
           "the list.\n- Group searches one app can honestly serve; prefer those with a high score.\n- "
           "\"title\": what the app is, in a few words, " +
           longest + " characters at most, in " + language +
           ". Not a name or a brand: say what it does, as in \"A study timer that blocks distracting "
           "websites\".\n- \"why\": one sentence in " +
           language +
           ", from the figures given only: popularity, difficulty, places within reach, how many top apps "
           "use "
           "the words.\n- Never invent a number, a competitor or a trend.\n- Three different apps, not three "
           "versions of one.\n\nThe code checks your answer: a search not in the list is dropped, an idea "
           "left with fewer than " +
           fewest + " searches is dropped, and a title over " + longest + " characters is cut.";
}

// Fixes the shape of the answer only: each field is required and no other is allowed. The number
// of ideas, the phrases per idea and the lengths aren't expressed here and are left to checked().
// A failure to write the schema gives an empty string.
std::string schema() {
    const JSON text = {{"type", "string"}};
    JSON idea = JSON::object();
    idea["type"] = "object";
    idea["additionalProperties"] = false;
    idea["required"] = {"title", "phrases", "why"};
    idea["properties"] = {{"title", text}, {"phrases", {{"type", "array"}, {"items", text}}}, {"why", text}};
    JSON top = JSON::object();
    top["type"] = "object";
    top["additionalProperties"] = false;
    top["required"] = {"ideas"};
    top["properties"] = {{"ideas", {{"type", "array"}, {"items", idea}}}};
    try {
        return writeJSON(top, JSONStyle::sortedKeys());
    } catch (const JSONError&) {
        return {};
    }
}

// Ranks the phrases itself, so callers pass the whole result. Unlike in schema(), an error while
// writing the JSON passes on to the caller.
AIRequest request(const NicheFinder::Result& result, UILanguage explanations) {
    JSON list = JSON::array();
    for (const NicheFinder::Phrase& phrase : openings(result.phrases))
        list.push_back(opening(phrase));
    const NicheFinder::Run& run = result.run;
    JSON top = JSON::object();
    // The service reads the category in English whatever the interface language.
    top["category"] = Strings::scoped.withValue(std::optional<UILanguage>(UILanguage::en),
                                                [&] { return Strings::Niche::category(run.genre); });
    top["country"] = uppercased(run.country);
    top["store"] = std::string(displayName(run.store));
    top["openings"] = std::move(list);
    if (run.apps)
        top["appsRead"] = *run.apps;
    AIRequest made;
    made.system = system(explanations);
    made.user = "The category and its measured openings, the best first (JSON):\n" +
                writeJSON(top, JSONStyle::sortedKeys());
    made.schema = schema();
    made.maxTokens = maxTokens;
    return made;
}

// Strict about the list, lenient inside it. A missing list, or one item that isn't an object,
// rejects the whole answer; a missing or mistyped title or reason becomes empty text, and phrases
// that aren't strings are skipped. An empty list is accepted and gives no answers.
std::vector<Answer> decode(std::string_view text) {
    const JSON parsed = aiAnswerObject(text);
    const auto ideas = parsed.find("ideas");
    if (ideas == parsed.end() || !ideas->is_array() ||
        !std::ranges::all_of(*ideas, [](const JSON& item) { return item.is_object(); }))
        throw AIError::unreadable(Strings::AI::listUnreadable("ideas"));
    std::vector<Answer> answers;
    for (const JSON& item : *ideas) {
        Answer answer;
        auto textOf = [&](const char* key) {
            const auto found = item.find(key);
            return found != item.end() && found->is_string() ? found->get<std::string>() : std::string();
        };
        answer.title = textOf("title");
        answer.why = textOf("why");
        if (const auto phrases = item.find("phrases"); phrases != item.end() && phrases->is_array())
            for (const JSON& phrase : *phrases)
                if (phrase.is_string())
                    answer.phrases.push_back(phrase.get<std::string>());
        answers.push_back(std::move(answer));
    }
    return answers;
}

// Matches each written phrase to an opening by its normalized form and keeps the opening's own
// spelling, so a returned idea holds only terms that were sent.
Checked checked(const std::vector<Answer>& answers, const std::vector<NicheFinder::Phrase>& openings) {
    std::map<std::string, std::string> terms;
    // The first of two terms with the same normalized form wins, which is the better one when the
    // openings come ranked.
    for (const NicheFinder::Phrase& phrase : openings)
        terms.try_emplace(TermMatching::normalized(phrase.term), phrase.term);
    Checked made;
    for (const Answer& answer : answers) {
        if (static_cast<int64_t>(made.ideas.size()) == count)
            break;
        const std::string title = cut(unquoted(answer.title), longestTitle);
        std::vector<std::string> taken;
        for (const std::string& written : answer.phrases) {
            // Surplus phrases are ignored; they don't cost the idea its place.
            if (static_cast<int64_t>(taken.size()) == mostPhrases)
                break;
            const auto found =
                terms.find(TermMatching::normalized(trimmedBy(written, isPunctuationOrSymbol)));
            // Repeats are skipped, so one search written twice can't satisfy the minimum on its
            // own.
            if (found != terms.end() && std::ranges::find(taken, found->second) == taken.end())
                taken.push_back(found->second);
        }
        if (title.empty() || static_cast<int64_t>(taken.size()) < fewestPhrases)
            continue;
        made.ideas.push_back({title, std::move(taken), cut(unquoted(answer.why), longestWhy)});
    }
    // Includes the answers never looked at because count was reached: 5 answers with 3 kept give 2
    // dropped.
    made.dropped = static_cast<int64_t>(answers.size()) - static_cast<int64_t>(made.ideas.size());
    return made;
}

// Errors from sending, decoding or saving pass to the caller; an unreadable reply throws before
// the save, so it stores nothing.
Outcome ask(const NicheFinder::Result& result, ProposalAI& ai, const QuorvelDatabase& db, Instant now,
            UILanguage explanations) {
    const std::vector<NicheFinder::Phrase> sent = openings(result.phrases);
    // One opening makes no idea of two searches: nothing is sent.
    if (sent.size() < 2)
        return {};
    const AIReply reply = ai.send(request(result, explanations));
    Checked kept = checked(decode(reply.text), sent);
    // The save must come before the return, which moves the ideas out. When no idea is left
    // nothing is written, but the dropped count, usage and quota are still returned.
    if (!kept.ideas.empty())
        NicheStore::saveNicheIdeas(db, kept.ideas, result.run.id, now);
    return {std::move(kept.ideas), kept.dropped, reply.usage, reply.quota};
}

}  // namespace quorvel::NicheIdeas
