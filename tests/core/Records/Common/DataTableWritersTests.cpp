/*
 * Checks how a table becomes CSV or tab-separated text, and how cells that a spreadsheet could run
 * as formulas get a leading apostrophe. The cell rule is tested first through markedCell, with
 * isPlainNumber and FormulaGuard::isInvisible beneath it, then the csv and tsv writers that apply
 * it. CSV starts with a byte order mark, ends lines with CRLF and quotes cells where needed; the
 * tab-separated form has no mark, ends lines with LF and replaces breaks with spaces. A last test
 * has Python parse the CSV back.
 */
#include "QuorvelCore/Records/Common/DataTable+Writers.h"

#include <gtest/gtest.h>

#include "QuorvelCore/Base/FormulaGuard.h"
#include "support/FileText.h"
#include "support/PythonCSV.h"
#include "support/TempFolder.h"

namespace DataTableWritersTests {

using namespace quorvel;

// The UTF-8 byte order mark that csv puts before the header line.
const std::string bom = "\xEF\xBB\xBF";

struct MarkCase {
    std::string cell;
    bool marked;
};

class CellMark : public ::testing::TestWithParam<MarkCase> {};

TEST_P(CellMark, MarksFormulaCellsButNotPlainNumbers) {
    const MarkCase& c = GetParam();
    EXPECT_EQ(markedCell(c.cell), c.marked ? "'" + c.cell : c.cell);
    // Both writers apply the same rule to a cell free of tabs and line breaks.
    EXPECT_EQ(tsv(DataTable{"", {c.cell}, {}}), markedCell(c.cell) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CellMark,
    ::testing::Values(MarkCase{"", false}, MarkCase{"plain", false}, MarkCase{"=1+1", true},
                      MarkCase{"=HYPERLINK(\"http://x\")", true}, MarkCase{"=SUM(A1)", true},
                      MarkCase{"+", true}, MarkCase{"-", true}, MarkCase{"@x", true}, MarkCase{"-12", false},
                      MarkCase{"+5", false}, MarkCase{"-5", false}, MarkCase{"-12.5", true},
                      MarkCase{"-5%", true}, MarkCase{"+33 6", true}, MarkCase{" @x", true},
                      MarkCase{"   ", false}, MarkCase{"  =1", true}, MarkCase{" x=1", false},
                      MarkCase{"\u200B=1", true}, MarkCase{"\u200Bx", true}, MarkCase{" \u200Bx", false},
                      MarkCase{" \u200B=", true}, MarkCase{"\u00A0x", true}, MarkCase{"\u2028x", true},
                      MarkCase{"\u2029x", true}, MarkCase{"\u0007x", true}, MarkCase{"\uFF1D1+1", true},
                      MarkCase{"\uFF0B1", true}, MarkCase{"\uFF0D1", true}, MarkCase{"\uFF20a", true},
                      MarkCase{"\uFE661", true}, MarkCase{"\uFE621", true}, MarkCase{"\uFE631", true},
                      MarkCase{"\u2212"
                               "1",
                               false},
                      MarkCase{"x=1", false}, MarkCase{"\u0661\u0662", false}));

struct NumberCase {
    std::string cell;
    bool plain;
};

class PlainNumber : public ::testing::TestWithParam<NumberCase> {};

// Stricter than what a reader would call a number: decimals, grouping, spaces and non-ASCII digits
// all fail. This is why "-12.5" gets the apostrophe in the cases above.
TEST_P(PlainNumber, IsASignAndASCIIDigitsOnly) {
    EXPECT_EQ(isPlainNumber(GetParam().cell), GetParam().plain) << GetParam().cell;
}

INSTANTIATE_TEST_SUITE_P(Rules, PlainNumber,
                         ::testing::Values(NumberCase{"0", true}, NumberCase{"-12", true},
                                           NumberCase{"+5", true}, NumberCase{"007", true},
                                           NumberCase{"", false}, NumberCase{"-", false},
                                           NumberCase{"+", false}, NumberCase{"1.5", false},
                                           NumberCase{"1,5", false}, NumberCase{"1 000", false},
                                           NumberCase{" 1", false}, NumberCase{"--1", false},
                                           NumberCase{"\u0661", false}, NumberCase{"\uFF11", false}));

TEST(FormulaGuard, InvisibleScalarsFollowUnicodeProperties) {
    // The cast makes a failure print the code point as a number, which helps for characters that
    // cannot be seen.
    for (char32_t c : {U' ', U'\t', U'\n', U'\r', U'\u0085', U'\u00A0', U'\u200B', U'\u200D', U'\u2028',
                       U'\u2029', U'\u3000', U'\uFEFF', U'\u0000', U'\u007F'})
        EXPECT_TRUE(FormulaGuard::isInvisible(c)) << static_cast<uint32_t>(c);
    for (char32_t c : {U'a', U'=', U'\u00B7', U'\uFF1D', U'\U0001F600'})
        EXPECT_FALSE(FormulaGuard::isInvisible(c)) << static_cast<uint32_t>(c);
}

TEST(DataTableCSV, EmptyTableIsTheMarkAndOneEmptyLine) {
    // The header line is written even without columns, hence one line ending.
    EXPECT_EQ(csv(DataTable{}, "."), "\xEF\xBB\xBF\r\n");
    EXPECT_EQ(tsv(DataTable{}), "\n");
}

TEST(DataTableCSV, SeparatorFollowsTheDecimalSeparator) {
    const DataTable table{"t", {"a", "b"}, {{"3,5", "x;y"}}};
    // A decimal comma switches the separator to a semicolon, so "3,5" needs no quotes and "x;y"
    // does. With a point, or with no decimal separator given, it is the other way round.
    EXPECT_EQ(csv(table, ","), bom + "a;b\r\n3,5;\"x;y\"\r\n");
    EXPECT_EQ(csv(table, "."), bom + "a,b\r\n\"3,5\",x;y\r\n");
    EXPECT_EQ(csv(table, ""), bom + "a,b\r\n\"3,5\",x;y\r\n");
}

TEST(DataTableCSV, QuotesQuotesAndLineBreaks) {
    // Inner quotes are doubled and line breaks stay as they are inside the quotes. The apostrophe
    // is added before quoting, so "=1,2" comes out with it inside the quotes.
    const DataTable table{"t", {"h"}, {{"Say \"hi\""}, {"one\ntwo"}, {"one\r\ntwo"}, {"=1,2"}, {"=1+1"}}};
    EXPECT_EQ(csv(table, "."),
              bom + "h\r\n\"Say \"\"hi\"\"\"\r\n\"one\ntwo\"\r\n\"one\r\ntwo\"\r\n\"'=1,2\"\r\n'=1+1\r\n");
}

TEST(DataTableCSV, RowsKeepTheirOwnLength) {
    // Short rows are not padded and long ones not cut to the two columns; an empty row still gives
    // an empty line.
    const DataTable table{"t", {"a", "b"}, {{"1"}, {"1", "2", "3"}, {}}};
    EXPECT_EQ(csv(table, "."), bom + "a,b\r\n1\r\n1,2,3\r\n\r\n");
    EXPECT_EQ(tsv(table), "a\tb\n1\n1\t2\t3\n\n");
}

TEST(DataTableTSV, BreaksAndTabsBecomeSpacesBeforeTheMark) {
    const DataTable table{"t", {"h", "i"}, {{"one\ntwo", "a\r\nb"}, {"\t=1", "x\"y"}, {"\n-3", "-3"}}};
    // A cleaned leading tab is a space: the formula behind it is still marked.
    EXPECT_EQ(tsv(table), "h\ti\none two\ta  b\n' =1\tx\"y\n' -3\t-3\n");
}

TEST(DataTableCSV, PythonReadsBackTheSameCells) {
    const DataTable table{"t",
                          {"Day", "Mot-clé", "Note"},
                          {{"2026-01-02", "=HYPERLINK(\"x\")", "a \"quoted\" word"},
                           {"-12", "\uFF1D1+1", "line\r\nbreak; and, commas"},
                           {"3,5", "\u200Bhidden", ""}}};
    TempFolder folder;
    for (const char* decimal : {".", ","}) {
        const auto file = folder.path() / "t.csv";
        testfiles::write(file, csv(table, decimal));
        // The reader must be given the separator that csv picked for this decimal sign.
        const auto rows = testfiles::pythonCSVRows(file, decimal == std::string(",") ? ';' : ',');
        if (!rows)
            GTEST_SKIP() << "python3 is not installed";
        // The column names are taken unmarked, which holds because none of the three would be
        // marked.
        std::vector<std::vector<std::string>> expected{table.columns};
        for (const auto& row : table.rows) {
            std::vector<std::string> cells;
            for (const auto& cell : row)
                cells.push_back(markedCell(cell));
            expected.push_back(cells);
        }
        EXPECT_EQ(*rows, expected) << decimal;
        // The expected rows come from markedCell itself, so these literals are what would reveal a
        // mistake in the marking.
        EXPECT_EQ((*rows)[1][1], "'=HYPERLINK(\"x\")");
        EXPECT_EQ((*rows)[2][1], "'\uFF1D1+1");
    }
}

}  // namespace DataTableWritersTests
