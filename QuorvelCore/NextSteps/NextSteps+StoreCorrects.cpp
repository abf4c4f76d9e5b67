// The store-corrects rule: a tracked keyword the store answers with another term. Advise tracking
// that term, and rewriting the listing text that carries the typed keyword.
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <optional>

#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Base/Joined.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Listings/ListingRules.h"
#include "QuorvelCore/Listings/SpacelessScript.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "QuorvelCore/NextSteps/StepBuilder.h"

namespace quorvel::NextSteps {

namespace {

// Finds keywords whose recent final reading says the store answered with another term, and builds
// one step for each pair of typed and corrected text. storeCorrects drops corrections of the app's
// own brand, drafts new listing text per country through replacing and keywordWords, and merges
// the countries in the builder. correctedSince walks the stored results back to date the
// correction. Word matching runs on UTF-16 text, and keywords are compared by the composed,
// lowercased key made here.
std::string keyOf(std::string_view text) {
    return lowercased(composed(text));
}

// Decides where a word ends. Only the Unicode letter and number categories count, so a hyphen or
// an underscore beside a match still leaves it a whole word.
bool letterOrNumber(UChar32 c) {
    return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

// The UTF-16 range of the first whole-word occurrence.
std::optional<std::pair<int32_t, int32_t>> wholeWordsIn(const icu::UnicodeString& word,
                                                        const icu::UnicodeString& text, bool spaceless) {
    const int32_t length = word.length();
    // An empty word would match at any position without moving the search forward, and the loop
    // might not end.
    if (length == 0)
        return std::nullopt;
    for (int32_t start = 0; start + length <= text.length();) {
        int32_t found = -1;
        for (int32_t at = start; at + length <= text.length(); ++at)
            if (text.caseCompare(at, length, word, U_FOLD_CASE_DEFAULT) == 0) {
                found = at;
                break;
            }
        if (found < 0)
            return std::nullopt;
        const int32_t end = found + length;
        // Such scripts put no gaps between words, so the edge test below would reject proper
        // matches.
        if (spaceless)
            return std::pair{found, end};
        // Steps back by a whole code point, so a character stored as a surrogate pair is tested as
        // one.
        const bool clearBefore = found == 0 || !letterOrNumber(text.char32At(text.moveIndex32(found, -1)));
        const bool clearAfter = end == text.length() || !letterOrNumber(text.char32At(end));
        if (clearBefore && clearAfter)
            return std::pair{found, end};
        // The search resumes after the rejected match. For "art" in "smart art", the match at 2
        // follows a letter and fails; the next, at 6, has a space before it and the end after it,
        // giving 6 to 9.
        start = end;
    }
    return std::nullopt;
}

std::string brandText(const TrackedApp& app) {
    if (app.label)
        return *app.label;
    // npos is the largest value, so a separator that isn't found never wins the minimum, and a
    // name with none is kept whole. "Lumo - Notes: Daily" is cut at 4, the earlier of the two,
    // leaving "Lumo".
    size_t cut = std::string::npos;
    for (std::string_view separator : {":", " - ", " – "})
        cut = std::min(cut, app.name.find(separator));
    return trimmingWhitespace(std::string_view(app.name).substr(0, cut));
}

}  // namespace

std::optional<std::pair<size_t, size_t>> wholeWords(std::string_view word, std::string_view text) {
    const icu::UnicodeString u = unicode(text);
    const auto range = wholeWordsIn(unicode(word), u, inSpacelessScript(word));
    if (!range)
        return std::nullopt;
    // Turns UTF-16 positions into byte offsets by measuring the encoded text before the match. In
    // "café art", with é as one character, "art" starts at 5 in UTF-16 but at byte 6.
    const size_t start = utf8(u.tempSubString(0, range->first)).size();
    return std::pair{start, start + utf8(u.tempSubString(range->first, range->second - range->first)).size()};
}

std::optional<std::string> replacing(std::string_view word, std::string_view replacement,
                                     std::string_view text) {
    icu::UnicodeString u = unicode(text);
    const auto range = wholeWordsIn(unicode(word), u, inSpacelessScript(word));
    if (!range)
        return std::nullopt;
    // The replacement takes an upper-case first letter when the matched text had one, so a title
    // keeps its look. Only the first whole-word match is replaced.
    const icu::UnicodeString instead =
        unicode(u_isupper(u.char32At(range->first)) ? upperFirst(replacement) : std::string(replacement));
    u.replace(range->first, range->second - range->first, instead);
    return utf8(u);
}

std::vector<std::string> keywordWords(std::string_view term, std::string_view field, std::string_view typed,
                                      const std::set<std::string>& carried) {
    std::set<std::string> covered = carried;
    const std::string typedKey = keyOf(typed);
    // The typed keyword's own item is skipped because it is about to be replaced, so its words
    // don't count as covered. With "foto editor,camera,photo" as the field, "foto editor" typed
    // and "photo editor" as the term, only "editor" is left to add.
    for (const std::string& item : ListingRules::keywordItems(field))
        if (keyOf(trimmingWhitespace(item)) != typedKey)
            for (std::string& word : Fiche::words(item))
                covered.insert(std::move(word));
    std::vector<std::string> words;
    for (std::string& word : Fiche::words(term))
        if (!covered.contains(word) && std::find(words.begin(), words.end(), word) == words.end())
            words.push_back(std::move(word));
    return words;
}

std::vector<NextStep> storeCorrects(const NextStepsContext& context) {
    // The country is part of the key, so tracking the corrected term in one country doesn't
    // silence the advice in another.
    std::set<std::string> tracked;
    for (const TrackingRow& row : context.rows)
        tracked.insert(row.phrase.market.country + "|" + keyOf(row.phrase.text));
    std::set<std::string> brand;
    for (std::string& word : Fiche::words(brandText(context.app)))
        brand.insert(std::move(word));
    const Day yesterday = context.today.adding(-1);

    StepBuilder builder;
    for (const TrackingRow& row : context.rows) {
        if (!row.phrase.id)
            continue;
        const int64_t phraseID = *row.phrase.id;
        // Today's final reading wins and yesterday's stands in for it; a row with neither is
        // skipped, however often it was corrected before.
        std::optional<DayStatus> reading = context.history.finalOn(phraseID, context.today);
        if (!reading)
            reading = context.history.finalOn(phraseID, yesterday);
        if (!reading)
            continue;
        const auto* correctedStatus = reading->status.get<ObservationStatus::Corrected>();
        if (!correctedStatus || correctedStatus->to.empty())
            continue;
        const std::string& typed = row.phrase.text;
        const std::string& corrected = correctedStatus->to;
        const std::vector<std::string> typedWords = Fiche::words(typed);
        // all_of is true for an empty list, so the first test keeps a keyword without words from
        // passing as the brand.
        if (!typedWords.empty() && std::all_of(typedWords.begin(), typedWords.end(),
                                               [&](const std::string& w) { return brand.contains(w); }))
            continue;  // the store corrects the app's own brand
        const Day since = correctedSince(context, phraseID, reading->day);
        const std::string& country = row.phrase.market.country;
        const bool alreadyTracked = tracked.contains(country + "|" + keyOf(corrected));

        std::optional<ListingSlot> inListing;
        std::optional<ListingDraft> draft;
        if (const auto found = context.listings.find(country); found != context.listings.end()) {
            const LiveListing& listing = found->second;
            std::set<std::string> carried;
            // Only the two visible lines are gathered here; keywordWords adds the words of the
            // keyword field itself.
            for (const std::string* line : {&listing.first, &listing.second})
                for (std::string& word : Fiche::words(*line))
                    carried.insert(std::move(word));
            std::vector<ListingDraft::Field> fields;
            // The order matters: inListing keeps the first slot that carries the typed keyword, so
            // the visible lines come before the keyword field.
            for (ListingSlot slot : {LiveListing::firstSlot(listing.store),
                                     LiveListing::secondSlot(listing.store), ListingSlot::keywords}) {
                const std::optional<std::string> text = listing.text(slot);
                if (!text)
                    continue;
                std::optional<std::string> rewritten;
                std::vector<std::string> added;
                if (slot == ListingSlot::keywords) {
                    std::vector<std::string> items = ListingRules::keywordItems(*text);
                    const std::string typedKey = keyOf(typed);
                    const auto item = std::find_if(items.begin(), items.end(), [&](const std::string& i) {
                        return keyOf(trimmingWhitespace(i)) == typedKey;
                    });
                    // The whole item must equal the typed keyword; "foto" inside the item "foto
                    // editor" doesn't count.
                    if (item == items.end())
                        continue;
                    added = keywordWords(corrected, *text, typed, carried);
                    // When the corrected term's words are covered elsewhere the item is dropped;
                    // otherwise the missing words take its place as separate items.
                    if (added.empty())
                        items.erase(item);
                    else
                        *item = joined(added, ",");
                    rewritten = joined(items, ",");
                } else {
                    rewritten = replacing(typed, corrected, *text);
                    if (!rewritten)
                        continue;
                    added = {corrected};
                }
                if (!inListing)
                    inListing = slot;
                fields.push_back({slot, text, rewritten, added, {typed}});
            }
            if (!fields.empty()) {
                // The keyword field has its own reading date, which the draft uses when it changes
                // nothing else.
                const bool keywordsOnly =
                    std::all_of(fields.begin(), fields.end(),
                                [](const ListingDraft::Field& f) { return f.slot == ListingSlot::keywords; });
                draft = ListingDraft{context.appID,
                                     context.app.store,
                                     listing.language,
                                     std::move(fields),
                                     keywordsOnly ? listing.keywordsReadOn : std::optional<Day>(listing.day),
                                     std::nullopt,
                                     std::nullopt};
            }
        }
        // With the term tracked here and no text to rewrite, there is nothing left to advise.
        if (alreadyTracked && !draft)
            continue;

        MarketReading market(country, phraseID);
        market.status = reading->status;
        market.day = reading->day;
        // The id leaves out the country, so the same correction in several countries lands in one
        // step and the second lambda below must add to it.
        const std::string id =
            "corrected|" + std::to_string(context.appID) + "|" + keyOf(typed) + ">" + keyOf(corrected);
        builder.add(
            id,
            [&] {
                NextStep step(id, NextStep::Kind::storeCorrects, context.app, typed, {});
                step.correction = CorrectionReading{typed, corrected, since, inListing};
                return step;
            },
            [&](NextStep& step) {
                step.countries.push_back(country);
                step.markets.push_back(market);
                if (!alreadyTracked)
                    step.track.push_back({corrected, corrected, row.phrase.market});
                // One draft per language is enough: a second country with the same listing
                // language keeps the draft already there.
                if (draft && std::none_of(step.drafts.begin(), step.drafts.end(), [&](const ListingDraft& d) {
                        return d.language == draft->language;
                    }))
                    step.drafts.push_back(*draft);
                // The step shows the earliest start found among its countries.
                if (since < step.correction->since)
                    step.correction->since = since;
                if (!step.correction->inListing)
                    step.correction->inListing = inListing;
                // Set again for each country, so one listing that carries the typed keyword moves
                // the whole step from 1 to 0.
                step.order = {step.correction->inListing ? 0.0 : 1.0};
            });
    }
    return builder.all();
}

// Steps back a day at a time while the final reading is a correction, stopping at the first day
// that has none or another status, and at most thirty days back. With latest on the 20th,
// corrections on the 19th and 18th and nothing on the 17th, the answer is the 18th, even if the
// 16th was corrected too.
Day correctedSince(const NextStepsContext& context, int64_t phraseID, Day latest) {
    const Day earliest = latest.adding(-30);
    std::map<Day, ObservationStatus> statuses;
    for (const RankObservation& final : ObservationStore::observations(
             *context.db, context.appID, phraseID, earliest, latest, RankObservation::final))
        statuses[final.day] = final.status;
    Day answer = latest;
    for (Day day = latest.adding(-1); !(day < earliest); day = day.adding(-1)) {
        const auto found = statuses.find(day);
        if (found == statuses.end() || !found->second.get<ObservationStatus::Corrected>())
            break;
        answer = day;
    }
    return answer;
}

}  // namespace quorvel::NextSteps
