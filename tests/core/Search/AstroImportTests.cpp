// Reading another tool's keyword export: the header, the rows, the lines left aside and why, and the
// small rules the import applies to rows.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <tuple>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Records/DeveloperAccounts/ReportRow.h"
#include "QuorvelCore/Records/Search/KeywordTags.h"
#include "QuorvelCore/Search/AstroImport.h"
#include "support/Fixtures.h"

using namespace quorvel;
using Reason = AstroImport::Skip::Reason;

namespace {

// A row's texts are views: these are of the callers' literals.
AstroImport::Row row(std::string_view appID, std::string_view platform, std::string_view keyword,
                     std::string_view country, std::optional<Instant> lastUpdate = std::nullopt) {
    // The popularity, note and tags are left at their defaults, and the app's name is the same in
    // each row, so a test built on this helper can turn only on the id, platform, keyword, country
    // and date.
    AstroImport::Row made;
    made.appName = "Notes";
    made.appID = appID;
    made.platform = platform;
    made.keyword = keyword;
    made.country = country;
    made.lastUpdate = lastUpdate;
    return made;
}

// The result holds views of the tags rather than copies, so compare it while the export that owns
// the row's texts is still alive.
std::vector<std::string_view> tagsOf(const AstroImport::Row& row) {
    return {row.tags.begin(), row.tags.end()};
}

// The parsed value is dereferenced without a check, so pass only a well-formed instant; the tables
// of expected dates and weeks rely on this.
Instant at(const char* text) {
    return *parseISO8601(text);
}

// The failure the bytes are refused with; none when they are read.
std::optional<AstroImport::Failure> failureOf(std::string_view bytes, const ReportLimits& limits = {}) {
    // Only the import's own failure is caught. Another exception, such as a cancellation, passes
    // through and fails the calling test instead of being taken for a refusal.
    try {
        AstroImport::read(bytes, limits);
    } catch (const AstroImport::Failure& failure) {
        return failure;
    }
    return std::nullopt;
}

}  // namespace

// Header names match after trimming and without regard to case, so " APP ID " finds the app id.
// The column "Other" matches nothing and is passed over, and the country is lower-cased from "US"
// to "us".
TEST(AstroImportRead, HeadersAreFoundWhateverTheirCaseSpacesAndOrder) {
    const AstroImport::Export file = AstroImport::read(
        "Keyword, APP ID ,Store Domain,Other,App Name\n"
        "Recipes,1234567,US,x,Notes\n");
    // This is an ASSERT because the lines after it take front(), which must not be called on an
    // empty vector.
    ASSERT_EQ(file.rows.size(), 1u);
    const AstroImport::Row& got = file.rows.front();
    EXPECT_EQ(got.keyword, "Recipes");
    EXPECT_EQ(got.appID, "1234567");
    EXPECT_EQ(got.country, "us");
    EXPECT_EQ(got.appName, "Notes");
    // The header has no platform column. A missing optional column gives an empty text and leaves
    // the row readable.
    EXPECT_EQ(got.platform, "");
    EXPECT_TRUE(file.skipped.empty());
}

// An export must own the texts its rows view. The input is destroyed first, then the export that
// was read from it, and the copy must still show each cell.
TEST(AstroImportRead, RowsKeepTheirTextsAfterTheBytesAndTheFirstExportGo) {
    // Cells the same as the row above's, cells changed by the read (lower-cased, unquoted, line ends
    // made LF) and a note longer than the small texts.
    const std::string longNote(400'000, 'n');
    // The bytes sit on the heap so that they can be freed in the middle of the test, before a
    // single row is checked.
    auto bytes = std::make_unique<std::string>(
        "App Name,App Id,Platform,Keyword,Store Domain,Note,Tags\n"
        "Notes,1234567,IPhone,Recipes,US,\"one\r\ntwo\",core;Main words\n"
        "Notes,1234567,IPhone,\"Dinner, quick\",US,\"one\r\ntwo\",core;Main words\n"
        "Notes,1234567,iphone,soup,us," +
        longNote + ",core\n");
    std::optional<AstroImport::Export> first = AstroImport::read(*bytes);
    // Overwriting the input before freeing it makes a view that still points there read as a run
    // of x, rather than happen to find the old text in freed memory.
    std::fill(bytes->begin(), bytes->end(), 'x');
    bytes.reset();
    // The copy is taken while the first export lives and is checked after that one is gone. Were
    // the rows' views tied to the first export's own storage, they would dangle from the reset on.
    const AstroImport::Export copy = *first;
    first.reset();

    ASSERT_EQ(copy.rows.size(), 3u);
    // The platform and country come out lower-cased and the CRLF inside the quoted note becomes
    // LF, while the keyword and tags keep their case. The comma in "Dinner, quick" stays because
    // its cell was quoted.
    const std::vector<std::tuple<std::string_view, std::string_view, std::string_view, std::string_view,
                                 std::string_view, std::vector<std::string_view>>>
        expected = {
            {"1234567", "iphone", "Recipes", "us", "one\ntwo", {"core", "Main words"}},
            {"1234567", "iphone", "Dinner, quick", "us", "one\ntwo", {"core", "Main words"}},
            {"1234567", "iphone", "soup", "us", longNote, {"core"}},
        };
    for (size_t at = 0; at < expected.size(); ++at) {
        const AstroImport::Row& row = copy.rows[at];
        EXPECT_EQ(row.appName, "Notes") << at;
        EXPECT_EQ(std::make_tuple(row.appID, row.platform, row.keyword, row.country, row.note, tagsOf(row)),
                  expected[at])
            << at;
    }
}

// All four cases end in the same failure, which is distinct from the one for a file past the caps.
TEST(AstroImportRead, BytesThatAreNoExportThrow) {
    // The binary cases pass an explicit length, since a string built from a plain literal would
    // end at its first zero byte. The literal before "A" is closed first because a hex escape
    // takes in every hex digit that follows, and A is one.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no store domain column", "App Name,App Id,Keyword\nNotes,1234567,recipes\n"},
        {"empty file", ""},
        {"a damaged file: gzip bytes",
         std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xff\xfe\x00\x01", 14)},
        {"a UTF-16 mark with an odd byte after it", std::string("\xFF\xFE"
                                                                "A",
                                                                3)},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_EQ(failureOf(bytes), AstroImport::Failure::notAnAstroExport()) << name;
}

// A header with the needed columns and no lines below it is a valid file. The result equals a
// default export, so nothing is reported as skipped or left out either.
TEST(AstroImportRead, AHeaderAloneIsAnEmptyExport) {
    EXPECT_EQ(AstroImport::read("App Name,App Id,Keyword,Store Domain\n"), AstroImport::Export{});
}

TEST(AstroImportRead, UTF16WithItsMarkIsRead) {
    const std::string text = "App Name,App Id,Keyword,Store Domain\nNotes,1234567,café,fr\n";
    std::string bytes = "\xFF\xFE";
    // An ASCII character in little-endian UTF-16 is its own byte followed by a zero byte, so the
    // loop can widen everything before the accented letter.
    for (const char c : std::string("App Name,App Id,Keyword,Store Domain\nNotes,1234567,caf")) {
        bytes += c;
        bytes += '\0';
    }
    // The accented letter is the code unit 00E9, written low byte first. The length of 10 covers
    // five characters of two bytes and keeps the zero bytes from ending the string early.
    bytes += std::string("\xE9\0,\0f\0r\0\n\0", 10);
    const AstroImport::Export file = AstroImport::read(bytes);
    ASSERT_EQ(file.rows.size(), 1u);
    EXPECT_EQ(file.rows.front().keyword, "café");
    // The UTF-8 text holds the same table, so the whole row must be equal whichever encoding it
    // came in.
    EXPECT_EQ(file.rows.front(), AstroImport::read(text).rows.front());
}

// The required cells are checked in the order app, keyword, country, whatever else is missing:
// "Notes,,," lacks all three and is reported as having no app.
TEST(AstroImportRead, EmptyRequiredCellsSkipTheirLineWithTheFirstReason) {
    const AstroImport::Export file = AstroImport::read(
        "App Name,App Id,Keyword,Store Domain\n"
        "Notes,,recipes,us\n"
        "Notes,1234567,,us\n"
        "\n"
        "Notes,1234567,recipes,\n"
        "Notes,,,\n"
        "Notes,1234567,recipes,us\n");
    const std::vector<AstroImport::Skip> expected = {
        {2, Reason::noApp}, {3, Reason::noKeyword}, {5, Reason::noCountry}, {6, Reason::noApp}};
    EXPECT_EQ(file.skipped, expected);
    EXPECT_EQ(file.rows.size(), 1u);
}

// Both CRLF and a lone CR inside the quotes become LF, while the CRLF after the closing quote ends
// the record. A note may hold line breaks, so nothing is skipped here.
TEST(AstroImportRead, AQuotedNoteOverThreeLinesKeepsItsLineBreaksAsLF) {
    const AstroImport::Export file = AstroImport::read(
        "App Name,App Id,Keyword,Store Domain,Note\r\n"
        "Notes,1234567,recipes,us,\"first\r\nsecond\rthird\"\r\n"
        "Notes,1234567,dinner,us,\r\n");
    ASSERT_EQ(file.rows.size(), 2u);
    EXPECT_EQ(file.rows[0].note, "first\nsecond\nthird");
    EXPECT_TRUE(file.skipped.empty());
}

TEST(AstroImportRead, ASkippedRecordOverSeveralLinesLeavesOneSkipPerLine) {
    // The keyword cell is required: a line break in it makes the record unreadable.
    const AstroImport::Export file = AstroImport::read(
        "App Name,App Id,Keyword,Store Domain\n"
        "Notes,1234567,recipes,us\n"
        "Notes,1234567,\"one\ntwo\nthree\",us\n"
        "Notes,1234567,dinner,us\n");
    const std::vector<AstroImport::Skip> expected = {
        {3, Reason::unreadable}, {4, Reason::unreadable}, {5, Reason::unreadable}};
    EXPECT_EQ(file.skipped, expected);
    EXPECT_EQ(file.rows.size(), 2u);
}

// The lines taken into the stray quote are reported one by one as unreadable, and the damage stays
// within them: the two other rows are still read.
TEST(AstroImportRead, AStrayQuoteThatSwallowedLinesOfTheFileIsUnreadable) {
    const AstroImport::Export file = AstroImport::read(fixtures::handMade("astro", "swallowed.csv"));
    const std::vector<AstroImport::Skip> expected = {
        {3, Reason::unreadable}, {4, Reason::unreadable}, {5, Reason::unreadable}};
    EXPECT_EQ(file.skipped, expected);
    ASSERT_EQ(file.rows.size(), 2u);
    EXPECT_EQ(file.rows[0].keyword, "recipes");
    EXPECT_EQ(file.rows[1].keyword, "breakfast");
}

// When no closing quote follows, the opening one is kept as text and the record ends at its own
// line break. Otherwise the rest of the file would go into one note and the "dinner" row would be
// lost.
TEST(AstroImportRead, AQuoteNeverClosedIsAnOrdinaryCharacter) {
    const AstroImport::Export file = AstroImport::read(
        "App Name,App Id,Keyword,Store Domain,Note\n"
        "Notes,1234567,recipes,us,\"never closed\n"
        "Notes,1234567,dinner,us,fine\n");
    ASSERT_EQ(file.rows.size(), 2u);
    EXPECT_EQ(file.rows[0].note, "\"never closed");
    EXPECT_TRUE(file.skipped.empty());
}

TEST(AstroImportRead, OnlyTheLastLineCutShortIsUnreadable) {
    const AstroImport::Export file = AstroImport::read(
        "App Name,App Id,Keyword,Store Domain,Popularity,Note\n"
        "Notes,1234567,recipes,us\n"
        "Notes,1234567,dinner,us,40,ok\n"
        "Notes,1234567,lunch,us,30\n");
    EXPECT_EQ(file.skipped, (std::vector<AstroImport::Skip>{{4, Reason::unreadable}}));
    ASSERT_EQ(file.rows.size(), 2u);
    EXPECT_EQ(file.rows[0].note, "");
    EXPECT_EQ(file.rows[0].popularity, std::nullopt);
}

// The country is the last column here, so a short line has no cell for it at all. That counts as
// unreadable, whereas a country cell that is present but empty gives the reason noCountry.
TEST(AstroImportRead, ALineWithoutARequiredCellIsUnreadable) {
    const AstroImport::Export file = AstroImport::read(
        "App Name,App Id,Keyword,Note,Store Domain\n"
        "Notes,1234567,recipes\n"
        "Notes,1234567,dinner,,us\n");
    EXPECT_EQ(file.skipped, (std::vector<AstroImport::Skip>{{2, Reason::unreadable}}));
    EXPECT_EQ(file.rows.size(), 1u);
}

// Both ends of the range are included: 5 and 100 are kept, 4 and 101 are not. A value out of
// range, a fraction, a word or an empty cell gives no popularity but does not cost the row. Spaces
// are trimmed, so " 60 " reads as 60.
TEST(AstroImportRead, PopularityIsKeptFromFiveToAHundred) {
    const std::vector<std::pair<std::string, std::optional<int64_t>>> cases = {
        {"4", std::nullopt},    {"5", 5},           {"100", 100},           {"101", std::nullopt},
        {"high", std::nullopt}, {"", std::nullopt}, {"42.5", std::nullopt}, {" 60 ", 60},
    };
    for (const auto& [cell, expected] : cases) {
        const AstroImport::Export file = AstroImport::read(
            "App Name,App Id,Keyword,Store Domain,Popularity\nNotes,1234567,recipes,us," + cell + "\n");
        ASSERT_EQ(file.rows.size(), 1u) << cell;
        EXPECT_EQ(file.rows.front().popularity, expected) << cell;
    }
}

// Tags split at both semicolons and commas. Each piece is trimmed and its inner runs of spaces
// become one, so "  Main  words " gives "Main words". "CORE" repeats "core" and is dropped with
// the first spelling kept, and the empty pieces at the end add nothing.
TEST(AstroImportRead, NotesAndTagsAreReadAndTagsSplit) {
    const AstroImport::Export file = AstroImport::read(
        "App Name,App Id,Keyword,Store Domain,Tags,Note\n"
        "Notes,1234567,recipes,us,\"core;  Main  words ,CORE,,\",  try it  \n");
    ASSERT_EQ(file.rows.size(), 1u);
    EXPECT_EQ(tagsOf(file.rows.front()), (std::vector<std::string_view>{"core", "Main words"}));
    EXPECT_EQ(file.rows.front().note, "try it");
}

// A cell is held to the rule its typed kind is: a keyword, an app's name or id, a platform or a country
// that is not one line of what is drawn leaves its line out whole; a note that is not lines of it, or
// a tag that does not clean, leaves only itself out. Each is named with its line; the rest of its row
// is read, and a character that shapes a drawn one stays.
TEST(AstroImportRead, ACellATypedOneWouldBeRefusedForIsLeftOutAndNamed) {
    using Part = AstroImport::LeftOut::Part;
    struct Case {
        const char* what;
        std::string line;  // App Name, App Id, Platform, Keyword, Store Domain, Note, Tags
        std::vector<AstroImport::LeftOut> leftOut;
        std::string_view note;               // kept, when the row is read
        std::vector<std::string_view> tags;  // kept, when the row is read
    };
    const std::vector<Case> cases = {
        {"nothing hidden", "Notes,1234567,iphone,soup,us,try it,\"a, b\"", {}, "try it", {"a", "b"}},
        {"an override in the note",
         "Notes,1234567,iphone,soup,us,q4 \u202Egnp.exe,a",
         {{2, Part::note}},
         "",
         {"a"}},
        {"a line separator and an escape in the note",
         "Notes,1234567,iphone,soup,us,q7 line\u2028second\x1b,a",
         {{2, Part::note}},
         "",
         {"a"}},
        {"a zero-width space in the keyword",
         "Notes,1234567,iphone,kw5\u200Bhidden,us,n,a",
         {{2, Part::line}},
         "",
         {}},
        {"an override in the keyword",
         "Notes,1234567,iphone,kw10\u202Erow,us,n,a",
         {{2, Part::line}},
         "",
         {}},
        {"an override in the app's name", "App\u202E6,7654321,iphone,soup,us,,", {{2, Part::line}}, "", {}},
        {"a zero-width space in the app id", ",12345\u200B67,iphone,soup,us,,", {{2, Part::line}}, "", {}},
        {"an override in the platform", "Notes,1234567,watch\u202Eos,soup,us,,", {{2, Part::line}}, "", {}},
        {"a byte order mark in the country",
         "Notes,1234567,iphone,soup,\uFEFFzz,,",
         {{2, Part::line}},
         "",
         {}},
        {"one of four tags",
         "Notes,1234567,iphone,soup,us,n,\"fine, q3 \u202Eevil, ok, more\"",
         {{2, Part::tags, 1}},
         "n",
         {"fine", "ok", "more"}},
        {"two tags and the note",
         "Notes,1234567,iphone,soup,us,a\u200Bb,\"\u200B, ok, x\u2066y\"",
         {{2, Part::note}, {2, Part::tags, 2}},
         "",
         {"ok"}},
        {"a family, a word spelt with a joiner, a Hebrew note with its mark",
         "Notes "
         "\U0001F468\u200D\U0001F469,1234567,iphone,\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645,us,"
         "\"\u05E9\u05DC\u200F\u05D5\u05DD\niOS\",ok",
         {},
         "\u05E9\u05DC\u200F\u05D5\u05DD\niOS",
         {"ok"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AstroImport::Export file =
            AstroImport::read("App Name,App Id,Platform,Keyword,Store Domain,Note,Tags\n" + c.line + "\n");
        EXPECT_EQ(file.leftOut, c.leftOut);
        // A line dropped for a hidden character is reported through leftOut alone. It must not
        // turn up among the skipped lines as well, or it would be told twice.
        EXPECT_TRUE(file.skipped.empty());
        // An entry for the whole line means that no row was made. The loop then moves on, because
        // front() below needs a row.
        const bool whole = !c.leftOut.empty() && c.leftOut.front().part == Part::line;
        ASSERT_EQ(file.rows.size(), whole ? 0u : 1u);
        if (whole)
            continue;
        EXPECT_EQ(file.rows.front().note, c.note);
        EXPECT_EQ(tagsOf(file.rows.front()), c.tags);
    }
}

TEST(AstroImportRead, ARowKeepsItsFirstTagsUpToTheCap) {
    // The loop runs up to and including the cap, so it makes one tag too many: tag0 up to the one
    // numbered maxTags. The last is the one that has to go, which leaves maxTags - 1 as the
    // highest number kept.
    std::string tags;
    for (size_t at = 0; at <= KeywordTags::maxTags; ++at)
        tags += "tag" + std::to_string(at) + ";";
    const AstroImport::Export file = AstroImport::read(
        "App Name,App Id,Keyword,Store Domain,Tags\n"
        "Notes,1234567,recipes,us,\"" +
        tags + "\"\nNotes,1234567,soup,us,tag0\n");
    ASSERT_EQ(file.rows.size(), 2u);
    ASSERT_EQ(file.rows.front().tags.size(), KeywordTags::maxTags);
    EXPECT_EQ(file.rows.front().tags.front(), "tag0");
    EXPECT_EQ(file.rows.front().tags.back(), "tag" + std::to_string(KeywordTags::maxTags - 1));
    // The row after the full one still gets its own tag, so the cap counts within a row and not
    // over the file.
    EXPECT_EQ(tagsOf(file.rows.back()), std::vector<std::string_view>{"tag0"});
}

// The tags a row brings past the cap are named as left out, on the line that brings them; repeats
// of a kept tag and empty pieces past it bring nothing, so leave nothing out.
TEST(AstroImportRead, TheTagsPastTheCapAreNamed) {
    using Part = AstroImport::LeftOut::Part;
    // The range leaves out its end, so numbered(0, n) gives n distinct tags. The comma after the
    // last one makes an empty piece, which must not count as a tag.
    const auto numbered = [](size_t from, size_t to) {
        std::string tags;
        for (size_t at = from; at < to; ++at)
            tags += "tag" + std::to_string(at) + ",";
        return tags;
    };
    const size_t cap = KeywordTags::maxTags;
    struct Case {
        const char* what;
        std::string tags;
        std::vector<AstroImport::LeftOut> leftOut;
    };
    // 150 tags with 50 left out fix the cap at 100. In "tag3,new,NEW" the first repeats a kept tag
    // and the last repeats "new", so one tag counts as past the cap. A tag with a hidden character
    // is counted under tags, even when it stands past the cap, and not a second time under
    // tagsPastCap.
    const std::vector<Case> cases = {
        {"150 tags", numbered(0, 150), {{2, Part::tagsPastCap, 50}}},
        {"one past", numbered(0, cap + 1), {{2, Part::tagsPastCap, 1}}},
        {"the cap exactly", numbered(0, cap), {}},
        {"repeats and empty pieces past the cap", numbered(0, cap) + "TAG0, tag7,, ;", {}},
        {"a repeat then a new one past the cap",
         numbered(0, cap) + "tag3,new,NEW",
         {{2, Part::tagsPastCap, 1}}},
        {"a hidden one past the cap", numbered(0, cap) + "x\u202Ey", {{2, Part::tags, 1}}},
        {"a hidden one and a new one past the cap",
         numbered(0, cap) + "x\u202Ey,new",
         {{2, Part::tags, 1}, {2, Part::tagsPastCap, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AstroImport::Export file = AstroImport::read(
            "App Name,App Id,Keyword,Store Domain,Tags\n"
            "Notes,1234567,recipes,us,\"" +
            c.tags + "\"\nNotes,1234567,soup,us,tag0\n");
        ASSERT_EQ(file.rows.size(), 2u);
        // Each case brings at least the cap's number of good tags, so the row is full in all of
        // them. The second row repeats tag0 and adds nothing to leftOut.
        EXPECT_EQ(file.rows.front().tags.size(), cap);
        EXPECT_EQ(file.leftOut, c.leftOut);
    }
}

// The report readers' caps hold for another tool's export too: a file past one of them is refused as
// too large, not as another kind of file; one at them is read; blank lines count for nothing.
TEST(AstroImportRead, AFilePastTheCapsIsRefusedAsTooLarge) {
    // The cell cap counts the rows and not the header: three rows of four cells make exactly 12
    // and are read. With five columns, two rows make 10 and pass, while three make 15 and are
    // refused. A sixth header cell is past the column cap however few rows follow.
    const ReportLimits limits{.rows = 3, .columns = 5, .cells = 12};
    const std::string four = "App Name,App Id,Keyword,Store Domain\n";
    const std::string five = "App Name,App Id,Keyword,Store Domain,Note\n";
    auto lines = [](int count, std::string_view line) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += line;
        return text;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<size_t> rows;  // none: refused
    };
    // A line holding nothing but spaces and a comma counts as blank, like an empty one. The case
    // with blank lines adds six of them to three rows and still stays within a row cap of 3.
    const std::vector<Case> cases = {
        {"at the row and cell caps", four + lines(3, "Notes,1234567,recipes,us\n"), 3},
        {"past the row cap", four + lines(4, "Notes,1234567,recipes,us\n"), std::nullopt},
        {"blank lines beside the rows", four + lines(3, "Notes,1234567,recipes,us\n\n , \n"), 3},
        {"a header at the column cap", five + lines(2, "Notes,1234567,recipes,us,x\n"), 2},
        {"past the cell cap", five + lines(3, "Notes,1234567,recipes,us,x\n"), std::nullopt},
        {"a header past the column cap", "Tags," + five + "a,Notes,1234567,recipes,us,x\n", std::nullopt},
    };
    for (const Case& c : cases) {
        // A case without a row count expects the refusal, and the failure is compared as well, so
        // being taken for another kind of file would not pass.
        if (c.rows)
            EXPECT_EQ(AstroImport::read(c.bytes, limits).rows.size(), *c.rows) << c.name;
        else
            EXPECT_EQ(failureOf(c.bytes, limits), AstroImport::Failure::tooLarge()) << c.name;
    }
}

// Without limits given, the report readers' own: a million rows and a thousand header cells.
TEST(AstroImportRead, TheReportReadersCapsAreTheDefault) {
    std::string wide = "App Name,App Id,Keyword,Store Domain";
    // Four columns are already in the text, so counting on from 4 brings the header to
    // maxReportColumns + 1 cells, one past the cap.
    for (size_t i = 4; i < maxReportColumns + 1; ++i)
        wide += ",c";
    EXPECT_EQ(failureOf(wide + "\nNotes,1234567,recipes,us\n"), AstroImport::Failure::tooLarge());

    std::string tall = "App Name,App Id,Keyword,Store Domain\n";
    // A row of "n,123,k,u" with its line end takes 10 bytes. Reserving for all of them spares the
    // repeated copying of a growing string over a very long file.
    tall.reserve(tall.size() + (maxReportRows + 1) * 10);
    // One row more than the cap is enough for the refusal.
    for (size_t i = 0; i < maxReportRows + 1; ++i)
        tall += "n,123,k,u\n";
    EXPECT_EQ(failureOf(tall), AstroImport::Failure::tooLarge());
}

TEST(AstroImportRead, ACancelledTaskStopsTheReading) {
    std::string text = "App Name,App Id,Keyword,Store Domain,Tags\n";
    for (int row = 0; row < 1000; ++row)
        text += "Notes,1234567,word" + std::to_string(row) + ",us,a;b;c\n";
    // The scope gives this test a stop source of its own and keeps the current locals. It has to
    // be in place before the cancel, so that the cancel lands on this context and not on the one
    // the test runner is in.
    TaskContext::Scope scope(TaskContext(std::stop_source(), TaskContext::current().locals()));
    Task::cancelCurrent();
    // The task is already cancelled when the reading starts, so the read has to look at the stop
    // request itself and end by throwing rather than return the rows it has.
    EXPECT_THROW(AstroImport::read(text), CancellationError);
}

TEST(AstroImportDate, TheAcceptedFormsAndNoOther) {
    // A date alone means midnight UTC. A time needs a zone, so the form without one is refused.
    // The offset is taken off to reach UTC: 10:11:12+02:00 is 08:11:12Z, and 10:11:12.250-01:00 is
    // 11:11:12.250Z. February 30 gives none rather than rolling over into March.
    const std::vector<std::pair<const char*, std::optional<Instant>>> cases = {
        {"2024-03-05", at("2024-03-05T00:00:00Z")},
        {"2024-03-05T10:11:12+02:00", at("2024-03-05T08:11:12Z")},
        {"2024-03-05T10:11:12Z", at("2024-03-05T10:11:12Z")},
        {"2024-03-05T10:11:12.250-01:00", at("2024-03-05T11:11:12Z") + std::chrono::milliseconds(250)},
        {"2024-03-05 10:11:12 +0100", at("2024-03-05T09:11:12Z")},
        {"2024/03/05", std::nullopt},
        {"2024-02-30", std::nullopt},
        {"2024-03-05T10:11:12", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(AstroImport::date(text), expected) << text;
}

// The instant is turned to UTC before its day is taken. 00:30 on Sunday at +01:00 is 23:30 on
// Saturday in UTC, so it falls in the week of February 25. The last case shows a week that starts
// in the year before.
TEST(AstroImportWeek, WeeksStartOnSundayInUTC) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"2024-03-03T00:00:00Z", "2024-03-03"},  // a Sunday is its own week's first day
        {"2024-03-09T23:59:59Z", "2024-03-03"},  // the Saturday after it
        {"2024-03-10T00:00:00Z", "2024-03-10"},
        {"2024-03-03T00:30:00+01:00", "2024-02-25"},  // still Saturday in UTC
        {"2025-01-01T12:00:00Z", "2024-12-29"},
    };
    for (const auto& [instant, week] : cases)
        EXPECT_EQ(AstroImport::week(at(instant)), week) << instant;
}

TEST(AstroImportRules, StoresOfPlatforms) {
    // An empty platform counts as the App Store, so a file without that column can still be
    // imported. A platform with no store here gives none, not a default.
    const std::vector<std::pair<const char*, std::optional<Store>>> cases = {
        {"iphone", Store::appStore}, {"", Store::appStore}, {"ipad", Store::iPad},
        {"mac", Store::mac},         {"macos", Store::mac}, {"android", std::nullopt},
        {"watchos", std::nullopt},
    };
    for (const auto& [platform, expected] : cases)
        EXPECT_EQ(AstroImport::store(platform), expected) << platform;
}

// Three things are needed: an id of digits alone, at least six of them, and a platform that has a
// store. "12345" is one digit short, "12345a7" has a letter, and "1234567" fails on android only
// for its platform.
TEST(AstroImportRules, ReleasedApps) {
    const std::vector<std::tuple<const char*, const char*, bool>> cases = {
        {"12345", "iphone", false},    {"123456", "iphone", true}, {"com.example.app", "iphone", false},
        {"1234567", "android", false}, {"1234567", "ipad", true},  {"12345a7", "", false},
    };
    for (const auto& [id, platform, expected] : cases)
        EXPECT_EQ(AstroImport::released(row(id, platform, "recipes", "us")), expected)
            << id << " " << platform;
}

TEST(AstroImportRules, KeysOfAppsAndSearches) {
    EXPECT_EQ(AstroImport::appKey(row("1234567", "ipad", "x", "us")), "ipad|1234567");
    // A platform with no store leaves the part before the bar empty, so such apps still get a key,
    // apart from those of the known stores.
    EXPECT_EQ(AstroImport::appKey(row("com.example", "android", "x", "us")), "|com.example");
    // The keyword goes into the key lower-cased and composed: the E and its combining accent
    // become one letter. Spellings that differ only in this way therefore share a key.
    EXPECT_EQ(AstroImport::searchKey("ios|1", Market::appStore("fr", "fr"), "CAFE\xCC\x81"),
              "ios|1|fr|fr|caf\xC3\xA9");
}

// Rows 0, 4 and 6 are one search. Row 4 has the later date and takes over the place of row 0,
// which is why it comes first in the result; row 6 has an equal date and changes nothing. Rows 3
// and 5 have no dates, so the earlier one stays.
TEST(AstroImportRules, ImportableRowsKeepTheLatestOfEachSearch) {
    const std::vector<AstroImport::Row> rows = {
        row("1234567", "", "Recipes", "us", at("2024-03-01T00:00:00Z")),
        row("12345", "", "recipes", "us"),    // not released
        row("1234567", "", "recipes", "zz"),  // no market
        row("1234567", "", "dinner", "us"),
        row("1234567", "", "recipes", "us", at("2024-03-02T00:00:00Z")),  // later: replaces the first
        row("1234567", "", "dinner", "us"),                               // same, no date: dropped
        row("1234567", "", "RECIPES", "us", at("2024-03-02T00:00:00Z")),  // equal date: dropped
        row("1234567", "ipad", "recipes", "us"),                          // another store
    };
    // The result points into rows, so that vector must stay alive and must not grow while the
    // pointers are used. The checks below compare addresses, because rows of equal content would
    // not show which one was kept.
    const std::vector<const AstroImport::Row*> kept = AstroImport::importable(rows);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0], &rows[4]);
    EXPECT_EQ(kept[1], &rows[3]);
    EXPECT_EQ(kept[2], &rows[7]);
}
