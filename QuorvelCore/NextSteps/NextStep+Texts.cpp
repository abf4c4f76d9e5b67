// The words of a next step: its evidence lines and its edit lines, made from its readings.
#include <algorithm>
#include <cmath>
#include <set>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Listings/Fiche.h"
#include "QuorvelCore/NextSteps/NextStep.h"
#include "QuorvelCore/Strings/BetterKeywords.h"
#include "QuorvelCore/Strings/Listing.h"
#include "QuorvelCore/Strings/LocalWords.h"
#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/Steps.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel {

namespace Steps = Strings::Steps;

namespace {

std::string ordinal(int64_t n) {
    return std::to_string(n) + Strings::ordinalSuffix(n);
}

std::string quotedList(const std::vector<std::string>& words) {
    std::vector<std::string> quoted;
    for (const std::string& word : words)
        quoted.push_back(Strings::quoted(word));
    return Strings::list(quoted);
}

// Puts the separator between items only, so one item comes back unchanged and no items give an
// empty text.
std::string joinedBy(const std::vector<std::string>& items, std::string_view separator) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i ? std::string(separator) : "") + items[i];
    return text;
}

// After the lines of the listing kinds: the words of the keyword the listing already has, and what
// the listing shows in each draft's country.
void listingLines(const NextStep& step, std::vector<StepLine>& lines) {
    const std::string w = step.word.value_or("");
    // When the words to put are exactly the whole keyword, there is no part to report as already
    // present, so this is only for a put of something else.
    if (step.placement)
        if (const auto* put = std::get_if<NextStep::Placement::Put>(&step.placement->value);
            put && put->words != std::vector<std::string>{w}) {
            // Both sides are split by the same Fiche::words, so a put entry of several words is
            // compared word by word. For the keyword "budget planner" with only "planner" put,
            // `adding` holds "planner" and "budget" is left as present.
            std::set<std::string> adding;
            for (const std::string& word : put->words)
                for (std::string& piece : Fiche::words(word))
                    adding.insert(std::move(piece));
            std::vector<std::string> present;
            for (const std::string& word : Fiche::words(w))
                if (!adding.contains(word))
                    present.push_back(word);
            if (!present.empty())
                lines.emplace_back(std::vector<std::string>{}, std::nullopt,
                                   Steps::partly(w, quotedList(present)));
        }
    // Without a placement the lines about the shown listing are left out too.
    if (!step.placement)
        return;
    for (const ListingDraft& draft : step.drafts) {
        if (!draft.shownName || draft.shownName->empty())
            continue;
        const std::string text = draft.shownSecond && !draft.shownSecond->empty()
                                     ? Steps::nameAndSubtitleRead(*draft.shownName, *draft.shownSecond)
                                     : Steps::nameReads(*draft.shownName);
        // The country is named even for a single draft, unlike in the edit lines, which go through
        // draftCountry.
        lines.emplace_back(std::optional<std::string>(draft.language.country), std::nullopt, text);
    }
}

// Entry into the top ten is tested first, so such a mover is told by its new place alone even when
// its old rank is known. Without an old rank the text says it came from beyond `cap`, the depth
// that was searched.
std::string moverText(const Mover& mover, int64_t cap) {
    if (mover.enteredTop10)
        return Steps::enteredTop10(mover.name, ordinal(mover.to));
    if (mover.from)
        return Steps::moved(mover.name, ordinal(*mover.from), ordinal(mover.to));
    return Steps::movedFromBeyond(mover.name, cap, ordinal(mover.to));
}

// A country is worth naming only when there are several drafts to tell apart; a single draft's
// line stays without one.
std::optional<std::string> draftCountry(const NextStep& step, const ListingDraft& draft) {
    return step.drafts.size() >= 2 ? std::optional<std::string>(draft.language.country) : std::nullopt;
}

// Describes the draft by its first field and the first word added there. A draft that adds nothing
// in that field gives no line, even if later fields change.
std::optional<StepLine> draftLine(const NextStep& step, const ListingDraft& draft) {
    if (draft.fields.empty() || draft.fields.front().added.empty())
        return std::nullopt;
    const ListingDraft::Field& field = draft.fields.front();
    const std::string& word = field.added.front();
    std::string text;
    // The current length can't be told without both the live and the new text, so the line gives
    // only the space the word needs: its length and one character more, 7 for "budget".
    if (!field.live || !field.text) {
        text = Steps::privateField(word, Graphemes::count(word) + 1);
    } else {
        // Lengths are counted in graphemes, as a reader sees characters, not in bytes; an accented
        // letter counts once.
        const int64_t limit = ListingDraft::Field::limit(field.slot);
        text = Steps::room(label(field.slot), Graphemes::count(*field.live), limit, word,
                           Graphemes::count(*field.text));
        if (field.over() > 0)
            text += " " + Steps::tooMany(field.over());
        // Looks past the first field, already described above, for a keyword field that gets
        // shorter: 98 characters live and 91 in the draft free 7. A field that stays as long or
        // grows is passed over, and only the first that shrinks is mentioned.
        for (size_t i = 1; i < draft.fields.size(); ++i) {
            const ListingDraft::Field& later = draft.fields[i];
            if (later.slot != ListingSlot::keywords || !later.live || !later.text)
                continue;
            const int64_t freed = Graphemes::count(*later.live) - Graphemes::count(*later.text);
            if (freed > 0) {
                text += " " + Steps::frees(freed);
                break;
            }
        }
    }
    return StepLine(draftCountry(step, draft), std::nullopt, text);
}

}  // namespace

// Whole ranks are written without a decimal, 12.0 as "12"; others, such as the 12.5 between two
// middle days, get one place.
std::string NextStep::mean(double rank) {
    if (std::round(rank) == rank)
        return std::to_string(static_cast<int64_t>(rank));
    return Strings::decimal(rank, 1);
}

// Each case turns the readings of its kind into lines, in the order they are to be read. Unlike
// edit(), it returns them without merging equal texts, so a sentence repeated for two countries
// stays as two lines.
std::vector<StepLine> NextStep::evidence(Day today) const {
    std::vector<StepLine> lines;
    switch (kind) {
        case Kind::nearTop10:
            for (const MarketReading& market : markets) {
                if (!market.week)
                    continue;
                std::string text = Steps::middleRank(Steps::middle(market.week->median));
                // The tenth place is optional and extends the same line. If the app itself holds
                // it, the wording for the user's app replaces its name; the day goes in with a
                // flag for whether it is today, so an older result isn't told as today's.
                if (market.tenth)
                    text += " " + Steps::tenth(market.tenth->isYou ? Steps::yourApp() : market.tenth->name,
                                               Steps::when(Strings::shortDay(market.tenth->day),
                                                           market.tenth->day == today));
                // The week travels with the line, which also keeps StepLine::merged from ever
                // joining it with another.
                lines.emplace_back(std::optional(market.country), market.week, text);
            }
            listingLines(*this, lines);
            break;
        case Kind::lostGround:
            for (const MarketReading& market : markets) {
                // Both weeks are needed for a comparison, and the days must not be empty because
                // front() and back() are read just below.
                if (!market.week || market.week->days.empty() || !market.weekBefore)
                    continue;
                const WeekRanks& week = *market.week;
                const std::string first = Strings::shortDay(week.days.front());
                const std::string last = Strings::shortDay(week.days.back());
                const std::string before = Steps::middle(market.weekBefore->median);
                const std::string text =
                    week.isAbsent()
                        ? Steps::lostAbsent(week.cap, first, last, before)
                        : Steps::lost(
                              Steps::middle(week.median), first, last, before,
                              static_cast<int64_t>(std::round(week.median - market.weekBefore->median)));
                lines.emplace_back(std::optional(market.country), market.week, text);
                std::vector<std::string> passed;
                for (const Mover& mover : market.movers)
                    passed.push_back(moverText(mover, week.cap));
                // This second line is added even without movers, so each lost market says either
                // who is ahead or that nobody was seen moving.
                lines.emplace_back(
                    std::optional(market.country), std::nullopt,
                    passed.empty() ? Steps::noMover() : Steps::aheadNow(Strings::list(passed)));
            }
            listingLines(*this, lines);
            break;
        case Kind::competitorsAhead:
            for (const MarketReading& market : markets) {
                // The test for empty rivals also guards the reading of rivals[0] below.
                if (!market.day || market.rivals.empty())
                    continue;
                std::vector<std::string> parts;
                parts.push_back(Steps::rivalFirst(market.rivals[0].name, ordinal(market.rivals[0].rank)));
                // At most three rivals are named, the first in its own wording, and the rest are
                // counted: five rivals give three names and 2 others, exactly three give no count.
                for (size_t i = 1; i < market.rivals.size() && i < 3; ++i)
                    parts.push_back(Steps::rivalNext(market.rivals[i].name, ordinal(market.rivals[i].rank)));
                if (market.rivals.size() >= 4)
                    parts.push_back(Steps::othersYouFollow(static_cast<int64_t>(market.rivals.size()) - 3));
                // When the status says the app wasn't ranked, the depth is the one recorded with
                // that observation; in other cases, also without a status, it is the search cap of
                // the app's store.
                const auto* unranked =
                    market.status ? market.status->get<ObservationStatus::NotRanked>() : nullptr;
                const int64_t depth = unranked ? unranked->cap : searchCap(app.store);
                lines.emplace_back(
                    std::optional(market.country), std::nullopt,
                    Steps::rivals(Steps::whenAtHead(Strings::shortDay(*market.day), *market.day == today),
                                  Strings::list(parts), depth));
            }
            listingLines(*this, lines);
            break;
        case Kind::wastedCharacters:
            // Each kind of waste gets a line only when there is some, while the day the keyword
            // field was read closes the list in any case.
            if (wasted) {
                auto add = [&](std::string text) {
                    lines.emplace_back(std::vector<std::string>{}, std::nullopt, std::move(text));
                };
                const auto count = [](const std::vector<std::string>& list) {
                    return static_cast<int64_t>(list.size());
                };
                if (!wasted->inName.empty())
                    add(Steps::inName(quotedList(wasted->inName), count(wasted->inName)));
                if (!wasted->inSubtitle.empty())
                    add(Steps::inSubtitle(quotedList(wasted->inSubtitle), count(wasted->inSubtitle)));
                if (!wasted->inNameAndSubtitle.empty())
                    add(Steps::inNameAndSubtitle(quotedList(wasted->inNameAndSubtitle),
                                                 count(wasted->inNameAndSubtitle)));
                if (!wasted->duplicates.empty())
                    add(Steps::twice(quotedList(wasted->duplicates), count(wasted->duplicates)));
                // Plurals get a line per pair, because each names the singular that makes it
                // needless.
                for (const WastedReading::Plural& pair : wasted->plurals)
                    add(Steps::plural(pair.plural, pair.singular));
                if (wasted->spaces > 0)
                    add(Steps::spaces(wasted->spaces));
                if (wasted->commas > 0)
                    add(Steps::commas(wasted->commas));
                if (!wasted->kept.empty())
                    add(Steps::kept(quotedList(wasted->kept), count(wasted->kept)));
                add(Steps::readInConnect(Strings::shortDay(wasted->readOn)));
            }
            break;
        case Kind::storeCorrects:
            if (correction) {
                // The correction is told once for the whole step, with all its countries in one
                // line; what it did to the rank follows per market.
                std::vector<std::string> names;
                for (const std::string& country : countries)
                    names.push_back(Strings::countryName(country));
                lines.emplace_back(
                    countries, std::nullopt,
                    Steps::corrected(Strings::shortDay(correction->since), correction->corrected,
                                     correction->typed, joinedBy(names, ", ")));
                // Only markets whose status is a correction add a line. Its rank is optional, and
                // without one the text says the app was absent from the corrected results.
                for (const MarketReading& market : markets) {
                    const auto* corrected =
                        market.status ? market.status->get<ObservationStatus::Corrected>() : nullptr;
                    if (!corrected)
                        continue;
                    lines.emplace_back(std::optional(market.country), std::nullopt,
                                       corrected->rank ? Steps::correctedRank(ordinal(*corrected->rank))
                                                       : Steps::correctedAbsent());
                }
                // This line appears only if the typed spelling was found in the listing, and names
                // the place.
                if (correction->inListing)
                    lines.emplace_back(
                        std::vector<std::string>{}, std::nullopt,
                        Steps::typedIn(correction->typed, Steps::inYour(*correction->inListing)));
            }
            break;
        case Kind::competitorWord:
            // More than three apps are cut to the first three and a count: five apps give three
            // names and 2 more. The total passed to usedBy stays the full 5.
            if (usage) {
                const std::vector<std::string>& apps = usage->apps;
                const std::string names =
                    apps.size() > 3 ? Steps::andMore(joinedBy({apps.begin(), apps.begin() + 3}, ", "),
                                                     static_cast<int64_t>(apps.size()) - 3)
                                    : Strings::list(apps);
                lines.emplace_back(std::vector<std::string>{}, std::nullopt,
                                   Steps::usedBy(static_cast<int64_t>(apps.size()), names, usage->namesOnly));
                std::vector<std::string> quoted;
                for (const std::string& keyword : usage->keywords)
                    quoted.push_back(Strings::quoted(keyword));
                // The keywords are shortened in the same way, but quoted first, so the cut works
                // on finished items.
                const std::string keywords =
                    quoted.size() > 3
                        ? Steps::moreKeywords(joinedBy({quoted.begin(), quoted.begin() + 3}, ", "),
                                              static_cast<int64_t>(quoted.size()) - 3)
                        : Strings::list(quoted);
                lines.emplace_back(std::vector<std::string>{}, std::nullopt, Steps::seenOn(keywords));
            }
            break;
        // Both kinds rest on the same measured change and show the same evidence; they differ in
        // legend, title and edit line.
        case Kind::undoChange:
        case Kind::verdict:
            if (verdict) {
                auto add = [&](std::string text) {
                    lines.emplace_back(std::vector<std::string>{}, std::nullopt, std::move(text));
                };
                const std::string changedOn = Strings::shortDay(verdict->changedOn);
                const std::string country = Strings::countryName(verdict->country);
                // A change of the description is told by day and country only, without quoting
                // texts. For other fields a missing old or new value is passed on as an empty
                // text.
                add(verdict->field == ListingField::descriptionHash
                        ? Steps::changeOfDescription(changedOn, country)
                        : Steps::changeOf(changedOn, country, verdict->after.value_or(""),
                                          verdict->before.value_or("")));
                // Losses come before gains, one line per keyword, while keywords that stayed the
                // same are only counted.
                for (const VerdictReading::Keyword& keyword : verdict->hurt)
                    add(Steps::hurt(keyword.phrase, mean(keyword.before), mean(keyword.after)));
                for (const VerdictReading::Keyword& keyword : verdict->helped)
                    add(Steps::helped(keyword.phrase, mean(keyword.before), mean(keyword.after)));
                if (verdict->same > 0)
                    add(Steps::same(verdict->same));
                add(Steps::method(Strings::shortDay(verdict->verdictOn)));
            }
            break;
        case Kind::localWords:
            // Nothing has been added to `lines` before this point, so replacing the whole vector
            // loses nothing.
            lines = localWordsEvidence();
            break;
        case Kind::betterKeyword:
            for (StepLine& line : betterKeywordEvidence())
                lines.push_back(std::move(line));
            break;
    }
    // Popularity belongs to no kind, so it stands outside the switch and comes last whenever it is
    // known.
    if (popularity)
        lines.emplace_back(std::vector<std::string>{}, std::nullopt, Steps::popularity(*popularity));
    return lines;
}

// Builds what the user is to do, as evidence() builds why. The result can be empty, for instance
// when no draft adds a word or the verdict is absent.
std::vector<StepLine> NextStep::edit() const {
    std::vector<StepLine> lines;
    auto add = [&](std::string text) {
        lines.emplace_back(std::vector<std::string>{}, std::nullopt, std::move(text));
    };
    switch (kind) {
        case Kind::lostGround:
        case Kind::nearTop10:
        case Kind::competitorsAhead:
            // With no placement there is no word to put or move, so one general line replaces the
            // drafts' lines.
            if (!placement) {
                add(Steps::carried());
                break;
            }
            for (const ListingDraft& draft : drafts)
                if (std::optional<StepLine> line = draftLine(*this, draft))
                    lines.push_back(std::move(*line));
            break;
        case Kind::localWords:
            add(Strings::LocalWords::stepEdit());
            break;
        case Kind::competitorWord:
            add(Steps::trackIfItFits());
            break;
        case Kind::betterKeyword:
            add(Strings::BetterKeywords::edit());
            break;
        case Kind::wastedCharacters:
            // The sentence about removing spaces serves when no whole words are to go, and also
            // when there is no reading.
            add(wasted && !wasted->removed.empty() ? Steps::remove(quotedList(wasted->removed))
                                                   : Steps::removeSpaces());
            break;
        case Kind::storeCorrects:
            if (!correction)
                break;
            // Without drafts there is no text to change, so the advice is to track the store's
            // spelling.
            if (drafts.empty()) {
                add(Steps::trackCorrected(correction->corrected));
                break;
            }
            // Every field of every draft gets a line here, whereas draftLine describes just the
            // first field.
            for (const ListingDraft& draft : drafts)
                for (const ListingDraft::Field& field : draft.fields) {
                    std::string text;
                    // A visible line has the typed spelling replaced by the corrected one. The
                    // keyword field takes only the words added to it, joined by bare commas as the
                    // field is written; if none were added, the text says to drop the typed
                    // spelling.
                    if (field.slot != ListingSlot::keywords)
                        text = Steps::becomes(label(field.slot), correction->typed, correction->corrected);
                    else if (!field.added.empty())
                        text =
                            Steps::becomes(label(field.slot), correction->typed, joinedBy(field.added, ","));
                    else
                        text =
                            Steps::dropCarried(label(field.slot), correction->typed, correction->corrected);
                    lines.emplace_back(draftCountry(*this, draft), std::nullopt, text);
                }
            break;
        case Kind::undoChange:
            if (!verdict)
                break;
            // The checks run left to right, so a draft and a field are known to exist before
            // front() is read. Only with an undoable change and a text to restore is the old
            // wording given; otherwise a description gets its own explanation and any other field
            // the general one.
            if (verdict->undoable && !drafts.empty() && !drafts.front().fields.empty() &&
                drafts.front().fields.front().text)
                add(Steps::before(label(drafts.front().fields.front().slot),
                                  *drafts.front().fields.front().text));
            else if (verdict->field == ListingField::descriptionHash)
                add(Steps::descriptionCantGoBack());
            else
                add(Steps::changedAgain());
            break;
        case Kind::verdict:
            // No helped keyword means the ranks moved too little to count as an effect, so this
            // line matches the title without effect.
            if (verdict)
                add(verdict->helped.empty() ? Steps::withinWobble() : Steps::nothingToChange());
            break;
    }
    // Drafts of several countries often lead to the same sentence; merging shows it once with all
    // their countries.
    return StepLine::merged(lines);
}

// Keeps the order of the lines: a repeated text joins the line where it first stood. "A" for US,
// "B" for US and "A" for CA become "A" for US and CA, then "B" for US.
std::vector<StepLine> StepLine::merged(const std::vector<StepLine>& lines) {
    std::vector<StepLine> out;
    for (const StepLine& line : lines) {
        // A line with a week carries one market's ranks, so it is neither joined to another nor
        // used as a target, even if the texts are equal.
        if (!line.week) {
            auto earlier = std::find_if(out.begin(), out.end(),
                                        [&](const StepLine& o) { return !o.week && o.text == line.text; });
            if (earlier != out.end()) {
                // Countries are appended in the order they are met, and one already on the earlier
                // line isn't added again.
                for (const std::string& country : line.countries)
                    if (std::find(earlier->countries.begin(), earlier->countries.end(), country) ==
                        earlier->countries.end())
                        earlier->countries.push_back(country);
                continue;
            }
        }
        out.push_back(line);
    }
    return out;
}

}  // namespace quorvel
