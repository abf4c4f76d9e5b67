// The whole to-do report of a fixed database, held field by field against the report kept in
// tests/fixtures/next-steps/report.json: a change to any step is a change to that file, seen in review.
//
// After a change that means to alter the report, write the file again and read its diff:
//     KELDRA_WRITE_REPORT=1 build/bin/core-tests --gtest_filter='WholeReport.*'
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/BetterKeywords/OpportunityScan.h"
#include "QuorvelCore/BetterKeywords/OpportunityStore.h"
#include "QuorvelCore/Database/ExperimentStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/ProposalStore.h"
#include "QuorvelCore/NextSteps/DataTables+NextSteps.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "support/FileText.h"
#include "support/NextStepsRig.h"
#include "support/TestPaths.h"

namespace quorvel {
namespace WholeReportTests {

using testing::NextStepsRig;
using testvalues::day;

// Fills one database so that each kind of step appears, computes the report for 2025-03-10 and
// compares it with the kept JSON file. ReportRig does the filling in its constructor. The small
// JSON functions then turn the report into JSON from the inside out: readings, drafts and texts
// are written by their own functions, stepJSON gathers them into a step and reportJSON gathers the
// steps. The test either writes that JSON to the file or checks it in stages: the kinds present,
// the report's own fields, the step ids in order, then each step's fields.
const Market us = Market::make(Store::appStore, "us", "en", "143441");
const Market gb = Market::make(Store::appStore, "gb", "en", "143444");
const Market de = Market::make(Store::appStore, "de", "de", "143443");

// One own App Store app on 2025-03-10 in the United States, Britain and Germany, with two followed
// competitors, so that every rule has something to say.
struct ReportRig : NextStepsRig {
    // Today is 10 March, so this week begins on 4 March and the week before on 25 February. The
    // dates below are chosen around those two and around the listing change of 10 February; moving
    // one can remove a step from the report or change its figures.
    ReportRig() : NextStepsRig(Store::appStore, "Panda: Photo Editor") {
        for (const std::string country : {"us", "gb"})
            listing(country, "2025-03-10", "Panda: Photo Editor", "Filters & effects");
        const TrackedApp snap = competitor("20", "Snap Rival");
        const TrackedApp lens = competitor("21", "Lens Rival");

        // Near the top ten in two countries.
        const Phrase collageUS = trackedOn(mine, us, "collage", "2025-03-01");
        const Phrase collageGB = phraseOf("collage", gb, "collage");
        track(mine, collageGB, "2025-03-01");
        ranks(mine, collageUS, "2025-03-07", {12, 12, 13, 12});
        ranks(mine, collageGB, "2025-03-07", {17, 18, 18, 18});
        popularity("collage", "us", 40);

        // Lost ground: 20th the week before, 26th this week, passed by a competitor.
        const Phrase frames = trackedOn(mine, us, "frames", "2025-02-25");
        ranks(mine, frames, "2025-02-25", {20, 20, 20, 20});
        // The app falls six places, from 20 to 26. The competitor goes from 30 to 15, so it was
        // behind the app in the week before and is ahead of it in this one.
        ranks(mine, frames, "2025-03-04", {26, 26, 26, 26});
        track(lens, frames, "2025-02-25");
        ranks(lens, frames, "2025-02-25", {30, 30, 30, 30});
        ranks(lens, frames, "2025-03-04", {15, 15, 15, 15});

        // Competitors ahead where the app is not ranked.
        const Phrase sticker = trackedOn(mine, us, "sticker", "2025-03-01");
        // The app's reading of today has no rank, while both competitors hold a place in the top
        // ten, 3 and 7.
        observe(mine, sticker, "2025-03-10", ObservationStatus::notRanked(250));
        for (const TrackedApp& rival : {snap, lens})
            track(rival, sticker, "2025-03-01");
        observe(snap, sticker, "2025-03-10", ObservationStatus::measured(3));
        observe(lens, sticker, "2025-03-10", ObservationStatus::measured(7));
        // Close competitors: both in the top ten of a second keyword.
        for (const TrackedApp& rival : {snap, lens})
            track(rival, collageUS, "2025-03-01");
        // Places 4 and 6 put both competitors ahead of the app's own 12 on this keyword as well.
        observe(snap, collageUS, "2025-03-10", ObservationStatus::measured(4));
        observe(lens, collageUS, "2025-03-10", ObservationStatus::measured(6));

        // The store searches another spelling in Britain.
        const Phrase editer = trackedOn(mine, gb, "editer", "2025-03-01");
        // The same correction is stored on two days running, yesterday and today, so the reading
        // has an earlier day than today to give as its start.
        for (const std::string on : {"2025-03-09", "2025-03-10"})
            observe(mine, editer, on, ObservationStatus::corrected("editor"));

        // Competitor words on two keywords. The same app comes back on the second with another
        // subtitle, which alone brings "blur" to two apps on two keywords.
        const Phrase portrait = trackedOn(mine, us, "portrait", "2025-03-01");
        const Phrase selfie = trackedOn(mine, us, "selfie", "2025-03-01");
        // The app itself ranks 5th on both keywords, so these two are not further cases of a
        // competitor ahead of an unranked app.
        for (const Phrase& phrase : {portrait, selfie})
            observe(mine, phrase, "2025-03-10", ObservationStatus::measured(5));
        // Here "blur" comes from app 31's name and "retouch" from app 30's subtitle. The app's own
        // entry, number 1, is in the results too.
        ObservationStore::saveSerp(*db, day("2025-03-10"), *portrait.id,
                                   {{"31", "Blur Studio", std::nullopt},
                                    {"30", "Snapshot Lab", std::string("Retouch faces")},
                                    {"1", "Panda: Photo Editor", std::string("Filters & effects")}});
        // App 30 now brings "blur" and app 32 brings "retouch", so each word reaches two apps over
        // two keywords. If app 30 were known by its first subtitle alone, "blur" would stay with
        // app 31 on a single keyword.
        ObservationStore::saveSerp(
            *db, day("2025-03-10"), *selfie.id,
            {{"30", "Snapshot Lab", std::string("Blur backgrounds")}, {"32", "Retouch Pro", std::nullopt}});

        // A keyword copied from the United States into Germany wants its German word.
        for (const Market& market : {us, de})
            track(mine, phraseOf("picture frame", market, "picture frame"), "2025-03-01");

        // The keyword field of the American listing repeats what the name says.
        Proposal proposal;
        // The keyword field enters the database through a saved proposal, under the locale en-US;
        // the listings stored at the top of this constructor are given a name and a subtitle.
        proposal.appID = *mine.id;
        proposal.locale = "en-US";
        proposal.createdAt = testvalues::at("2025-03-04 12:00:00.000");
        proposal.facts.live = ListingText{Store::appStore, {{ListingSlot::name, "Panda: Photo Editor"}}};
        // One field with several kinds of waste: photo is in the name, mosaic comes twice, a space
        // follows a comma, and masks stands beside its singular mask.
        proposal.facts.live.values[ListingSlot::keywords] = "photo,mosaic, mosaic,masks,mask";
        ProposalStore::save(*db, proposal);

        // A better keyword from this week's search.
        BetterKeywords::Found found;
        found.term = "panda games";
        // Fourth place in a search 250 deep: the app already ranks for the word that is put
        // forward.
        found.rank = 4;
        found.depth = 250;
        found.popularity = 30;
        found.day = day("2025-03-09");
        // The find is dated 9 March but stored under the week that OpportunityScan gives for 10
        // March, the day the report is computed for.
        OpportunityStore::saveOpportunity(*db, found, *mine.id, us, OpportunityScan::week(day("2025-03-10")),
                                          testvalues::at("2025-03-09 08:00:00.000"));

        // Two listing changes judged today: the American subtitle's helped, the British one's hurt.
        const Phrase photoUS = trackedOn(mine, us, "photo", "2025-01-15");
        const Phrase photoGB = phraseOf("photo", gb, "photo");
        track(mine, photoGB, "2025-01-15");
        // The new subtitle is the same text that the listings above hold, so on both sides the
        // changed text is still the live one. Without that the British step could not offer the
        // old subtitle back.
        experiment("us", "Edit pictures", "Filters & effects");
        experiment("gb", "Edit pictures", "Filters & effects");
        // Both countries start from the same 12, 14 and 13 in the week before the change, so the
        // two verdicts differ through the later ranks alone.
        for (const Phrase& phrase : {photoUS, photoGB})
            ranks(mine, phrase, "2025-02-03", {12, 14, 13});
        // Ranks resume on 13 February, after the change day and the two days that follow it. 8 and
        // 9 are better than 12 to 14 and make a verdict; Britain's 20 and 22 are worse and make an
        // undoChange.
        ranks(mine, photoUS, "2025-02-13", {8, 9});
        ranks(mine, photoGB, "2025-02-13", {20, 22});
    }

    // The subtitle changed on 2025-02-10, judged four weeks later, today.
    void experiment(const std::string& country, const std::string& before, const std::string& after) const {
        // The event has to be stored first, since the experiment is saved with its id.
        const ChangeEvent change = event(mine, country, ListingField::subtitle, before, after, "2025-02-10");
        ExperimentStore::save(*db, Experiment{std::nullopt, *change.id, *mine.id, country, day("2025-02-10"),
                                              day("2025-03-10")});
    }
};

// The kinds by their names in the kept report, in the order of their raw values.
constexpr std::array<const char*, NextStep::kindCount> kindNames = {
    "undoChange",       "lostGround",    "localWords",     "nearTop10",     "competitorsAhead",
    "wastedCharacters", "storeCorrects", "competitorWord", "betterKeyword", "verdict"};

// An absent value is written as null, not left out, so a step in the file shows the same keys
// whether or not a reading is there.
template <typename Value>
JSON optional(const std::optional<Value>& value) {
    return value ? JSON(*value) : JSON(nullptr);
}
// For values that need their own writer; the writer is not called when there is no value, so it
// can take a plain reference.
template <typename Value, typename Write>
JSON optional(const std::optional<Value>& value, Write write) {
    return value ? write(*value) : JSON(nullptr);
}
template <typename Value, typename Write>
JSON each(const std::vector<Value>& values, Write write) {
    // Starts as an array because a default JSON value is null, and an empty vector would then be
    // written as null and look like an absent reading.
    JSON all = JSON::array();
    for (const Value& value : values)
        all.push_back(write(value));
    return all;
}

JSON weekJSON(const WeekRanks& week) {
    // A braced list of name and value pairs becomes a JSON object; the functions below build their
    // objects in the same way. A day without a status is written as null, so the others keep their
    // places.
    return {{"days", week.days},
            {"statuses", each(week.statuses, [](const auto& status) { return optional(status); })},
            {"median", week.median},
            {"counted", week.counted},
            {"cap", week.cap}};
}
JSON placeJSON(const SerpPlace& place) {
    return {{"name", place.name}, {"rank", place.rank}, {"isYou", place.isYou}, {"day", place.day}};
}
JSON marketJSON(const MarketReading& market) {
    return {{"country", market.country},
            {"phraseID", market.phraseID},
            {"week", optional(market.week, weekJSON)},
            {"weekBefore", optional(market.weekBefore, weekJSON)},
            {"tenth", optional(market.tenth, placeJSON)},
            {"rivals", each(market.rivals, placeJSON)},
            {"movers", each(market.movers,
                            [](const Mover& mover) {
                                // The type is spelled out because a lambda cannot deduce its
                                // return type from a bare braced list.
                                return JSON{{"name", mover.name},
                                            {"from", optional(mover.from)},
                                            {"to", mover.to},
                                            {"enteredTop10", mover.enteredTop10}};
                            })},
            {"status", optional(market.status)},
            {"day", optional(market.day)}};
}
JSON placementJSON(const NextStep::Placement& placement) {
    // Placement holds one of several alternatives. A Put is written with its words and target;
    // whatever else it holds is written as a move, with the slot that slot() gives.
    if (const auto* put = std::get_if<NextStep::Placement::Put>(&placement.value))
        return {{"put", put->words}, {"into", put->into}};
    return {{"move", true}, {"into", placement.slot()}};
}
JSON draftJSON(const ListingDraft& draft) {
    return {{"appID", draft.appID},
            {"store", storedValue(draft.store)},
            {"language",
             {{"country", draft.language.country},
              {"locale", draft.language.locale},
              {"countries", draft.language.countries}}},
            {"fields", each(draft.fields,
                            [](const ListingDraft::Field& field) {
                                return JSON{{"slot", field.slot},
                                            {"live", optional(field.live)},
                                            {"text", optional(field.text)},
                                            {"added", field.added},
                                            {"removed", field.removed}};
                            })},
            {"readOn", optional(draft.readOn)},
            {"shownName", optional(draft.shownName)},
            {"shownSecond", optional(draft.shownSecond)}};
}
JSON targetJSON(const TrackTarget& target) {
    // The member ends in an underscore because concept is a keyword since C++20; the key in the
    // file does without it.
    return {{"text", target.text}, {"concept", target.concept_}, {"market", target.market}};
}
JSON correctionJSON(const CorrectionReading& correction) {
    return {{"typed", correction.typed},
            {"corrected", correction.corrected},
            {"since", correction.since},
            {"inListing", optional(correction.inListing)}};
}
JSON usageJSON(const WordUsage& usage) {
    return {{"apps", usage.apps}, {"keywords", usage.keywords}, {"namesOnly", usage.namesOnly}};
}
JSON wastedJSON(const WastedReading& wasted) {
    return {{"locale", wasted.locale},
            {"readOn", wasted.readOn},
            {"inName", wasted.inName},
            {"inSubtitle", wasted.inSubtitle},
            {"inNameAndSubtitle", wasted.inNameAndSubtitle},
            {"duplicates", wasted.duplicates},
            {"plurals", each(wasted.plurals,
                             [](const WastedReading::Plural& plural) {
                                 return JSON{{"plural", plural.plural}, {"singular", plural.singular}};
                             })},
            {"spaces", wasted.spaces},
            {"commas", wasted.commas},
            {"kept", wasted.kept},
            {"freed", wasted.freed},
            {"removed", wasted.removed}};
}
JSON verdictJSON(const VerdictReading& verdict) {
    // Shared by the helped and hurt lists, so a keyword has the same shape in both. The unchanged
    // ones have no list, just the count in same.
    const auto keyword = [](const VerdictReading::Keyword& keyword) {
        return JSON{{"phraseID", keyword.phraseID},
                    {"phrase", keyword.phrase},
                    {"before", keyword.before},
                    {"after", keyword.after}};
    };
    return {{"experimentID", verdict.experimentID}, {"field", storedValue(verdict.field)},
            {"country", verdict.country},           {"before", optional(verdict.before)},
            {"after", optional(verdict.after)},     {"changedOn", verdict.changedOn},
            {"verdictOn", verdict.verdictOn},       {"helped", each(verdict.helped, keyword)},
            {"hurt", each(verdict.hurt, keyword)},  {"same", verdict.same},
            {"undoable", verdict.undoable}};
}
JSON localWordsJSON(const LocalWordsReading& reading) {
    return each(reading.words, [](const LocalWordsReading::Word& word) {
        return JSON{{"text", word.text},       {"concept", word.concept_},    {"from", word.from},
                    {"foreign", word.foreign}, {"countries", word.countries}, {"phraseIDs", word.phraseIDs}};
    });
}
JSON betterJSON(const BetterKeywordReading& better) {
    return each(better.markets, [](const BetterKeywordReading::Market& market) {
        return JSON{{"country", market.country},
                    {"popularity", optional(market.popularity)},
                    {"estimated", market.estimated},
                    {"yourPopularity", optional(market.yourPopularity)},
                    {"difficulty", optional(market.difficulty)},
                    {"yourDifficulty", optional(market.yourDifficulty)},
                    {"rank", optional(market.rank)},
                    {"depth", market.depth},
                    {"popularAndEasier", market.popularAndEasier},
                    {"alreadyRanks", market.alreadyRanks},
                    {"searchedOn", market.searchedOn}};
    });
}
JSON linesJSON(const std::vector<StepLine>& lines) {
    // Lines of text go through DataTables::rendered, so a change in that rendering also shows up
    // as a change in the report.
    return each(lines, [](const StepLine& line) { return DataTables::rendered(line); });
}

// Every field of the step, then the texts the page shows of it.
JSON stepJSON(const NextStep& step, Day today) {
    // The kind is written by name, looked up by its raw value, so the order of kindNames decides
    // which name a step gets. The lookup with at throws for a value beyond the table instead of
    // reading past its end.
    return {{"id", step.id},
            {"kind", kindNames.at(static_cast<size_t>(NextStep::rawValue(step.kind)))},
            {"app", step.app},
            {"word", optional(step.word)},
            {"countries", step.countries},
            {"markets", each(step.markets, marketJSON)},
            {"placement", optional(step.placement, placementJSON)},
            {"popularity", optional(step.popularity)},
            {"order", step.order},
            {"drafts", each(step.drafts, draftJSON)},
            {"track", each(step.track, targetJSON)},
            {"correction", optional(step.correction, correctionJSON)},
            {"usage", optional(step.usage, usageJSON)},
            {"wasted", optional(step.wasted, wastedJSON)},
            {"verdict", optional(step.verdict, verdictJSON)},
            {"localWords", optional(step.localWords, localWordsJSON)},
            {"better", optional(step.better, betterJSON)},
            {"legend", step.legend()},
            {"title", step.title()},
            {"evidence", linesJSON(step.evidence(today))},
            {"edit", linesJSON(step.edit())}};
}

JSON reportJSON(const NextStepsReport& report) {
    // Each step's evidence is worded for the report's own day, not for the clock, so the texts
    // come out the same on whatever day the test runs.
    return {{"day", report.day},
            {"firstMeasured", optional(report.firstMeasured)},
            {"olderMeasurements", report.olderMeasurements},
            {"measuredDays", report.measuredDays},
            {"steps", each(report.steps, [&](const NextStep& step) { return stepJSON(step, report.day); })}};
}

// Keeps the order of the steps, so comparing two such lists checks which steps there are and how
// they are sorted.
std::vector<std::string> idsOf(const JSON& report) {
    std::vector<std::string> ids;
    for (const JSON& step : report.at("steps"))
        ids.push_back(step.at("id").get<std::string>());
    return ids;
}

TEST(WholeReport, EveryStepOfAFixedDatabaseAsKept) {
    const ReportRig rig;
    const JSON computed = reportJSON(NextSteps::compute(rig.db, day("2025-03-10")));
    const std::filesystem::path kept =
        std::filesystem::path(testpaths::fixtures()) / "next-steps" / "report.json";
    // Being set is enough, whatever the value: 0 or an empty string also writes the file.
    if (std::getenv("KELDRA_WRITE_REPORT")) {
        testfiles::write(kept, computed.dump(2) + "\n");
        // Leaves the test here, so a run that wrote the file is reported as skipped and not as a
        // comparison that passed.
        GTEST_SKIP() << "written: " << kept;
    }
    const std::string text = testfiles::text(kept);
    // Stops before the parser, which would throw on empty text and hide that the file could not be
    // found or read.
    ASSERT_FALSE(text.empty()) << "no kept report at " << kept;
    const JSON expected = JSON::parse(text);

    // The fixture is what makes the file worth keeping: every kind of step is in it.
    std::set<std::string> kinds;
    for (const JSON& step : computed.at("steps"))
        kinds.insert(step.at("kind").get<std::string>());
    // Comparing sets means repeated kinds do no harm, but a rule that no longer finds anything in
    // the fixture fails here, even if the kept file agrees with the result.
    EXPECT_EQ(kinds, std::set<std::string>(kindNames.begin(), kindNames.end()));

    for (const char* field : {"day", "firstMeasured", "olderMeasurements", "measuredDays"})
        EXPECT_EQ(computed.at(field), expected.at(field)) << field;
    // Must stop the test on a difference: the loop below pairs steps by index, and with another
    // count or order it would compare unrelated steps or run past the kept ones.
    ASSERT_EQ(idsOf(computed), idsOf(expected)) << "the steps and their order";
    // Field by field, each shown whole, so that a difference reads as a diff of one field of one step.
    for (size_t index = 0; index < computed.at("steps").size(); ++index) {
        const JSON& got = computed.at("steps")[index];
        const JSON& want = expected.at("steps")[index];
        // A field that the kept step lacks reads as null here, so a new field with a value fails
        // with that value shown against null.
        for (const auto& [field, value] : got.items())
            EXPECT_EQ(value.dump(2), want.value(field, JSON()).dump(2))
                << "step " << got.at("id") << ", field " << field;
        // The other direction: the loop above runs over the computed fields and would not notice
        // one that exists in the file alone.
        for (const auto& [field, value] : want.items())
            EXPECT_TRUE(got.contains(field)) << "step " << got.at("id") << " lacks the kept field " << field;
    }
}

}  // namespace WholeReportTests
}  // namespace quorvel
