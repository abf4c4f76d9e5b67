// Google Play report files: any bytes through the decoder, the CSV splitter and the row reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "QuorvelCore/Base/ValidUTF8.h"
#include "QuorvelCore/GooglePlay/PlayReportFile.h"

using namespace quorvel;

namespace {

// Each input is decoded, split into records, read as rows and, from its first 64 bytes, read as a
// number; the results are held against rules that need no expected output. checkRecords runs on
// the raw bytes and again on the decoded text, while checkListing sees only rows that were read
// without an error. PlayReportFileError is an accepted outcome of reading rows.
void checkRecords(const std::vector<PlayReportFile::Record>& records) {
    int64_t next = 1;
    for (const PlayReportFile::Record& record : records) {
        Fuzz::check(record.line >= next, "records go back in lines");
        Fuzz::check(record.lines >= 1, "a record spans no line");
        Fuzz::check(!record.cells.empty(), "a record without cells");
        next = record.line + record.lines;
    }
}

void checkListing(const std::vector<PlayListingRow>& listing) {
    for (size_t i = 1; i < listing.size(); ++i) {
        const PlayListingRow& a = listing[i - 1];
        const PlayListingRow& b = listing[i];
        Fuzz::check(a.day <= b.day, "listing not sorted by day");
        if (a.day == b.day) {
            Fuzz::check(a.trafficSource <= b.trafficSource, "listing not sorted by source");
            // Within one day and source, neighbouring search terms need only differ; their order
            // is not checked.
            if (a.trafficSource == b.trafficSource)
                Fuzz::check(a.searchTerm != b.searchTerm, "a key given twice");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = Fuzz::bytes(data, size);

    std::optional<std::string> text = PlayReportFile::decode(bytes);
    if (text)
        Fuzz::check(isValidUTF8(*text), "decoded text is not UTF-8");
    // Input that opens with the UTF-8 byte order mark is left out, so decode may drop those three
    // bytes.
    if (isValidUTF8(bytes) && !bytes.starts_with("\xEF\xBB\xBF"))
        Fuzz::check(text == bytes, "valid UTF-8 changed");

    // The splitter takes any text, decoded or not.
    checkRecords(PlayReportFile::records(bytes));
    if (text)
        checkRecords(PlayReportFile::records(*text));

    try {
        std::vector<PlayReportFile::Row> rows = PlayReportFile::rows(bytes);
        for (const PlayReportFile::Row& row : rows)
            Fuzz::check(row.size() == rows.front().size(), "rows of one file with different columns");
        checkListing(PlayReportFile::listing(rows));
    } catch (const PlayReportFileError&) {
    }

    int64_t value = PlayReportFile::number(bytes.substr(0, 64));
    Fuzz::check(std::llabs(value) < 1000000000000LL, "a count of 10^12 or more");
    return 0;
}
