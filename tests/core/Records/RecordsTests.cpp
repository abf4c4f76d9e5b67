/*
 * Checks that the core record types keep their value, JSON and database forms. Most tests are
 * tables: a row pairs an input with the value, error kind or SQLite code it must give, and a loop
 * runs the table and prints the failing input. JSON cases go through decodeText and
 * decodingFailure. Database cases start from a good row held as column names and SQL literals,
 * change or drop a column, and decode it with a RecordRows function. The file-level rows are const
 * and the tests change copies of them, so the tests share no changing state and can run in any
 * order.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <unordered_set>
#include <vector>

#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Common/Concept.h"
#include "QuorvelCore/Records/Common/StoreApp.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Listings/ChangeEvent.h"
#include "QuorvelCore/Records/Listings/Experiment.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"
#include "support/RecordRows.h"

namespace RecordsTests {

using namespace quorvel;
using quorvel::testing::corruptText;
using quorvel::testing::decodeRow;
using quorvel::testing::RowColumns;
using quorvel::testing::withColumns;
using quorvel::testing::withoutColumn;

// Counts milliseconds from the Unix epoch. The row tests use at(1709633472345), which is
// 2024-03-05 10:11:12.345 UTC, so stored stamps are read as UTC and keep their milliseconds.
Instant at(int64_t millis) {
    return Instant(std::chrono::milliseconds(millis));
}

// Parses and converts in one step, so the failure tables can feed it broken text and see the error
// of either step.
template <typename T>
T decodeText(std::string_view text) {
    return parseJSON(text).get<T>();
}

// Turns the expected exception into its kind, so that a table can compare it. An exception of
// another type is not caught here and fails the test through GoogleTest.
DecodingError::Kind decodingFailure(auto&& decode) {
    try {
        decode();
    } catch (const DecodingError& error) {
        return error.kind();
    }
    // A decode that succeeds must be recorded as a failure here. The function still has to return
    // some kind, and without this line a case that expects dataCorrupted would pass although
    // nothing was thrown.
    ADD_FAILURE() << "decoded without error";
    return DecodingError::Kind::dataCorrupted;
}

// --- TrackedApp -------------------------------------------------------------------------------------

TEST(TrackedApp, DisplayName) {
    // label is optional because no label and an empty label give different results: nullopt falls
    // back to the shortened name, while "" is shown as it is.
    struct Case {
        std::string name;
        std::optional<std::string> label;
        std::string shown;
    };
    // The name is cut at whichever separator comes first, a colon or a hyphen or en dash with
    // spaces around it, and the part before it loses its spaces and tabs. " \tPixel\t : Photo" is
    // cut at the colon, which leaves " \tPixel\t " and then "Pixel". A name that starts with the
    // colon gives an empty text, not the whole name.
    const Case cases[] = {
        {"Pixel: Photo Editor", std::nullopt, "Pixel"},
        {"Pixel - Photo: Editor", std::nullopt, "Pixel"},        // the spaced hyphen comes first
        {"Pixel: Photo - Editor", std::nullopt, "Pixel"},        // the colon comes first
        {"Pixel \u2013 Photo Editor", std::nullopt, "Pixel"},    // spaced en dash
        {"Pixel\u2013Photo", std::nullopt, "Pixel\u2013Photo"},  // en dash without spaces
        {"Pixel-Photo", std::nullopt, "Pixel-Photo"},
        {":Photo Editor", std::nullopt, ""},
        {"Pixel : Photo", std::nullopt, "Pixel"},
        {" \tPixel\t : Photo", std::nullopt, "Pixel"},
        {"Pixel\n: Photo", std::nullopt, "Pixel\n"},  // line breaks are not trimmed
        {"  Pixel  ", std::nullopt, "  Pixel  "},     // no separator: shown whole, untrimmed
        {"Pixel: Photo", std::string("Mine"), "Mine"},
        {"Pixel: Photo", std::string(""), ""},  // an empty label still wins
    };
    for (const auto& c : cases) {
        TrackedApp app{.store = Store::appStore, .storeID = "1", .name = c.name, .label = c.label};
        EXPECT_EQ(app.displayName(), c.shown) << c.name;
    }
}

// A draft is known by its storeID alone: the text must start with "draft-" in lower case. Nothing
// needs to follow the hyphen, and the same letters further in, as in "x-draft-1", do not count.
TEST(TrackedApp, IsDraft) {
    const std::pair<const char*, bool> cases[] = {
        {"draft-1a2b", true}, {"draft-", true}, {"Draft-1", false}, {"123456", false}, {"x-draft-1", false}};
    for (const auto& [storeID, draft] : cases) {
        EXPECT_EQ((TrackedApp{.storeID = storeID}).isDraft(), draft) << storeID;
    }
}

TEST(TrackedApp, JSONForms) {
    // bare has neither id nor label and full has both, so the pair covers the optional keys when
    // written and when left out.
    const TrackedApp bare{.store = Store::appStore, .storeID = "123", .name = "Pixel", .isMine = true};
    const TrackedApp full{.id = 7, .store = Store::googlePlay, .storeID = "com.x", .name = "N", .label = "L"};
    const std::pair<TrackedApp, const char*> cases[] = {
        {bare, R"({"store":"ios","storeID":"123","name":"Pixel","isMine":true})"},
        {full, R"({"id":7,"store":"android","storeID":"com.x","name":"N","isMine":false,"label":"L"})"},
    };
    for (const auto& [app, text] : cases) {
        // The written text is compared character by character, so the order of the keys is fixed
        // too, not just their values. Reordering the writes breaks this test even though the JSON
        // would mean the same.
        EXPECT_EQ(writeJSON(JSON(app)), text);
        EXPECT_EQ(decodeText<TrackedApp>(text), app);
    }
    // Counts the keys: store, storeID, name and isMine. An absent id or label leaves no key
    // behind, not even one with a null value.
    EXPECT_EQ(JSON(bare).size(), 4u);
    // Reading is more lenient than writing: an explicit null for id or label counts as absent,
    // although the writer leaves such keys out. The expected value names neither name nor isMine,
    // so this also fixes their defaults as "" and false.
    EXPECT_EQ(decodeText<TrackedApp>(
                  R"({"id":null,"store":"mac","storeID":"1","name":"","isMine":false,"label":null})"),
              (TrackedApp{.store = Store::mac, .storeID = "1"}));
}

TEST(TrackedApp, JSONReadingFailures) {
    // The kinds keep three faults apart. A required key that is missing is keyNotFound, a value of
    // the wrong JSON type is typeMismatch, and a text of the right type with an unknown value,
    // such as "iOS" for "ios", is dataCorrupted. An optional key is still checked when present: id
    // "7" as text is refused.
    const std::pair<const char*, DecodingError::Kind> cases[] = {
        {R"({"store":"ios","storeID":"1","name":"N"})", DecodingError::Kind::keyNotFound},
        {R"({"storeID":"1","name":"N","isMine":true})", DecodingError::Kind::keyNotFound},
        {R"({"store":"ios","name":"N","isMine":true})", DecodingError::Kind::keyNotFound},
        {R"({"store":"iOS","storeID":"1","name":"N","isMine":true})", DecodingError::Kind::dataCorrupted},
        {R"({"store":"ios","storeID":1,"name":"N","isMine":true})", DecodingError::Kind::typeMismatch},
        {R"({"store":"ios","storeID":"1","name":"N","isMine":1})", DecodingError::Kind::typeMismatch},
        {R"({"id":"7","store":"ios","storeID":"1","name":"N","isMine":true})",
         DecodingError::Kind::typeMismatch},
        {R"(["ios"])", DecodingError::Kind::typeMismatch},
    };
    for (const auto& [text, kind] : cases) {
        EXPECT_EQ(decodingFailure([text = text] { decodeText<TrackedApp>(text); }), kind) << text;
    }
}

// --- Concept and Phrase -----------------------------------------------------------------------------

TEST(ConceptAndPhrase, JSONForms) {
    EXPECT_EQ(writeJSON(JSON(Concept{3, "photo"})), R"({"id":3,"label":"photo"})");
    // A concept without an id is written without the key, and the next check reads that same text
    // back to an empty id. The label has no such freedom: without it the reading fails.
    EXPECT_EQ(writeJSON(JSON(Concept{std::nullopt, "photo"})), R"({"label":"photo"})");
    EXPECT_EQ(decodeText<Concept>(R"({"label":"photo"})"), (Concept{std::nullopt, "photo"}));
    EXPECT_EQ(decodingFailure([] { decodeText<Concept>(R"({"id":3})"); }), DecodingError::Kind::keyNotFound);

    // The market is nested as an object of its own inside the phrase, with its storefrontID as the
    // last key.
    const Phrase phrase{5, 3, Market::make(Store::appStore, "us", "en", "143441"), "photo editor"};
    const char* text =
        R"({"id":5,"conceptID":3,"market":{"store":"ios","country":"us","language":"en","storefrontID":"143441"},)"
        R"("text":"photo editor"})";
    EXPECT_EQ(writeJSON(JSON(phrase)), text);
    EXPECT_EQ(decodeText<Phrase>(text), phrase);

    // This market has no storefront, and the phrase has no id, so both keys must be missing from
    // the text. Reading the written text back must give an equal phrase, which shows that leaving
    // them out loses nothing.
    const Phrase play{std::nullopt, 3, Market::make(Store::googlePlay, "fr", "fr"), "retouche"};
    EXPECT_EQ(
        writeJSON(JSON(play)),
        R"({"conceptID":3,"market":{"store":"android","country":"fr","language":"fr"},"text":"retouche"})");
    EXPECT_EQ(decodeText<Phrase>(writeJSON(JSON(play))), play);
    EXPECT_EQ(decodingFailure([] { decodeText<Phrase>(R"({"conceptID":3,"text":"x"})"); }),
              DecodingError::Kind::keyNotFound);
}

// --- AlertKind --------------------------------------------------------------------------------------

TEST(AlertKind, StoredValuesInDeclarationOrder) {
    // Written out by hand instead of derived from the enumeration, so that renaming a kind or
    // moving it in the list fails here. Texts already stored under the old name would no longer be
    // readable.
    const char* expected[] = {"measureFailed", "formatChanged",     "hostBlocked",     "canaryFailed",
                              "bigMove",       "overtaken",         "brandCorrected",  "appNotFound",
                              "daysMissing",   "measuringFailed",   "sourceFailing",   "sourceStopped",
                              "dataNotKept",   "competitorChanged", "anotherAppOnName"};
    // Has to be an ASSERT: the loop indexes expected by the size of allAlertKinds, so a kind added
    // without its text here would otherwise read past the end of the array.
    ASSERT_EQ(allAlertKinds.size(), std::size(expected));
    for (size_t i = 0; i < allAlertKinds.size(); ++i) {
        // Takes each kind through both directions twice, as plain text and as JSON, so the two
        // forms cannot drift apart.
        EXPECT_EQ(storedValue(allAlertKinds[i]), expected[i]);
        EXPECT_EQ(parseAlertKind(expected[i]), allAlertKinds[i]);
        EXPECT_EQ(writeJSON(JSON(allAlertKinds[i])), "\"" + std::string(expected[i]) + "\"");
        EXPECT_EQ(JSON(expected[i]).get<AlertKind>(), allAlertKinds[i]);
    }
    // Parsing takes the exact text only: a different case, a trailing space or an empty text gives
    // nullopt and no exception. Through JSON the same wrong text throws instead, as the next check
    // shows.
    for (const char* text : {"BigMove", "bigmove", "bigMove ", ""})
        EXPECT_EQ(parseAlertKind(text), std::nullopt);
    EXPECT_EQ(decodingFailure([] { JSON("BigMove").get<AlertKind>(); }), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(decodingFailure([] { JSON(3).get<AlertKind>(); }), DecodingError::Kind::typeMismatch);
}

// --- Value semantics --------------------------------------------------------------------------------

TEST(RankObservation, EqualityTakesEveryField) {
    // The base from which the copies below each differ in one field. rawRef is left unset so that
    // setting it later is a difference by itself.
    const RankObservation base{.day = Day{2024, 3, 5},
                               .appID = 1,
                               .phraseID = 2,
                               .sample = RankObservation::final,
                               .status = ObservationStatus::measured(4),
                               .measuredAt = at(1000),
                               .source = "appstore-native"};
    EXPECT_EQ(RankObservation::final, -1);
    RankObservation later = base;
    // One millisecond is enough to make two observations unequal, so equality does not round the
    // time.
    later.measuredAt = at(1001);
    EXPECT_NE(later, base);
    RankObservation withRef = base;
    withRef.rawRef = "2024-03-05/ios/us/0123456789abcdef.gz";
    EXPECT_NE(withRef, base);
    EXPECT_EQ(RankObservation(base), base);
}

TEST(StoreApp, IconWantedSetHoldsEachOnce) {
    const IconWanted icon{Store::appStore, "1", "https://a/128x128bb.png"};
    // Four entries are given and three remain. The repeated icon falls together, while the same
    // storeID in another store and another storeID in the same store each stay. Hash and equality
    // must agree on this for the set to work.
    std::unordered_set<IconWanted> wanted = {
        icon, icon, {Store::iPad, "1", icon.url}, {Store::appStore, "2", icon.url}};
    EXPECT_EQ(wanted.size(), 3u);
    // The first two apps are equal and become one. The third has an empty label where they have
    // none, and that counts as a different app, in line with displayName, which treats the two
    // differently as well.
    std::unordered_set<TrackedApp> apps = {TrackedApp{.storeID = "1"}, TrackedApp{.storeID = "1"},
                                           TrackedApp{.storeID = "1", .label = ""}};
    EXPECT_EQ(apps.size(), 2u);
}

// --- Country order ----------------------------------------------------------------------------------

TEST(CountryOrder, ListedFirstThenByText) {
    // us and de have a place in countryOrder and come first in that order, not alphabetically. aa
    // and zz have none and follow, sorted by text.
    EXPECT_EQ(ReadModels::sortedCountries(std::set<std::string>{"de", "zz", "us", "aa"}),
              (std::vector<std::string>{"us", "de", "aa", "zz"}));
    // Exact comparison: "US" is not "us" and sorts among the others by bytes.
    EXPECT_EQ(ReadModels::sortedCountries(std::vector<std::string>{"at", "zz", "US", "at", "fr", "ab"}),
              (std::vector<std::string>{"fr", "at", "US", "ab", "zz"}));
    // Feeds the whole list in reverse with one unlisted country at the end. The result must be the
    // list in its own order with "ae" still last, so each listed place is checked without
    // repeating the list here. The vector case above also shows that duplicates are dropped: "at"
    // goes in twice and comes out once.
    std::vector<std::string> all(ReadModels::countryOrder.rbegin(), ReadModels::countryOrder.rend());
    all.push_back("ae");
    std::vector<std::string> expected(ReadModels::countryOrder.begin(), ReadModels::countryOrder.end());
    expected.push_back("ae");
    EXPECT_EQ(ReadModels::sortedCountries(all), expected);
    EXPECT_TRUE(ReadModels::sortedCountries(std::set<std::string>{}).empty());
    // A country must not precede itself, whether it is listed or not. Standard sorting needs such
    // a strict order, and a comparison that answered true for equal values would make its
    // behaviour undefined.
    EXPECT_FALSE(ReadModels::countryPrecedes("us", "us"));
    EXPECT_FALSE(ReadModels::countryPrecedes("zz", "zz"));
    // By text "aa" would come before "at", but "at" is listed and "aa" is not, so the list
    // decides.
    EXPECT_TRUE(ReadModels::countryPrecedes("at", "aa"));
}

// --- JSON decoding helpers --------------------------------------------------------------------------

TEST(DecodingHelpers, Integers) {
    // Both ends of the 64-bit range must survive the parse exactly, which a detour through double
    // could not do for INT64_MAX. A number with a zero fraction, 3.0, counts as the integer 3.
    const std::pair<const char*, int64_t> good[] = {
        {"5", 5}, {"-9223372036854775808", INT64_MIN}, {"9223372036854775807", INT64_MAX}, {"3.0", 3}};
    for (const auto& [text, value] : good)
        EXPECT_EQ(decodeInt64(parseJSON(text)), value) << text;
    // 9223372036854775808 is one more than INT64_MAX and must be refused, not wrapped or clamped.
    // Numbers that do not fit are dataCorrupted, other JSON types are typeMismatch, and null has
    // its own kind, valueNotFound.
    const std::pair<const char*, DecodingError::Kind> bad[] = {
        {"3.5", DecodingError::Kind::dataCorrupted},
        {"9223372036854775808", DecodingError::Kind::dataCorrupted},
        {"\"3\"", DecodingError::Kind::typeMismatch},
        {"true", DecodingError::Kind::typeMismatch},
        {"null", DecodingError::Kind::valueNotFound},
    };
    for (const auto& [text, kind] : bad) {
        EXPECT_EQ(decodingFailure([text = text] { decodeInt64(parseJSON(text)); }), kind) << text;
    }
    EXPECT_TRUE(decodeBool(parseJSON("true")));
    // JSON booleans are strict: 0 is not false. Database rows are read differently, because there
    // a boolean is stored as an integer and any non-zero value, such as 2, is true.
    EXPECT_EQ(decodingFailure([] { decodeBool(parseJSON("0")); }), DecodingError::Kind::typeMismatch);
    // A null member and a missing one both give a null pointer, so callers cannot tell them apart
    // and need a single check. A value that is not an object at all is an error, as the last check
    // shows.
    EXPECT_EQ(optionalMember(parseJSON(R"({"a":null})"), "a"), nullptr);
    EXPECT_EQ(optionalMember(parseJSON(R"({})"), "a"), nullptr);
    // The pointer is read inside the same expression that holds the parsed JSON, so it does not
    // have to outlive that temporary.
    EXPECT_EQ(*optionalMember(parseJSON(R"({"a":2})"), "a"), 2);
    EXPECT_EQ(decodingFailure([] { optionalMember(parseJSON("[]"), "a"); }),
              DecodingError::Kind::typeMismatch);
}

// --- Row decoding -----------------------------------------------------------------------------------

namespace {

// Unlike decodingFailure, success is a valid answer here, reported as SQLITE_OK, so one table can
// mix reads that pass with reads that fail. Exceptions other than SQLiteError go through to the
// test.
int sqliteCode(auto&& read) {
    try {
        read();
    } catch (const SQLiteError& error) {
        return error.code();
    }
    return SQLITE_OK;
}

}  // namespace

TEST(RowDecoding, StrictConversions) {
    using RowDecoding::optional;
    using RowDecoding::required;
    // literal is pasted into a SELECT as SQL, so its quotes decide the type SQLite reports: 5 is
    // an integer, '5' is text and x'61' is a blob. The value checks sit inside read, since the
    // type read differs from case to case.
    struct Case {
        const char* literal;
        int expectedCode;  // SQLITE_OK when the read succeeds
        std::function<void(const SQLiteRow&)> read;
    };
    // SQLite would convert between types on request, and these reads must not. An integer accepts
    // 5.0 but neither 5.5 nor '5', and a text accepts neither a number nor a blob. optional
    // forgives NULL alone: a wrong type is still SQLITE_MISMATCH, and a column missing from the
    // result is SQLITE_RANGE.
    const Case cases[] = {
        {"5", SQLITE_OK, [](const SQLiteRow& r) { EXPECT_EQ(required<int64_t>(r, "c"), 5); }},
        {"5.0", SQLITE_OK, [](const SQLiteRow& r) { EXPECT_EQ(required<int64_t>(r, "c"), 5); }},
        {"5.5", SQLITE_MISMATCH, [](const SQLiteRow& r) { required<int64_t>(r, "c"); }},
        {"'5'", SQLITE_MISMATCH, [](const SQLiteRow& r) { required<int64_t>(r, "c"); }},
        {"NULL", SQLITE_MISMATCH, [](const SQLiteRow& r) { required<int64_t>(r, "c"); }},
        {"NULL", SQLITE_OK, [](const SQLiteRow& r) { EXPECT_EQ(optional<int64_t>(r, "c"), std::nullopt); }},
        {"'x'", SQLITE_MISMATCH, [](const SQLiteRow& r) { optional<int64_t>(r, "c"); }},
        {"2", SQLITE_OK, [](const SQLiteRow& r) { EXPECT_TRUE(required<bool>(r, "c")); }},
        {"0", SQLITE_OK, [](const SQLiteRow& r) { EXPECT_FALSE(required<bool>(r, "c")); }},
        {"'1'", SQLITE_MISMATCH, [](const SQLiteRow& r) { required<bool>(r, "c"); }},
        {"4", SQLITE_OK, [](const SQLiteRow& r) { EXPECT_EQ(required<double>(r, "c"), 4.0); }},
        {"'a'", SQLITE_OK, [](const SQLiteRow& r) { EXPECT_EQ(required<std::string>(r, "c"), "a"); }},
        {"''", SQLITE_OK, [](const SQLiteRow& r) { EXPECT_EQ(required<std::string>(r, "c"), ""); }},
        {"12", SQLITE_MISMATCH, [](const SQLiteRow& r) { required<std::string>(r, "c"); }},
        {"x'61'", SQLITE_MISMATCH, [](const SQLiteRow& r) { required<std::string>(r, "c"); }},
        {"'2024-03-05 10:11:12.345'", SQLITE_OK,
         [](const SQLiteRow& r) { EXPECT_EQ(required<Instant>(r, "c"), at(1709633472345)); }},
        {"'2024-03-05'", SQLITE_MISMATCH, [](const SQLiteRow& r) { required<Instant>(r, "c"); }},
        {"1709633472", SQLITE_MISMATCH, [](const SQLiteRow& r) { required<Instant>(r, "c"); }},
        {"1", SQLITE_RANGE, [](const SQLiteRow& r) { optional<std::string>(r, "missing"); }},
    };
    for (const auto& c : cases) {
        // Each case gets its own empty database, as the literal needs no table. The statement is
        // declared after the connection and so is destroyed before it.
        SQLiteConnection db = SQLiteConnection::openInMemory();
        SQLiteStatement statement = db.prepare(std::string("SELECT ") + c.literal + " AS c");
        // The row can be read only after a step has delivered one. If that fails there is nothing
        // to check, so the test stops.
        ASSERT_TRUE(statement.step());
        EXPECT_EQ(sqliteCode([&] { c.read(statement.row()); }), c.expectedCode) << c.literal;
    }
}

namespace {

// Values are SQL literals, so texts carry their own single quotes inside the C++ string, while
// numbers and NULL stand bare. This row is valid as it is, and tests alter one or more columns of
// a copy.
const RowColumns appRow = {{"id", "7"},         {"store", "'android'"}, {"store_id", "'com.x'"},
                           {"name", "'Pixel'"}, {"label", "NULL"},      {"is_mine", "1"}};

// Country and language are in upper case on purpose, to show that decoding lower-cases them.
const RowColumns phraseRow = {
    {"id", "5"},         {"concept_id", "3"},  {"text", "'photo'"},          {"store", "'ios'"},
    {"country", "'US'"}, {"language", "'EN'"}, {"storefront_id", "'143441'"}};

// One joined row that yields an app, a phrase and a concept. The app and the market have different
// stores, ios and ipad, so reading the wrong store column would show. since is a leap day, which
// must be accepted.
const RowColumns trackingRow = {
    {"app_id", "7"},      {"app_store", "'ios'"},       {"store_id", "'123'"},      {"name", "'Pixel'"},
    {"is_mine", "0"},     {"app_label", "'Px'"},        {"phrase_id", "5"},         {"text", "'photo'"},
    {"concept_id", "3"},  {"concept_label", "'photo'"}, {"market_store", "'ipad'"}, {"country", "'GB'"},
    {"language", "'en'"}, {"storefront_id", "NULL"},    {"since", "'2024-02-29'"},
};

// before is NULL while after has a text, so the decoded event must hold no earlier value, not an
// empty one.
const RowColumns changeRow = {
    {"id", "11"},       {"app_id", "7"},         {"country", "'fr'"},    {"field", "'subtitle'"},
    {"before", "NULL"}, {"after", "'Retouche'"}, {"day", "'2024-03-05'"}};

// Has a verdict column that decoding does not depend on: a case in CorruptRowTexts drops it and
// the row still decodes.
const RowColumns experimentRow = {
    {"id", "4"},          {"change_id", "11"},           {"app_id", "7"},
    {"country", "'fr'"},  {"opened_on", "'2024-02-10'"}, {"verdict_on", "'2024-03-09'"},
    {"verdict", "'kept'"}};

// subject is an empty text, which is valid. A NULL in the same column is refused, as a later test
// shows.
const RowColumns alertRow = {
    {"id", "9"},       {"day", "'2024-03-05'"},      {"kind", "'bigMove'"},
    {"subject", "''"}, {"message", "'Pixel moved'"}, {"created_at", "'2024-03-05 10:11:12.345'"},
    {"notified", "1"}};

}  // namespace

TEST(RecordRows, GoodRowsDecode) {
    EXPECT_EQ(decodeRow<RecordRows::trackedApp>(appRow),
              (TrackedApp{
                  .id = 7, .store = Store::googlePlay, .storeID = "com.x", .name = "Pixel", .isMine = true}));
    // NULL in id becomes no id, whereas '' in label stays an empty label. Mixing up the two would
    // change the name displayed.
    EXPECT_EQ(decodeRow<RecordRows::trackedApp>(
                  withColumns(appRow, {{"id", "NULL"}, {"label", "''"}, {"is_mine", "0"}})),
              (TrackedApp{.store = Store::googlePlay, .storeID = "com.x", .name = "Pixel", .label = ""}));

    // Country and language are lower-cased as the market constructor does.
    EXPECT_EQ(decodeRow<RecordRows::phrase>(phraseRow),
              (Phrase{5, 3, Market::make(Store::appStore, "us", "en", "143441"), "photo"}));

    // concept_id serves twice, as the phrase's conceptID and as the id of the concept, so both
    // must come out as 3.
    const TrackingRow tracking = decodeRow<RecordRows::trackingRow>(trackingRow);
    EXPECT_EQ(
        tracking.app,
        (TrackedApp{.id = 7, .store = Store::appStore, .storeID = "123", .name = "Pixel", .label = "Px"}));
    // The NULL storefront_id must equal a market made without a storefront, and 'GB' must come out
    // as "gb".
    EXPECT_EQ(tracking.phrase, (Phrase{5, 3, Market::make(Store::iPad, "gb", "en"), "photo"}));
    EXPECT_EQ(tracking.concept_, (Concept{3, "photo"}));
    EXPECT_EQ(tracking.since, (Day{2024, 2, 29}));

    EXPECT_EQ(decodeRow<RecordRows::changeEvent>(changeRow),
              (ChangeEvent{11, 7, "fr", ListingField::subtitle, std::nullopt, "Retouche", Day{2024, 3, 5}}));
    EXPECT_EQ(decodeRow<RecordRows::experiment>(experimentRow),
              (Experiment{4, 11, 7, "fr", Day{2024, 2, 10}, Day{2024, 3, 9}}));
    EXPECT_EQ(decodeRow<RecordRows::alert>(alertRow),
              (Alert{9, Day{2024, 3, 5}, AlertKind::bigMove, "", "Pixel moved", at(1709633472345), true}));
}

// Covers values that have the right SQL type but no meaning for the record, such as an unknown
// store or an impossible day. They are reported by a short text that names the record or column,
// not by an SQLite code.
TEST(RecordRows, CorruptRowTexts) {
    struct Case {
        const char* what;
        // Points to the corruptText instance for the row's type, so rows of different types fit in
        // one table. It answers "(decoded)" when the row is accepted.
        std::string (*decode)(const RowColumns&);
        RowColumns row;
        const char* text;
    };
    // Enumeration texts must match exactly, including case. Days must be real and fully padded:
    // '2023-02-30' has the right shape but does not exist, '2024-3-5' lacks its zeros, and
    // '2024-02-10T00:00' has text after the day. Within a tracking row, any bad store or day is
    // reported as the whole row.
    const Case cases[] = {
        {"app store in wrong case", corruptText<RecordRows::trackedApp>,
         withColumns(appRow, {{"store", "'Android'"}}), "app store"},
        {"app store unknown", corruptText<RecordRows::trackedApp>,
         withColumns(appRow, {{"store", "'itunes'"}}), "app store"},
        {"market store", corruptText<RecordRows::phrase>, withColumns(phraseRow, {{"store", "'iphone'"}}),
         "market store"},
        {"tracking app store", corruptText<RecordRows::trackingRow>,
         withColumns(trackingRow, {{"app_store", "'x'"}}), "tracking row"},
        {"tracking market store", corruptText<RecordRows::trackingRow>,
         withColumns(trackingRow, {{"market_store", "''"}}), "tracking row"},
        {"tracking since 30 February", corruptText<RecordRows::trackingRow>,
         withColumns(trackingRow, {{"since", "'2023-02-30'"}}), "tracking row"},
        {"change field", corruptText<RecordRows::changeEvent>, withColumns(changeRow, {{"field", "'title'"}}),
         "change_event"},
        {"change day", corruptText<RecordRows::changeEvent>, withColumns(changeRow, {{"day", "'2024-3-5'"}}),
         "change_event"},
        {"experiment opened_on", corruptText<RecordRows::experiment>,
         withColumns(experimentRow, {{"opened_on", "'2024-02-10T00:00'"}}), "experiment"},
        {"experiment verdict_on", corruptText<RecordRows::experiment>,
         withColumns(experimentRow, {{"verdict_on", "''"}}), "experiment"},
        {"alert day", corruptText<RecordRows::alert>, withColumns(alertRow, {{"day", "'2024-13-01'"}}),
         "alert"},
        {"alert kind", corruptText<RecordRows::alert>, withColumns(alertRow, {{"kind", "'BigMove'"}}),
         "alert"},
        // The enumeration and day checks come before the other columns are read.
        {"app store before a NULL name", corruptText<RecordRows::trackedApp>,
         withColumns(appRow, {{"store", "'x'"}, {"name", "NULL"}}), "app store"},
        {"experiment without a verdict column", corruptText<RecordRows::experiment>,
         withoutColumn(experimentRow, "verdict"), "(decoded)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.decode(c.row), c.text) << c.what;
}

// Here the fault is a NULL, a wrong type or a missing column, and the error is an SQLiteError with
// a code instead of the texts used for corrupt values.
TEST(RecordRows, RequiredColumnsFailWithTheLayersDecodingError) {
    struct Case {
        const char* what;
        std::function<void()> decode;
        int code;
    };
    // The label is optional, yet a row without a label column fails with SQLITE_RANGE: NULL is an
    // absent value, while a missing column means that the query does not fit the decoder.
    const Case cases[] = {
        {"NULL app name",
         [] {
             decodeRow<RecordRows::trackedApp>(withColumns(appRow, {{"name", "NULL"}}));
         },
         SQLITE_MISMATCH},
        {"text is_mine",
         [] {
             // Text is not read as a boolean, whatever it says.
             decodeRow<RecordRows::trackedApp>(withColumns(appRow, {{"is_mine", "'yes'"}}));
         },
         SQLITE_MISMATCH},
        {"no label column", [] { decodeRow<RecordRows::trackedApp>(withoutColumn(appRow, "label")); },
         SQLITE_RANGE},
        {"NULL concept id",
         [] {
             decodeRow<RecordRows::phrase>(withColumns(phraseRow, {{"concept_id", "NULL"}}));
         },
         SQLITE_MISMATCH},
        {"NULL tracking app id",
         [] {
             decodeRow<RecordRows::trackingRow>(withColumns(trackingRow, {{"app_id", "NULL"}}));
         },
         SQLITE_MISMATCH},
        {"NULL change country",
         [] {
             decodeRow<RecordRows::changeEvent>(withColumns(changeRow, {{"country", "NULL"}}));
         },
         SQLITE_MISMATCH},
        {"alert created_at not a stamp",
         [] {
             // The stamp lacks its milliseconds. Since the good row differs only by ".345", this
             // shows that the fraction is a required part of the format.
             decodeRow<RecordRows::alert>(withColumns(alertRow, {{"created_at", "'2024-03-05 10:11:12'"}}));
         },
         SQLITE_MISMATCH},
        {"NULL alert subject",
         [] {
             decodeRow<RecordRows::alert>(withColumns(alertRow, {{"subject", "NULL"}}));
         },
         SQLITE_MISMATCH},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sqliteCode(c.decode), c.code) << c.what;
}

}  // namespace RecordsTests
