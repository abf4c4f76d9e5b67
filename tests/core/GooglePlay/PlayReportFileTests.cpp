/*
 * Checks how the bytes of a Google Play traffic report become listing rows, one stage at a time.
 * PlayReportFile::decode turns bytes into UTF-8 text, records splits the text into cells with line
 * positions, rows keys the cells by header name, and listing merges and sorts the rows by day,
 * source and search term. The first tests run whole fixture files through the chain; the later
 * ones feed each stage small literals, mostly from tables of cases. Bytes or headers that cannot
 * be a report surface from rows as a PlayReportFileError of kind notAReport, which the notAReport
 * helper looks for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/GooglePlay/PlayReportFile.h"
#include "support/Fixtures.h"
#include "support/Values.h"

namespace quorvel {

namespace PlayReportFile {
// Readable failures; internal linkage so that no other test's printer clashes.
static void PrintTo(const Record& record, std::ostream* out) {
    *out << "{line " << record.line << ", lines " << record.lines << ", cells";
    // The brackets make empty cells and outer spaces visible in a failure: the cells " a " and ""
    // print as [ a ] [].
    for (const std::string& cell : record.cells)
        *out << " [" << cell << "]";
    *out << "}";
}
}  // namespace PlayReportFile

namespace {

using PlayReportFile::Record;
using PlayReportFile::Row;
using testvalues::day;
using testvalues::thrown;

std::string reportFixture(const std::string& name) {
    return fixtures::handMade("play-reports", name);
}

// True only when rows throws a PlayReportFileError of kind notAReport. False covers both a normal
// return and an error of another kind, so EXPECT_FALSE on it says less than EXPECT_TRUE.
bool notAReport(std::string_view bytes) {
    std::optional<PlayReportFileError> error =
        thrown<PlayReportFileError>([&] { PlayReportFile::rows(bytes); });
    return error && error->kind() == PlayReportFileError::Kind::notAReport;
}

// Builds an expected row. A term of std::nullopt means the row has no search term, which listing
// treats as a case of its own and sorts after the named terms.
PlayListingRow listingRow(const std::string& dayText, const std::string& source,
                          std::optional<std::string> term, int64_t visitors, int64_t acquisitions) {
    return PlayListingRow{day(dayText), source, std::move(term), visitors, acquisitions};
}

// ---- The report in every encoding ----

TEST(PlayReportFile, ReadsTheTrafficSourceReport) {
    std::vector<Row> rows = PlayReportFile::rows(reportFixture("traffic-source-utf8.csv"));
    // Seven rows here become six in the listing below, because two of them share a day and source
    // and both count as having no term. An ASSERT is used since the lines after it index up to
    // rows[6].
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].size(), 9u);
    EXPECT_EQ(rows[0].at("date"), "2024-03-01");
    EXPECT_EQ(rows[0].at("search term"), "crème brûlée");
    // rows keeps cells as text, so the percent sign survives; turning text into numbers is left to
    // number.
    EXPECT_EQ(rows[0].at("store listing conversion rate"), "5.00%");
    // The comma sits inside a quoted cell in the file, so it must not split the term in two.
    EXPECT_EQ(rows[5].at("search term"), "recettes, faciles");
    EXPECT_EQ(rows[6].at("utm campaign"), "printemps \"été\"");

    // "Other" and the empty term of 2024-03-01 on Google Play search add up into one row without a term.
    EXPECT_EQ(PlayReportFile::listing(rows),
              (std::vector<PlayListingRow>{
                  listingRow("2024-03-01", "Google Play explore", std::nullopt, 118, 7),
                  listingRow("2024-03-01", "Google Play search", "crème brûlée", 240, 12),
                  listingRow("2024-03-01", "Google Play search", std::nullopt, 50, 4),
                  listingRow("2024-03-02", "Google Play search", "café au lait", 65, 4),
                  listingRow("2024-03-02", "Google Play search", "recettes, faciles", 30, 2),
                  listingRow("2024-03-02", "Third-party referrals", std::nullopt, 22, 5),
              }));
}

TEST(PlayReportFile, EveryEncodingDecodesTheSameReport) {
    const std::string text = reportFixture("traffic-source-utf8.csv");
    // The UTF-8 file sets the reference that the other six encodings are held to, both as decoded
    // text and as a finished listing.
    const std::vector<PlayListingRow> listing = PlayReportFile::listing(PlayReportFile::rows(text));
    for (const char* name : {"traffic-source-utf8-bom.csv", "traffic-source-utf16le.csv",
                             "traffic-source-utf16be.csv", "traffic-source-windows-1252.csv",
                             "traffic-source-mac-roman.csv", "traffic-source-iso-8859-1.csv"}) {
        SCOPED_TRACE(name);
        std::string bytes = reportFixture(name);
        // Guards the fixture itself: if a file had been saved again as plain UTF-8, the two checks
        // below would pass without exercising any conversion.
        ASSERT_NE(bytes, text);
        // The text must match the unmarked UTF-8 file byte for byte, so decode has to drop a byte
        // order mark and not pass it on as the start of the first header name.
        EXPECT_EQ(PlayReportFile::decode(bytes), text);
        EXPECT_EQ(PlayReportFile::listing(PlayReportFile::rows(bytes)), listing);
    }
}

// ---- decode ----

TEST(PlayReportFileDecode, AByteOrderMarkIsFollowedStrictly) {
    // A text of std::nullopt means that decode refuses the bytes; an empty string means that it
    // read them and found no text.
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::string> text;
    };
    // Literals holding NUL bytes are given an explicit length, since a std::string built from a
    // bare pointer stops at the first NUL. They are split after some escapes because \x takes as
    // many hex digits as follow: "\xBFcaf" would swallow the c, a and f. The surrogate pair D83D
    // DE00 works out as 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
    const std::vector<Case> cases = {
        {"UTF-8 mark",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9",
         "café"},
        {"UTF-8 mark, Latin-1 bytes",
         "\xEF\xBB\xBF"
         "caf\xE9",
         std::nullopt},
        {"UTF-16LE mark",
         std::string("\xFF\xFE"
                     "c\0\xE9\0=\0\x3D\xD8\x00\xDE",
                     12),
         "cé=\U0001F600"},
        {"UTF-16BE mark", std::string("\xFE\xFF\0c\0\xE9\xD8\x3D\xDE\x00", 10), "cé\U0001F600"},
        {"UTF-16LE mark, odd length",
         std::string("\xFF\xFE"
                     "a\0b",
                     5),
         std::nullopt},
        {"UTF-16LE mark, lone high surrogate",
         std::string("\xFF\xFE\x3D\xD8"
                     "a\0",
                     6),
         std::nullopt},
        {"UTF-16LE mark, high surrogate at the end",
         std::string("\xFF\xFE"
                     "a\0\x3D\xD8",
                     6),
         std::nullopt},
        {"UTF-16BE mark, lone low surrogate", std::string("\xFE\xFF\xDE\x00\0a", 6), std::nullopt},
        {"UTF-16LE mark alone", "\xFF\xFE", ""},
        {"no mark, UTF-8", "cr\xC3\xA8me", "crème"},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlayReportFile::decode(c.bytes), c.text);
    }
}

// What decode refuses must reach the caller of rows as notAReport. The header in the first input
// has both needed columns, so the lone E9 after the mark is the only reason to refuse it.
TEST(PlayReportFileDecode, BytesAfterAUTF8MarkThatAreNotUTF8AreNoReport) {
    EXPECT_TRUE(
        notAReport("\xEF\xBB\xBF"
                   "date,store listing visitors\n2024-03-01,caf\xE9\n"));
    // Seven bytes leave five after the two-byte mark, which is two UTF-16 units and a half.
    EXPECT_TRUE(
        notAReport(std::string("\xFF\xFE"
                               "d\0a\0t",
                               7)));
}

// Without a mark, damage is tolerated when the well-formed sequences outweigh it. Here they stand
// at four to one, two to one and three to two against the replaced pieces. The inputs of the next
// test hold no well-formed multi-byte sequence and are read as single-byte text instead.
TEST(PlayReportFileDecode, UTF8WithAFewBadBytesIsRepaired) {
    // One stray byte among many accented letters: UTF-8 with one U+FFFD.
    EXPECT_EQ(PlayReportFile::decode("cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                                     "e,\xFF,caf\xC3\xA9"),
              "crème brûlée,\xEF\xBF\xBD,café");
    // A truncated sequence is one maximal subpart: one U+FFFD for E2 82, then the ASCII that follows.
    EXPECT_EQ(PlayReportFile::decode("\xC3\xA9\xC3\xA9\xE2\x82"
                                     "a"),
              "éé\xEF\xBF\xBD"
              "a");
    // A lead byte with a second byte out of its range: the lead and the stray byte are replaced alone.
    EXPECT_EQ(PlayReportFile::decode("\xC3\xA9\xC3\xA9\xC3\xA9\xE0\x80"
                                     "a"),
              "ééé\xEF\xBF\xBD\xEF\xBF\xBD"
              "a");
}

// Each candidate encoding is scored by how many lower-case letters it yields, and a candidate with
// no character for some byte drops out. In "\x81\xE0" Windows-1252 drops out, Mac OS Roman scores
// 0 and ISO 8859-1 scores 1 for à, so ISO 8859-1 wins.
TEST(PlayReportFileDecode, OtherBytesTakeTheSingleByteEncodingWithTheMostLowerCaseLetters) {
    // The text is a plain string and not an optional, because each of these inputs decodes to
    // something.
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
    };
    const std::vector<Case> cases = {
        // Windows-1252 and ISO 8859-1 tie on é; Mac OS Roman reads È. The tie goes to Windows-1252.
        {"ASCII and a few E9", "date,caf\xE9,th\xE9", "date,café,thé"},
        // 8F has no Windows-1252 character; Mac OS Roman reads è and é, ISO 8859-1 two controls.
        {"Mac OS Roman", "cr\x8Fme caf\x8E", "crème café"},
        // 81 fails Windows-1252; Mac OS Roman reads Å and ‡, ISO 8859-1 a control and à.
        {"ISO 8859-1", "\x81\xE0", "\xC2\x81\xC3\xA0"},
        // Windows-1252 œ ties with Mac OS Roman ú.
        {"Windows-1252 œ", "c\x9Cur", "cœur"},
        // No lower-case letter anywhere: the first candidate, Windows-1252.
        {"no letters", "\x80 \xA9", "€ ©"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlayReportFile::decode(c.bytes), c.text);
    }
}

// ---- records ----

TEST(PlayReportFileRecords, SplitsCellsAndRecords) {
    // Each expected Record lists its cells, then the line it starts on, counted from 1, then how
    // many lines it covers.
    struct Case {
        const char* what;
        std::string text;
        std::vector<Record> records;
    };
    // A quote opens a cell only as its very first character, and only if a closing quote follows
    // that has nothing but spaces or tabs before the next comma, line break or end of text.
    // Otherwise it is an ordinary character: "word"s keeps both quotes, and an unclosed quote no
    // longer protects the commas and line breaks after it. An empty line between records gives one
    // empty cell, while a final line break or a text holding just "" gives no record.
    const std::vector<Case> cases = {
        {"plain", "a,b\nc,d", {{{"a", "b"}, 1, 1}, {{"c", "d"}, 2, 1}}},
        {"cells untrimmed", " a , b ", {{{" a ", " b "}, 1, 1}}},
        {"trailing line break gives no empty record", "a\n", {{{"a"}, 1, 1}}},
        {"CR LF, CR and LF each end one record",
         "a\r\nb\rc\nd",
         {{{"a"}, 1, 1}, {{"b"}, 2, 1}, {{"c"}, 3, 1}, {{"d"}, 4, 1}}},
        {"empty line inside", "a\n\nb", {{{"a"}, 1, 1}, {{""}, 2, 1}, {{"b"}, 3, 1}}},
        {"empty cells", ",,", {{{"", "", ""}, 1, 1}}},
        {"quoted comma, line break and quote pair",
         "\"x, \"\"y\"\"\nz\",w\nnext",
         {{{"x, \"y\"\nz", "w"}, 1, 2}, {{"next"}, 3, 1}}},
        {"quoted CR LF is one line", "\"a\r\nb\"\r\nc", {{{"a\r\nb"}, 1, 2}, {{"c"}, 3, 1}}},
        {"spaces after the closing quote", "\"a\"  \t,b", {{{"a", "b"}, 1, 1}}},
        {"quote ending the text closes", "x,\"abc\"", {{{"x", "abc"}, 1, 1}}},
        {"empty quoted cell before a comma", "\"\",b", {{{"", "b"}, 1, 1}}},
        {"quote only at the start of a cell", "a \"b\",c", {{{"a \"b\"", "c"}, 1, 1}}},
        {"space before the opening quote", " \"b\",c", {{{" \"b\"", "c"}, 1, 1}}},
        {"letter after the closing quote", "\"word\"s,c", {{{"\"word\"s", "c"}, 1, 1}}},
        {"unclosed quote is ordinary", "\"a,b\nc", {{{"\"a", "b"}, 1, 1}, {{"c"}, 2, 1}}},
        {"closing quote on a later line", "\"a,b\nc\",d\ne", {{{"a,b\nc", "d"}, 1, 2}, {{"e"}, 3, 1}}},
        {"quote pair ending the text never closes", "\"ab\"\"", {{{"\"ab\"\""}, 1, 1}}},
        {"lone quote at the end", "a,\"", {{{"a", "\""}, 1, 1}}},
        {"quoted empty cell alone", "\"\"", {}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlayReportFile::records(c.text), c.records);
    }
}

TEST(PlayReportFileRecords, CsvGivesTheCellsOfEachRecord) {
    // csv returns the same cells as records without the line positions, so the quoted line break
    // shows only inside the cell.
    EXPECT_EQ(PlayReportFile::csv("a,\"b\nc\"\nd"),
              (std::vector<std::vector<std::string>>{{"a", "b\nc"}, {"d"}}));
}

// ---- rows ----

TEST(PlayReportFileRows, HeaderNamesAreTrimmedAndLowerCased) {
    std::string spaced =
        "Date, Traffic source, Search term, Store listing visitors, Store listing acquisitions\n"
        "2024-03-01, Google Play search, Photo , 10, 2\n";
    std::string plain =
        "date,traffic source,search term,store listing visitors,store listing acquisitions\n"
        "2024-03-01,Google Play search,Photo,10,2\n";
    // records leaves outer spaces in place, so it is rows that trims both header names and cells.
    // Only the names are lower-cased; the cell "Photo" keeps its capital because listing tells
    // terms apart by case.
    std::vector<Row> rows = PlayReportFile::rows(spaced);
    EXPECT_EQ(rows, PlayReportFile::rows(plain));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("search term"), "Photo");
}

// The third kind of space, E2 80 AF, is the narrow no-break space U+202F. The literals are split
// before DATE and before 7 because D and 7 are hex digits that the escape in front would take in.
TEST(PlayReportFileRows, TrimsEveryHorizontalSpace) {
    // No-break space, ideographic space and tabs are horizontal white space.
    std::vector<Row> rows = PlayReportFile::rows(
        "\xC2\xA0"
        "DATE\t,Store Listing Visitors\xE3\x80\x80\n"
        "\t2024-03-01\xC2\xA0,\xE2\x80\xAF"
        "7 \n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (Row{{"date", "2024-03-01"}, {"store listing visitors", "7"}}));
}

// The header must be the first record and must name both date and store listing visitors. A
// leading blank line therefore fails, as it becomes a header with one empty name. A header with no
// rows after it is still a report, only an empty one.
TEST(PlayReportFileRows, WhatIsNotAReport) {
    EXPECT_TRUE(notAReport(""));
    EXPECT_TRUE(notAReport("\ndate,store listing visitors\n2024-03-01,1\n"));
    EXPECT_TRUE(notAReport("day,store listing visitors\n2024-03-01,1\n"));
    EXPECT_TRUE(notAReport("date,visitors\n2024-03-01,1\n"));
    EXPECT_FALSE(notAReport("date,store listing visitors"));
}

TEST(PlayReportFileRows, ShapesEachRowAfterTheHeader) {
    EXPECT_TRUE(PlayReportFile::rows("Date,Store listing visitors\n").empty());

    std::vector<Row> rows = PlayReportFile::rows(
        "date,store listing visitors,note,note\n"
        "\n"
        "2024-03-01\n"
        "  \n"
        "2024-03-02,5,first,second,beyond\n");
    // Four records follow the header but only three rows come out: the wholly empty line is
    // skipped, while the line of two spaces is kept. The repeated name "note" gives one key, so
    // each row has three entries for four header cells.
    ASSERT_EQ(rows.size(), 3u);
    // A short record fills the missing columns with the empty text.
    EXPECT_EQ(rows[0], (Row{{"date", "2024-03-01"}, {"note", ""}, {"store listing visitors", ""}}));
    // Spaces only still give a row.
    EXPECT_EQ(rows[1], (Row{{"date", ""}, {"note", ""}, {"store listing visitors", ""}}));
    // A repeated column takes the later cell; cells beyond the header are ignored.
    EXPECT_EQ(rows[2], (Row{{"date", "2024-03-02"}, {"note", "second"}, {"store listing visitors", "5"}}));
}

// A comma-separated line of `count` cells filled from `stem`, after `first`.
std::string line(const std::string& first, size_t count, const std::string& stem) {
    // line("a", 2, "c") gives "a,c0,c1" and a line break. The running number keeps generated
    // header names distinct; equal names would merge into one column and spoil the counts aimed at
    // the caps.
    std::string text = first;
    for (size_t at = 0; at < count; ++at)
        text += "," + stem + std::to_string(at);
    return text + "\n";
}

TEST(PlayReportFileRows, FilesPastTheCapsAreNotReports) {
    const std::string named = "Date,Store listing visitors";
    // Caps small enough to hit one at a time. The header in named has two columns, so three rows
    // of it hold six cells and stay under the cell cap of eight.
    const ReportLimits small{.rows = 3, .columns = 4, .cells = 8};
    struct Case {
        const char* what;
        std::string text;
        ReportLimits limits;
        // True when rows must return normally, false when it must throw a PlayReportFileError.
        bool read;
    };
    // Each refused case breaks a single cap. Five columns fail on the header alone, with no row
    // present. Four rows of two columns hold exactly eight cells, so only the row cap of three can
    // refuse them. At the default limits, named adds two columns, hence the maxReportColumns - 2
    // for a header that just fits.
    const std::vector<Case> cases = {
        {"a header at the column cap", line(named, maxReportColumns - 2, "c") + "2024-03-01,1\n", {}, true},
        {"a header past the column cap",
         line(named, maxReportColumns - 1, "c") + "2024-03-01,1\n",
         {},
         false},
        {"four columns", line(named, 2, "c") + "2024-03-01,1\n", small, true},
        {"five columns", line(named, 3, "c"), small, false},
        // Blank records do not count, however many there are.
        {"rows at the cap, blank lines between",
         named + "\n2024-03-01,1\n" + std::string(1000, '\r') + "2024-03-02,1\n\n\n2024-03-03,1\n" +
             std::string(1000, '\n'),
         small, true},
        {"a row past the cap", named + "\n1\n2\n3\n4\n", small, false},
        // Four names, one repeated: three columns, so two rows hold six cells and three hold nine.
        {"cells at the cap", named + ",Note,date\n1\n2\n", small, true},
        {"cells past the cap", named + ",Note,date\n1\n2\n3\n", small, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!thrown<PlayReportFileError>([&] { PlayReportFile::rows(c.text, c.limits); }), c.read)
            << c.what;
    // A record of many cells is read past, not kept, beyond the header's width.
    const std::vector<Row> wide = PlayReportFile::rows(named + "\n" + line("2024-03-01,4", 100000, "x"));
    // The data line carries 100,002 cells, and only the two that have a header name above them end
    // up in the row.
    EXPECT_EQ(wide, (std::vector<Row>{{{"date", "2024-03-01"}, {"store listing visitors", "4"}}}));
}

TEST(PlayReportFileRecords, AReaderKeepsTheFirstCellsOfEachRecord) {
    PlayReportFile::RecordReader reader("a,\"b\nc\",d,e\nf,g\n\"\"");
    Record record;
    ASSERT_TRUE(reader.next(record, 2));
    EXPECT_EQ(record, (Record{{"a", "b\nc"}, 1, 2}));
    ASSERT_TRUE(reader.next(record, 1));
    EXPECT_EQ(record, (Record{{"f"}, 3, 1}));
    EXPECT_FALSE(reader.next(record));
}

// ---- listing ----

TEST(PlayReportFileListing, NumberRule) {
    struct Case {
        const char* cell;
        int64_t value;
    };
    // The whole cell must be one decimal number, otherwise it counts as 0; so do "1,234", "5.00%",
    // "0x10" and "inf". Halves round away from zero, 12.5 to 13 and -2.5 to -3. A size of 1e12 or
    // more also gives 0, while 999999999999.4 lies just below and is kept.
    const std::vector<Case> cases = {
        {"12.5", 13}, {"-2.5", -3}, {"1e3", 1000}, {"1e12", 0},
        {"", 0},      {"1,234", 0}, {"240", 240},  {"+7", 7},
        {".5", 1},    {"5.", 5},    {"-0.4", 0},   {"999999999999.4", 999999999999},
        {"-1e12", 0}, {"1E2", 100}, {"1e", 0},     {"12abc", 0},
        {"5.00%", 0}, {"abc", 0},   {"inf", 0},    {"-infinity", 0},
        {"nan", 0},   {"1e400", 0}, {"0x10", 0},   {"+-1", 0},
        {"-", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(PlayReportFile::number(c.cell), c.value);
    }
}

TEST(PlayReportFileListing, OtherMergesWithNoTermAndCaseKeepsTermsApart) {
    // Rows with the same day, source and term add up. "Other", "OTHER" and the empty cell all
    // count as no term, giving 10 + 5 + 1 = 16 visitors and 1 + 2 + 0 = 3 acquisitions. "Photo"
    // and "photo" stay apart, and Photo's 3 and 2.5 come to 6 with the half rounded up.
    std::vector<Row> rows = PlayReportFile::rows(
        "Date,Traffic source,Search term,Store listing visitors,Store listing acquisitions\n"
        "2024-03-01,Google Play search,Other,10,1\n"
        "2024-03-01,Google Play search,,5,2\n"
        "2024-03-01,Google Play search,OTHER,1,0\n"
        "2024-03-01,Google Play search,Photo,3,1\n"
        "2024-03-01,Google Play search,photo,4,1\n"
        "2024-03-01,Google Play search,Photo,2.5,0\n");
    EXPECT_EQ(PlayReportFile::listing(rows),
              (std::vector<PlayListingRow>{
                  listingRow("2024-03-01", "Google Play search", "Photo", 6, 1),
                  listingRow("2024-03-01", "Google Play search", "photo", 4, 1),
                  listingRow("2024-03-01", "Google Play search", std::nullopt, 16, 3),
              }));
}

TEST(PlayReportFileListing, SortsByDaySourceAndTermWithNoTermLast) {
    // Text sorts by its bytes, so source "B" comes before "b", and "zz" before "été", whose first
    // byte is C3. F4 8F BF BF is U+10FFFF, the highest code point there is; the row without a term
    // still sorts after it, so a missing term cannot be compared as if it were some large string.
    std::vector<Row> rows = PlayReportFile::rows(
        "date,traffic source,search term,store listing visitors\n"
        "2024-03-02,A,,1\n"
        "2024-03-01,b,,1\n"
        "2024-03-01,B,\xF4\x8F\xBF\xBF,1\n"
        "2024-03-01,B,,1\n"
        "2024-03-01,B,zz,1\n"
        "2024-03-01,B,\xC3\xA9t\xC3\xA9,1\n");
    EXPECT_EQ(PlayReportFile::listing(rows), (std::vector<PlayListingRow>{
                                                 listingRow("2024-03-01", "B", "zz", 1, 0),
                                                 listingRow("2024-03-01", "B", "été", 1, 0),
                                                 listingRow("2024-03-01", "B", "\U0010FFFF", 1, 0),
                                                 listingRow("2024-03-01", "B", std::nullopt, 1, 0),
                                                 listingRow("2024-03-01", "b", std::nullopt, 1, 0),
                                                 listingRow("2024-03-02", "A", std::nullopt, 1, 0),
                                             }));
}

TEST(PlayReportFileListing, DropsUnreadableDatesAndCountsMissingColumnsAsNothing) {
    // February 30, a month-first date and an empty date each lose their row. "1 234" is no number,
    // so that row stays with 0 visitors and merges with the 8 below it. The absent columns read as
    // an empty source, no term and 0 acquisitions.
    std::vector<Row> rows = PlayReportFile::rows(
        "Date,Store listing visitors\n"
        "2024-02-30,9\n"
        "03/01/2024,9\n"
        ",9\n"
        "2024-03-01,1 234\n"
        "2024-03-01,8\n");
    EXPECT_EQ(PlayReportFile::listing(rows),
              (std::vector<PlayListingRow>{listingRow("2024-03-01", "", std::nullopt, 8, 0)}));

    EXPECT_TRUE(PlayReportFile::listing({}).empty());
    // A row without a date column at all (as rows built by hand may be) is dropped too.
    EXPECT_TRUE(PlayReportFile::listing({Row{{"store listing visitors", "3"}}}).empty());
}

}  // namespace
}  // namespace quorvel
