// The words of a next step: evidence and edit lines, their merging, and the export table.
#include <gtest/gtest.h>

#include "QuorvelCore/NextSteps/DataTables+NextSteps.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::day;

// The fixed day that the sentences and weeks below are measured from. The tests do not depend on
// the clock.
const Day today = day("2025-03-10");

// Pass std::nullopt for steps that are not about one keyword, such as verdicts and wasted
// characters. The app's name has a colon so that the export test can check the short form, "Calm".
NextStep stepOf(NextStep::Kind kind, std::optional<std::string> word = "collage") {
    TrackedApp app;
    app.id = 1;
    app.name = "Calm: Sleep Sounds";
    return NextStep("id", kind, app, std::move(word), {"us"});
}

// Keeps the sentences and drops countries and weeks, for tests where the wording alone matters.
std::vector<std::string> texts(const std::vector<StepLine>& lines) {
    std::vector<std::string> all;
    for (const StepLine& line : lines)
        all.push_back(line.text);
    return all;
}

// The median is set directly and no daily statuses are filled in, so the two need not agree. The
// days run from 2025-03-04 to 2025-03-10, both included; a test that needs daily values adds them
// itself.
WeekRanks weekWithMedian(double median) {
    WeekRanks week;
    week.median = median;
    week.cap = 250;
    week.days = today.adding(-6).through(today);
    return week;
}

// The country code fills both arguments of the language. The edit lines take their countries from
// it, which is how "fr" and "be" reach the merged line further down.
ListingDraft draftFor(const std::string& country, std::vector<ListingDraft::Field> fields) {
    ListingDraft draft;
    draft.language = ProposalLanguage(country, country);
    draft.fields = std::move(fields);
    return draft;
}

TEST(NextStepTexts, NearTopTenRanksAndTheTenthPlace) {
    NextStep step = stepOf(NextStep::Kind::nearTop10);
    MarketReading whole("us", 1);
    whole.week = weekWithMedian(12);
    // The place is marked as the user's, so the sentence says "your app" and leaves the name
    // "Rival" out. Its day is the report's, which gives "10th today" instead of a date.
    whole.tenth = SerpPlace{"Rival", 10, true, today};
    MarketReading half("gb", 2);
    // A whole median is written as an ordinal, 12th, but a half has none and appears as 11.5.
    half.week = weekWithMedian(11.5);
    half.tenth = SerpPlace{"Rival", 10, false, day("2025-03-09")};
    step.markets = {whole, half};
    step.popularity = 35;
    const std::vector<StepLine> lines = step.evidence(today);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "Middle rank over the last 7 days: 12th. 10th today: your app.");
    EXPECT_EQ(lines[0].countries, (std::vector<std::string>{"us"}));
    EXPECT_TRUE(lines[0].week);
    EXPECT_EQ(lines[1].text, "Middle rank over the last 7 days: 11.5. 10th on " +
                                 Strings::shortDay(day("2025-03-09")) + ": Rival.");
    // Popularity belongs to the step and not to one market, so its line comes last and has neither
    // country nor week.
    EXPECT_EQ(lines[2], StepLine(std::vector<std::string>{}, std::nullopt, "Apple popularity: 35."));
}

TEST(NextStepTexts, AVerdictListsTheChangeTheKeywordsAndTheMethod) {
    NextStep step = stepOf(NextStep::Kind::verdict, std::nullopt);
    VerdictReading verdict;
    verdict.field = ListingField::subtitle;
    verdict.country = "fr";
    verdict.before = "Old";
    verdict.after = "New";
    verdict.changedOn = day("2025-02-10");
    // Exactly 28 days after the change, matching "day 28" in the last sentence.
    verdict.verdictOn = day("2025-03-10");
    verdict.helped = {{1, "photo", 13, 8.5}};
    // Both hurt keywords are expected before the helped one, although helped is filled first.
    // Averages keep their half, as in 12.5.
    verdict.hurt = {{2, "edit", 10, 12.5}, {3, "frame", 20, 24}};
    step.verdict = verdict;
    const std::string changed = Strings::shortDay(day("2025-02-10"));
    EXPECT_EQ(texts(step.evidence(today)),
              (std::vector<std::string>{
                  "Change of " + changed + " (" + Strings::countryName("fr") + "): “New” replaced “Old”.",
                  "Hurt “edit”: from 10 to 12.5 on average.", "Hurt “frame”: from 20 to 24 on average.",
                  "Helped “photo”: from 13 to 8.5 on average.",
                  "Verdict on day 28 (" + Strings::shortDay(today) +
                      "): the 7 days before the change against days 3 to 28 after it."}));
    EXPECT_EQ(step.title(), "Keep your new subtitle");
    EXPECT_EQ(texts(step.edit()), (std::vector<std::string>{"Nothing to change."}));

    NextStep description = stepOf(NextStep::Kind::undoChange, std::nullopt);
    // The same reading is used again with another field. A description is kept as a fingerprint,
    // so the old and new texts cannot be quoted: the evidence just names the field, and the edit
    // says that it cannot be put back.
    verdict.field = ListingField::descriptionHash;
    verdict.helped.clear();
    description.verdict = verdict;
    EXPECT_EQ(description.evidence(today).front().text,
              "Change of " + changed + " (" + Strings::countryName("fr") + "): your description.");
    EXPECT_EQ(texts(description.edit()),
              (std::vector<std::string>{
                  "A description can’t be put back from here: Keldra keeps only its fingerprint."}));
}

TEST(NextStepTexts, DraftLinesAndTheirCountries) {
    NextStep step = stepOf(NextStep::Kind::nearTop10);
    step.placement = NextStep::Placement::put({"collage"}, ListingSlot::subtitle);
    // The current text has 12 characters, and adding a comma, a space and "collage" makes 12 + 2 +
    // 7 = 21. Those are the two counts in the expected sentence.
    const ListingDraft::Field subtitle{
        ListingSlot::subtitle, "Photo editor", "Photo editor, collage", {"collage"}, {}};
    step.drafts = {draftFor("fr", {subtitle})};
    const std::string room = "Subtitle: 12/30 characters. With “collage”: 21/30.";
    // With a single draft the line names no country, since there is no other to tell it from.
    // Countries appear once there are two drafts, and equal sentences are then joined in draft
    // order.
    EXPECT_EQ(step.edit(), (std::vector<StepLine>{StepLine(std::vector<std::string>{}, std::nullopt, room)}));

    // Two drafts with the same sentence: one line for France then Belgium.
    step.drafts = {draftFor("fr", {subtitle}), draftFor("be", {subtitle})};
    EXPECT_EQ(step.edit(),
              (std::vector<StepLine>{StepLine(std::vector<std::string>{"fr", "be"}, std::nullopt, room)}));

    // A move that shortens the keyword field frees its characters; the private field has no count.
    NextStep move = stepOf(NextStep::Kind::lostGround);
    move.placement = NextStep::Placement::move(ListingSlot::subtitle);
    // The subtitle grows from 4 to 13 characters. The keyword field shrinks from 13 to 5, which
    // frees 8: the seven letters of the word and its comma.
    move.drafts = {draftFor("us", {{ListingSlot::subtitle, "Fast", "Fast, collage", {"collage"}, {}},
                                   {ListingSlot::keywords, "collage,frame", "frame", {}, {"collage"}}})};
    EXPECT_EQ(move.edit().at(0).text,
              "Subtitle: 4/30 characters. With “collage”: 13/30. Moving it frees 8 characters "
              "in your keyword field.");
    NextStep hidden = stepOf(NextStep::Kind::competitorsAhead);
    hidden.placement = NextStep::Placement::put({"collage"}, ListingSlot::keywords);
    // Neither text is known, so no field length can be given. The 8 characters come from the word
    // alone, seven letters and a comma.
    hidden.drafts = {draftFor("us", {{ListingSlot::keywords, std::nullopt, std::nullopt, {"collage"}, {}}})};
    EXPECT_EQ(hidden.edit().at(0).text,
              "“collage” takes 8 characters with its comma. Your keyword field is private: "
              "Keldra only sees it through App Store Connect.");
    // No placement and no drafts stand for a word that the listing already shows, so the edit
    // points to the keyword page.
    NextStep carried = stepOf(NextStep::Kind::lostGround);
    EXPECT_EQ(
        texts(carried.edit()),
        (std::vector<std::string>{"Your listing already carries it: open the keyword page to see the top 10 "
                                  "and what changed."}));
}

TEST(NextStepTexts, WeekLinesNeverMerge) {
    const WeekRanks week = weekWithMedian(3);
    // The first two lines have the same text and would become one for "fr" and "be" if they had no
    // week. Joining them would lose one country's ranks, so both stay. The last two are equal
    // without a week and become one, leaving three.
    const std::vector<StepLine> lines = {StepLine(std::optional<std::string>("fr"), week, "same"),
                                         StepLine(std::optional<std::string>("be"), week, "same"),
                                         StepLine(std::optional<std::string>("fr"), std::nullopt, "other"),
                                         StepLine(std::optional<std::string>("fr"), std::nullopt, "other")};
    const std::vector<StepLine> merged = StepLine::merged(lines);
    ASSERT_EQ(merged.size(), 3u);
    // Merging equal lines of one country must not list that country twice.
    EXPECT_EQ(merged[2].countries, (std::vector<std::string>{"fr"}));
}

TEST(NextStepTexts, WastedAndCorrectedLines) {
    NextStep wasted = stepOf(NextStep::Kind::wastedCharacters, std::nullopt);
    wasted.wasted = WastedReading{};
    // Spaces are the one kind of waste set here, so a single edit line is expected. The sentence
    // does not repeat the number.
    wasted.wasted->spaces = 2;
    wasted.wasted->readOn = day("2025-03-01");
    EXPECT_EQ(texts(wasted.edit()), (std::vector<std::string>{"Remove the extra spaces and commas."}));
    EXPECT_EQ(wasted.evidence(today).back().text,
              "Keyword field read in App Store Connect on " + Strings::shortDay(day("2025-03-01")) + ".");

    NextStep corrected = stepOf(NextStep::Kind::storeCorrects, "editer");
    // The slot is where the mistyped word stands in the listing. It leads to the last evidence
    // line below, about the keyword field.
    corrected.correction =
        CorrectionReading{"editer", "photo editor", day("2025-03-01"), ListingSlot::keywords};
    EXPECT_EQ(
        texts(corrected.edit()),
        (std::vector<std::string>{"Track “photo editor” to know where you stand on what the store reads."}));
    // The draft takes "editer" out and adds nothing in its place. The edit therefore asks to
    // remove the word and says that the name and subtitle already have the corrected one; without
    // a draft, it asked to track that word.
    corrected.drafts = {draftFor("us", {{ListingSlot::keywords, "editer,photo", "photo", {}, {"editer"}}})};
    EXPECT_EQ(texts(corrected.edit()),
              (std::vector<std::string>{
                  "Keywords: remove “editer”: your name and subtitle already have “photo editor”."}));
    MarketReading reading("us", 1);
    // The second argument is the app's rank in the results of the corrected word, and it gives the
    // "4th" line.
    reading.status = ObservationStatus::corrected("photo editor", 4);
    corrected.markets = {reading};
    EXPECT_EQ(texts(corrected.evidence(today)),
              (std::vector<std::string>{
                  "Since " + Strings::shortDay(day("2025-03-01")) +
                      ", the store searches “photo editor” when someone types “editer” (" +
                      Strings::countryName("us") + "): they see the results of the other word.",
                  "Your app is 4th in those results.", "“editer” is in your keyword field."}));
}

TEST(NextStepTexts, TheExportTable) {
    NextStep step = stepOf(NextStep::Kind::nearTop10);
    step.countries = {"fr"};
    MarketReading market("fr", 1);
    WeekRanks week = weekWithMedian(13);
    // One status of each sort that the Evidence cell must show: ranks as numbers, a failed reading
    // as a dash and an unranked day as ">250". The median of 13 is set apart from them and is not
    // worked out from this list.
    week.statuses = {ObservationStatus::measured(12), ObservationStatus::measured(14),
                     ObservationStatus::failed(FailureReason::transient), ObservationStatus::notRanked(250)};
    market.week = week;
    step.markets = {market};
    const DataTable table = DataTables::nextSteps({step}, today);
    EXPECT_EQ(table.name, "To Do · 2025-03-10");
    EXPECT_EQ(table.columns,
              (std::vector<std::string>{"App", "Store", "Countries", "Step", "Evidence", "Edit"}));
    // Stops the test before the row below is read, as an empty table would have none.
    ASSERT_EQ(table.rows.size(), 1u);
    const std::vector<std::string>& row = table.rows[0];
    EXPECT_EQ(row[0], "Calm");
    EXPECT_EQ(row[1], "App Store");
    EXPECT_EQ(row[2], Strings::countryName("fr"));
    // Legend and title share one cell. The step has no placement, so its title is the one about
    // being passed.
    EXPECT_EQ(row[3], "Near the Top 10 · See who passed you on “collage”");
    // The daily values go before the sentence, after the country's name, because the table has no
    // column of its own for them.
    EXPECT_EQ(row[4],
              Strings::countryName("fr") + ": 12, 14, –, >250 · Middle rank over the last 7 days: 13th.");
    EXPECT_EQ(row[5],
              "Your listing already carries it: open the keyword page to see the top 10 and what changed.");
}

}  // namespace
}  // namespace quorvel
