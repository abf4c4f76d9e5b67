/*
 * Follows an observation status through its two written forms, JSON and the StatusColumns of a
 * database row, and then checks the records that surround it. The jsonForms table is shared: the
 * JSON, hashing, case-name and column tests all walk it, so a new form added there is covered by
 * each of them. Row tests start from one valid observation row and change single columns to see
 * which error comes out. The last parts cover search entries, search pages and the equality and
 * catching of ParseError.
 */
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unordered_set>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Database/RecordRows.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "support/RecordRows.h"

namespace ObservationStatusTests {

using namespace quorvel;
using quorvel::testing::corruptText;
using quorvel::testing::decodeRow;
using quorvel::testing::RowColumns;
using quorvel::testing::withColumns;

using S = ObservationStatus;

// Every case, with and without its optional values.
const std::pair<ObservationStatus, const char*> jsonForms[] = {
    {S::measured(3), R"({"measured":{"rank":3}})"},
    {S::measured(3, 2, 5), R"({"measured":{"rank":3,"min":2,"max":5}})"},
    {S::measured(1, 1, std::nullopt), R"({"measured":{"rank":1,"min":1}})"},
    {S::notRanked(250), R"({"notRanked":{"cap":250}})"},
    {S::corrected("photo editor"), R"({"corrected":{"to":"photo editor"}})"},
    {S::corrected("fotos", 4), R"({"corrected":{"to":"fotos","rank":4}})"},
    {S::suspect("cross-check", 7), R"({"suspect":{"reason":"cross-check","rank":7}})"},
    {S::suspect("canary"), R"({"suspect":{"reason":"canary"}})"},
    {S::failed(FailureReason::formatChanged), R"({"failed":{"_0":"formatChanged"}})"},
    {S::failed(FailureReason::offline), R"({"failed":{"_0":"offline"}})"},
    {S::skipped(SkipReason::noRunThatDay), R"({"skipped":{"_0":"noRunThatDay"}})"},
};

// Hands back the error that reading the text raises, so that tests can look at its kind and
// description. Only DecodingError is caught; another exception would end the calling test.
DecodingError decodingError(std::string_view text) {
    try {
        parseJSON(text).get<ObservationStatus>();
    } catch (const DecodingError& error) {
        return error;
    }
    ADD_FAILURE() << "decoded: " << text;
    // ADD_FAILURE records the failure but does not leave the function, so a value must still be
    // returned. The test is already marked as failed by then.
    return DecodingError(DecodingError::Kind::dataCorrupted, "");
}

TEST(ObservationStatus, JSONFormsAndRoundTrips) {
    for (const auto& [status, text] : jsonForms) {
        // An exact comparison, so key order and the omission of absent optionals are both fixed: a
        // minimum without a maximum writes "min" and no "max" key.
        EXPECT_EQ(writeJSON(JSON(status)), text);
        EXPECT_EQ(parseJSON(text).get<ObservationStatus>(), status) << text;
    }
}

TEST(ObservationStatus, EqualityAndHashTakeTheCaseAndEveryValue) {
    EXPECT_NE(S::measured(3), S::measured(3, 2, 5));
    // Both hold the same text and rank, so only the case tells them apart.
    EXPECT_NE(S::corrected("x", 3), S::suspect("x", 3));
    EXPECT_NE(S::failed(FailureReason::offline), S::failed(FailureReason::blocked));
    EXPECT_EQ(S::corrected("x"), S::corrected("x", std::nullopt));
    // Each status goes in twice, once built directly and once read from JSON. The set ends with
    // one entry per form only if equal statuses also hash alike and no two forms are equal.
    std::unordered_set<ObservationStatus> set;
    for (const auto& [status, text] : jsonForms) {
        set.insert(status);
        set.insert(parseJSON(text).get<ObservationStatus>());
    }
    EXPECT_EQ(set.size(), std::size(jsonForms));
}

TEST(ObservationStatus, CaseQueries) {
    const ObservationStatus status = S::measured(3, 2, 5);
    // Fatal, because the next line dereferences the pointer. Asking for a case the status does not
    // hold gives null, as with NotRanked below.
    ASSERT_NE(status.get<S::Measured>(), nullptr);
    EXPECT_EQ(status.get<S::Measured>()->max, 5);
    EXPECT_EQ(status.get<S::NotRanked>(), nullptr);
    // Matched to jsonForms by index, so a form inserted there needs its name at the same place
    // here.
    const char* names[] = {"measured", "measured", "measured", "notRanked", "corrected", "corrected",
                           "suspect",  "suspect",  "failed",   "failed",    "skipped"};
    for (size_t i = 0; i < std::size(jsonForms); ++i)
        EXPECT_EQ(jsonForms[i].first.caseName(), names[i]);
}

TEST(ObservationStatus, ReadingIgnoresOtherKeysAndReadsMissingOptionalsAsAbsent) {
    // Only known case names count towards the one key required. "note" and the wrongly capitalised
    // "Measured" are passed over, which leaves a single case in each text. An optional given as
    // null reads as absent, and unknown keys inside the case are ignored too.
    const std::pair<const char*, ObservationStatus> cases[] = {
        {R"({"note":1,"corrected":{"to":"x"}})", S::corrected("x")},
        {R"({"measured":{"rank":3,"min":null,"extra":"y"}})", S::measured(3)},
        {R"({"Measured":{"rank":1},"skipped":{"_0":"marketDisabled"}})",
         S::skipped(SkipReason::marketDisabled)},
    };
    for (const auto& [text, status] : cases)
        EXPECT_EQ(parseJSON(text).get<ObservationStatus>(), status) << text;
}

TEST(ObservationStatus, ReadingFailures) {
    // No known key and two known keys give the same message.
    const char* oneKey = "Invalid number of keys found, expected one.";
    EXPECT_EQ(decodingError("{}").description(), oneKey);
    EXPECT_EQ(decodingError(R"({"measured":{"rank":1},"failed":{"_0":"offline"}})").description(), oneKey);
    EXPECT_EQ(decodingError("{}").kind(), DecodingError::Kind::typeMismatch);

    // Required values must be present and of the right type: "min" and "max" do not make up for a
    // missing "rank", and the cap "250" as a string is refused. Failure and skip reasons are
    // separate sets, so "offline" is valid under "failed" but corrupt under "skipped".
    const std::pair<const char*, DecodingError::Kind> cases[] = {
        {R"({"measured":{}})", DecodingError::Kind::keyNotFound},
        {R"({"measured":{"min":1,"max":2}})", DecodingError::Kind::keyNotFound},
        {R"({"notRanked":{"cap":"250"}})", DecodingError::Kind::typeMismatch},
        {R"({"corrected":{"rank":2}})", DecodingError::Kind::keyNotFound},
        {R"({"suspect":{"rank":2}})", DecodingError::Kind::keyNotFound},
        {R"({"failed":{}})", DecodingError::Kind::keyNotFound},
        {R"({"failed":{"_0":"FormatChanged"}})", DecodingError::Kind::dataCorrupted},
        {R"({"skipped":{"_0":"offline"}})", DecodingError::Kind::dataCorrupted},
        {R"({"measured":3})", DecodingError::Kind::typeMismatch},
        {R"(["measured"])", DecodingError::Kind::typeMismatch},
    };
    for (const auto& [text, kind] : cases)
        EXPECT_EQ(decodingError(text).kind(), kind) << text;
}

// --- Stored form ------------------------------------------------------------------------------------

TEST(StatusColumns, EveryStatusReadsBackEqual) {
    // Storing must lose nothing, including which optionals were absent.
    for (const auto& [status, text] : jsonForms)
        EXPECT_EQ(StatusColumns::of(status).status(), status) << text;
    // The detail column is shared: it holds the cap as decimal text, the corrected phrase, or the
    // name of a reason, depending on the kind. The rank column stays empty for notRanked, so a cap
    // cannot be taken for a rank.
    EXPECT_EQ(StatusColumns::of(S::notRanked(250)),
              (StatusColumns{"notRanked", std::nullopt, std::nullopt, std::nullopt, "250"}));
    EXPECT_EQ(StatusColumns::of(S::measured(3, 2, 5)), (StatusColumns{"measured", 3, 2, 5, std::nullopt}));
    EXPECT_EQ(StatusColumns::of(S::corrected("x", 4)),
              (StatusColumns{"corrected", 4, std::nullopt, std::nullopt, "x"}));
    EXPECT_EQ(StatusColumns::of(S::failed(FailureReason::runFailed)),
              (StatusColumns{"failed", std::nullopt, std::nullopt, std::nullopt, "runFailed"}));
}

TEST(StatusColumns, ReadingRules) {
    // One set of columns with its expected outcome, which is either a status or the text of the
    // StorageError.
    struct Case {
        StatusColumns columns;
        std::optional<ObservationStatus> status;  // absent: the corrupt text below
        const char* text;
    };
    // Short name that fits the optional numbers, the optional detail and the optional status
    // alike, which keeps the rows below readable.
    const std::nullopt_t null = std::nullopt;
    // Columns that a kind does not use are ignored, such as the detail of measured or the rank of
    // notRanked. A cap is an optional single sign followed by digits only: "+250" reads as 250 and
    // "-3" as -3, but "+-5", " 250" and "25x" fail. Ranks and range ends run from 1 to 10000, so
    // 10000 passes while 10001, 0 and -1 fail. A cap shares the upper limit but reports its own
    // text. The largest 64-bit rank must be refused, not wrapped into a small number.
    const Case cases[] = {
        {{"measured", null, 1, 2, null}, null, "measured without rank"},
        {{"measured", 2, null, null, "ignored"}, S::measured(2), ""},
        {{"notRanked", null, null, null, null}, null, "notRanked cap"},
        {{"notRanked", null, null, null, "25x"}, null, "notRanked cap"},
        {{"notRanked", null, null, null, ""}, null, "notRanked cap"},
        {{"notRanked", null, null, null, " 250"}, null, "notRanked cap"},
        {{"notRanked", null, null, null, "+-5"}, null, "notRanked cap"},
        {{"notRanked", null, null, null, "+250"}, S::notRanked(250), ""},
        {{"notRanked", 9, null, null, "-3"}, S::notRanked(-3), ""},
        {{"corrected", null, null, null, null}, S::corrected(""), ""},
        {{"corrected", 6, 1, 9, "x"}, S::corrected("x", 6), ""},  // no range outside measured
        {{"suspect", 2, null, null, null}, S::suspect("", 2), ""},
        {{"failed", null, null, null, null}, null, "failure reason"},
        {{"failed", null, null, null, "Offline"}, null, "failure reason"},
        {{"failed", null, null, null, "noRunThatDay"}, null, "failure reason"},
        {{"skipped", null, null, null, "offline"}, null, "skip reason"},
        {{"skipped", null, null, null, "notTrackedYet"}, S::skipped(SkipReason::notTrackedYet), ""},
        {{"Measured", 1, null, null, null}, null, "status kind"},
        {{"", 1, null, null, null}, null, "status kind"},
        {{"measured", 10000, 1, 10000, null}, S::measured(10000, 1, 10000), ""},
        {{"measured", 10001, null, null, null}, null, "rank out of bounds"},
        {{"measured", 3, 0, 5, null}, null, "rank out of bounds"},
        {{"corrected", -1, null, null, "x"}, null, "rank out of bounds"},
        {{"suspect", 9223372036854775807, null, null, "canary"}, null, "rank out of bounds"},
        {{"notRanked", null, null, null, "10001"}, null, "notRanked cap"},
    };
    for (const auto& c : cases) {
        // NULL is spelled out so that a missing detail can be told from an empty one in the
        // failure message.
        std::string where = c.columns.kind + "/" + c.columns.detail.value_or("NULL");
        if (c.status) {
            EXPECT_EQ(c.columns.status(), *c.status) << where;
            // The rest of the loop body expects an error, so a row with a readable status must
            // stop here.
            continue;
        }
        try {
            c.columns.status();
            ADD_FAILURE() << "read: " << where;
        } catch (const StorageError& error) {
            EXPECT_EQ(error.text(), c.text) << where;
        }
    }
}

namespace {

// Column values are SQL literals, which is why texts carry their own single quotes and NULL is a
// bare word. The row is valid as it stands; tests replace single columns through withColumns, so
// each error can be traced to the change made.
const RowColumns observationRow = {
    {"day", "'2024-03-05'"},
    {"app_id", "1"},
    {"phrase_id", "2"},
    {"sample", "-1"},
    {"status_kind", "'measured'"},
    {"rank", "4"},
    {"rank_min", "3"},
    {"rank_max", "6"},
    {"detail", "NULL"},
    {"samples", "3"},
    {"total_count", "NULL"},
    {"measured_at", "'2024-03-05 10:11:12.345'"},
    {"source", "'appstore-native'"},
    {"raw_ref", "'2024-03-05/ios/us/0123456789abcdef.gz'"},
    {"run_id", "NULL"},
};

}  // namespace

TEST(RankObservation, RowDecoding) {
    // The stored time is read as UTC with its milliseconds: 10:11:12.345 on that day is
    // 1709633472345 ms after the epoch. Sample -1 in the row is the value of
    // RankObservation::final. The NULL columns total_count and run_id leave their members at the
    // defaults.
    const RankObservation expected{.day = Day{2024, 3, 5},
                                   .appID = 1,
                                   .phraseID = 2,
                                   .sample = RankObservation::final,
                                   .status = S::measured(4, 3, 6),
                                   .samples = 3,
                                   .measuredAt = Instant(std::chrono::milliseconds(1709633472345)),
                                   .source = "appstore-native",
                                   .rawRef = "2024-03-05/ios/us/0123456789abcdef.gz"};
    EXPECT_EQ(decodeRow<RecordRows::rankObservation>(observationRow), expected);

    // The range columns are read only for measured: whatever they hold elsewhere is ignored.
    RankObservation failed = decodeRow<RecordRows::rankObservation>(withColumns(
        observationRow,
        {{"status_kind", "'failed'"}, {"rank", "NULL"}, {"rank_min", "'junk'"}, {"detail", "'dayEnded'"}}));
    EXPECT_EQ(failed.status, S::failed(FailureReason::dayEnded));

    // Two rows carry two faults each, to fix the order of reading: the day comes before the
    // status, and the status before app_id. The text "(decoded)" in the last row means that no
    // corruption was reported, since a corrected status without detail reads as an empty phrase.
    const std::pair<std::map<std::string, std::string>, const char*> corrupt[] = {
        {{{"day", "'2024-02-30'"}}, "observation day"},
        {{{"day", "'x'"}, {"status_kind", "'nope'"}}, "observation day"},  // the day is read first
        {{{"rank", "NULL"}}, "measured without rank"},
        {{{"status_kind", "'notRanked'"}, {"detail", "NULL"}}, "notRanked cap"},
        {{{"status_kind", "'skipped'"}, {"detail", "'blocked'"}}, "skip reason"},
        {{{"status_kind", "'nope'"}, {"app_id", "NULL"}}, "status kind"},  // before the other columns
        {{{"status_kind", "'corrected'"}, {"detail", "NULL"}}, "(decoded)"},
    };
    for (const auto& [changes, text] : corrupt) {
        EXPECT_EQ(corruptText<RecordRows::rankObservation>(withColumns(observationRow, changes)), text)
            << text;
    }
    // A NULL in a required column and an unreadable time surface as SQLiteError, not as one of the
    // corruption texts above.
    EXPECT_THROW(decodeRow<RecordRows::rankObservation>(withColumns(observationRow, {{"source", "NULL"}})),
                 SQLiteError);
    EXPECT_THROW(
        decodeRow<RecordRows::rankObservation>(withColumns(observationRow, {{"measured_at", "'yesterday'"}})),
        SQLiteError);
}

// --- Search pages -----------------------------------------------------------------------------------

TEST(SearchEntry, JSONForms) {
    // An absent subtitle gets no key, while an empty one is written as "". The two stay distinct
    // after reading back.
    const std::pair<SearchEntry, const char*> cases[] = {
        {{"123", "Pixel", std::nullopt}, R"({"id":"123","name":"Pixel"})"},
        {{"com.x", "Pixel", "Photo editor"}, R"({"id":"com.x","name":"Pixel","subtitle":"Photo editor"})"},
        {{"1", "", ""}, R"({"id":"1","name":"","subtitle":""})"},
    };
    for (const auto& [entry, text] : cases) {
        EXPECT_EQ(writeJSON(JSON(entry)), text);
        EXPECT_EQ(parseJSON(text).get<SearchEntry>(), entry);
    }
    // Null is accepted on reading although the writer leaves the key out.
    EXPECT_EQ(parseJSON(R"({"id":"1","name":"A","subtitle":null})").get<SearchEntry>(),
              (SearchEntry{"1", "A", std::nullopt}));
    // The name is required, and a numeric id is not converted to a string.
    EXPECT_THROW(parseJSON(R"({"id":"1"})").get<SearchEntry>(), DecodingError);
    EXPECT_THROW(parseJSON(R"({"id":1,"name":"A"})").get<SearchEntry>(), DecodingError);

    // Three entries go in, two of them equal, so hashing and equality must agree for two to
    // remain.
    std::unordered_set<SearchEntry> entries = {cases[0].first, cases[0].first, cases[1].first};
    EXPECT_EQ(entries.size(), 2u);
}

TEST(SearchPage, EqualityTakesEveryField) {
    // Each copy below differs from this page in one field only, so an equality that skipped that
    // field would be caught.
    const SearchPage page{
        .ids = {"1", "2"}, .totalCount = 2, .top = {{"1", "A", std::nullopt}}, .faces = {{"1", {}}}};
    SearchPage otherFaces = page;
    // The key "1" already exists, so this changes a rating inside an entry and does not add one.
    // Equality therefore has to look into the faces, not just at their keys.
    otherFaces.faces["1"].rating = 4.5;
    EXPECT_NE(otherFaces, page);
    SearchPage otherEcho = page;
    otherEcho.termEcho = "photo";
    EXPECT_NE(otherEcho, page);
    EXPECT_EQ(SearchPage(page), page);
}

// --- ParseError -------------------------------------------------------------------------------------

TEST(ParseError, CasesAndEquality) {
    EXPECT_EQ(ParseError::missing("root"), ParseError::missing("root"));
    EXPECT_NE(ParseError::missing("root"), ParseError::malformed("root"));
    EXPECT_NE(ParseError::termMismatch("a", "b"), ParseError::termMismatch("a", "c"));
    // The same two strings under different cases must differ, so comparing the values alone is not
    // enough.
    EXPECT_NE(ParseError::termMismatch("a", "b"), ParseError::storefrontMismatch("a", "b"));
    EXPECT_EQ(ParseError::serverError(503), ParseError::serverError(503));
    EXPECT_NE(ParseError::serverError(503), ParseError::serverError(500));

    try {
        // Caught through a reference to the base class, which keeps the thrown object's own type.
        // That is what lets the dynamic_cast below recover the ParseError and its values.
        throw ParseError::storefrontMismatch("143441", "143442");
    } catch (const Error& error) {
        const auto* parse = dynamic_cast<const ParseError*>(&error);
        ASSERT_NE(parse, nullptr);
        // Fatal, as the next line reads through the pointer. The second argument of
        // storefrontMismatch is the one stored as got.
        ASSERT_NE(parse->get<ParseError::StorefrontMismatch>(), nullptr);
        EXPECT_EQ(parse->get<ParseError::StorefrontMismatch>()->got, "143442");
        EXPECT_EQ(parse->get<ParseError::Missing>(), nullptr);
        EXPECT_STRNE(error.what(), "");
    }
}

}  // namespace ObservationStatusTests
