// Reading another tool's keyword export at the report readers' caps: a million rows of ten columns (ten
// million cells, about 110 MB of CSV), from the file to its rows.
//
// Prints the peak resident memory of the import's reading (the file read, then AstroImport::read)
// against a baseline that only holds the file's bytes and its records (what reading every record
// before making rows held at least), each from the kernel's high-water mark reset before the run, and
// the time of each, in this one process. Goal: the reading under 500 MB at its peak.
//
// Then the way the page sends a file, for a million rows of the four columns an export needs and of
// the ten above: the request line as the server decodes it, its text read into rows and the survey
// the preview shows, over an empty database. Their million searches are more than a day measures, so
// the survey refuses them. Goal: under 500 MB at its peak too.
//
// Last, an import at the cell cap that is taken: a million rows of ten columns over a day's searches
// (maxImportedSearches keywords, each with its note and tags on many rows), from the request to the
// import written into a database file. Goal: under 500 MB at its peak, and against the held
// baseline.
//
// And that import the way the server takes it: the request line split from the bytes of standard
// input as the server's reader splits them, handled by a server session over a model of its own
// (the file's text written to a private folder and read back, the preview's survey), then the
// import asked for, written and the model refreshed. Goal: under 500 MB at its peak.
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "BenchSession.h"
#include "PowerUserModel.h"
#include "ProcessStatus.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/LineSplitter.h"
#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/GooglePlay/PlayReportFile.h"
#include "QuorvelCore/Records/DeveloperAccounts/ReportRow.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Search/AstroImport.h"
#include "QuorvelModels/AppModel/AppModel+Astro.h"
#include "QuorvelModels/AppModel/AppModel+Runtime.h"
#include "QuorvelModels/Screens/Screens.h"
#include "QuorvelModels/Server/QuorvelServer.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "support/TempFolder.h"

using namespace quorvel;

namespace {

struct Run {
    double peakMB = 0;
    double seconds = 0;
    size_t count = 0;
};

// Runs the work from a trimmed heap with the high-water mark reset to the present size first.
Run measured(const std::function<size_t()>& work) {
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const auto start = std::chrono::steady_clock::now();
    Run run;
    run.count = work();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMB = statusMB("VmHWM:");
    return run;
}

// One row of the export: of the four columns an export needs, or of the benchmark's ten; each row
// a search of its own, or one of `searches` keywords.
std::string exportRow(bool wide, size_t searches, size_t row) {
    const bool own = searches == maxReportRows;
    std::string text = "Notes for Cooks," + std::to_string(own ? 1000000 + row % 50 : 1000000) +
                       ",recipe ideas " + std::to_string(row % searches) + ",us";
    text += wide ? ",iphone,42,2024-03-05T10:11:12Z,a note of some length,dinner;quick,x\n" : "\n";
    return text;
}

const char* exportHeader(bool wide) {
    return wide ? "App Name,App Id,Keyword,Store Domain,Platform,Popularity,Last Update,Note,Tags,Other\n"
                : "App Name,App Id,Keyword,Store Domain\n";
}

// The astroRead line the page sends for a million rows.
std::string requestLine(bool wide, size_t searches = maxReportRows) {
    std::string text = exportHeader(wide);
    for (size_t row = 0; row < maxReportRows; ++row)
        text += exportRow(wide, searches, row);
    return JSON{
        {"id", 7}, {"method", "astroRead"}, {"params", {{"name", "astro.csv"}, {"text", std::move(text)}}}}
        .dump();
}

// The request decoded as the server takes it (the line dropped once decoded, the text taken out of
// the request) and its text read into rows.
AstroImport::Export received(std::string& line) {
    std::optional<ServerRequest> request = ServerRequest::decode(line);
    std::string().swap(line);
    std::string text = request->string("text").value_or("");
    request.reset();
    return AstroImport::read(text);
}

// The request, its rows and the survey the preview shows, over an empty database; the count is that
// of the rows when the survey refused them as more searches than a day measures.
Run sentByThePage(bool wide) {
    const auto db = QuorvelDatabase::inMemory();
    std::string line = requestLine(wide);
    bool refused = false;
    Run run = measured([&] {
        const AstroImport::Export exported = received(line);
        try {
            AstroImport::plan(exported, *db);
        } catch (const AstroImport::Failure& failure) {
            refused = failure.kind() == AstroImport::Failure::Kind::tooManySearches;
        }
        return exported.rows.size();
    });
    if (!refused)
        run.count = 0;
    return run;
}

// The request, its rows, the preview's survey and the import of a day's searches written into a
// database file; the count is that of the trackings made.
Run importedAtTheCellCap() {
    const TempFolder folder("keldra-bench-import");
    const auto db = QuorvelDatabase::open(folder.path() / "quorvel.sqlite", 60);
    std::string line = requestLine(true, size_t(maxImportedSearches));
    return measured([&] {
        const AstroImport::Export exported = received(line);
        if (AstroImport::plan(exported, *db).searches != maxImportedSearches)
            return size_t(0);
        AstroImport::apply(exported, *db, Day::of(now(), Calendar::utc()));
        return db->trackings().size();
    });
}

// The same astroRead line as it comes through standard input, a read's bytes at a time, split as the
// server's reader splits it; the line is made as it goes, so nothing but the splitter holds it.
std::string splitFromInput(size_t searches) {
    std::optional<std::string> line;
    LineSplitter splitter([&line](LineSplitter::Line got) { line = std::move(got.text); });
    std::string bytes = R"({"id":1,"method":"astroRead","params":{"name":"astro.csv","text":")";
    const auto escaped = [](std::string text) {
        text.pop_back();
        return text + "\\n";
    };
    bytes += escaped(exportHeader(true));
    constexpr size_t readSize = size_t{1} << 16;
    for (size_t row = 0; row < maxReportRows; ++row) {
        bytes += escaped(exportRow(true, searches, row));
        if (bytes.size() >= readSize) {
            splitter.feed(bytes);
            bytes.clear();
        }
    }
    bytes += "\"}}\n";
    splitter.feed(bytes);
    return line.value_or("");
}

// Steps the session's queue until `done`, or until the patience of a request is out.
void until(bench::BenchSession& session, const std::function<bool()>& done) {
    session.queue().runUntil(done, std::chrono::seconds(900));
    session.queue().runUntilIdle(std::chrono::seconds(900));
}

// The import at the cell cap through a server session over a database of its own, from the request
// line's first bytes to the import written and the model refreshed; the count is that of the
// trackings made.
Run importedThroughTheServer() {
    const TempFolder home("keldra-bench-import-server");
    ::setenv("QUORVEL_DATA_DIR", (home.path() / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home.path() / "xdg").c_str(), 1);
    ::setenv("QUORVEL_LANGUAGE", "en", 1);
    MainQueue queue;
    const auto transport = std::make_shared<poweruser::NoNetwork>();
    const std::shared_ptr<AppModel> model = makeAppModel(queue, [transport] {
        return Runtime::live(
            DataPaths::live(), Calendar::utc(), 60,
            [transport](double, double) -> std::shared_ptr<HTTPTransport> { return transport; });
    });
    bench::BenchSession session(queue, model, std::chrono::seconds(900));
    session.ask("hello");
    return measured([&] {
        bool handled = false;
        auto handle = [](ServerSession& server, std::string line, bool& over) -> MainTask<void> {
            co_await server.handle(std::move(line));
            over = true;
        };
        startOnMain(queue, handle(session.session(), splitFromInput(size_t(maxImportedSearches)), handled));
        until(session, [&] { return handled && (astroPreviewOf(*model) || astroOutcomeOf(*model)); });
        if (!astroPreviewOf(*model))
            return size_t(0);
        session.ask("astroImport");
        until(session, [&] { return astroOutcomeOf(*model).has_value(); });
        const std::optional<ActionOutcome>& outcome = astroOutcomeOf(*model);
        if (!outcome || !outcome->succeeded)
            return size_t(0);
        return runtimeOf(*model)->db->trackings().size();
    });
}

}  // namespace

int main() {
    // As the server program sets malloc up at its start (QuorvelServer::main), for the figure through its
    // session: without it, the threads' own arenas keep what their reads freed.
    QuorvelServer::setUpMalloc();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "keldra-bench-astro.csv";
    {
        std::ofstream out(file, std::ios::binary);
        out << "App Name,App Id,Keyword,Store Domain,Platform,Popularity,Last Update,Note,Tags,Other\n";
        for (size_t row = 0; row < maxReportRows; ++row) {
            out << "Notes for Cooks," << 1000000 + row % 50 << ",recipe ideas " << row
                << ",us,iphone,42,2024-03-05T10:11:12Z,a note of some length,dinner;quick,x\n";
        }
    }
    const double startMB = statusMB("VmRSS:");

    const Run ours = measured([&] {
        const Files::FileRead read = Files::read(file);
        return AstroImport::read(read.contents).rows.size();
    });
    const Run baseline = measured([&] {
        const Files::FileRead read = Files::read(file);
        return PlayReportFile::records(read.contents).size() - 1;
    });
    const auto bytes = std::filesystem::file_size(file);
    std::filesystem::remove(file);
    if (ours.count != maxReportRows || baseline.count != maxReportRows) {
        std::fprintf(stderr, "read %zu rows and %zu records of %zu\n", ours.count, baseline.count,
                     maxReportRows);
        return 1;
    }
    std::printf("keyword export: %zu rows of 10 columns, %.0f MB of CSV; %.1f MB resident before\n",
                maxReportRows, double(bytes) / 1e6, startMB);
    std::printf("  import's reading: %.1f MB peak (goal under 500: %s), %.2f s\n", ours.peakMB,
                ours.peakMB < 500 ? "ok" : "OVER", ours.seconds);
    std::printf("  bytes and records held: %.1f MB peak, %.2f s\n", baseline.peakMB, baseline.seconds);
    std::printf("  reading / held peak: %.2f\n", ours.peakMB / baseline.peakMB);

    for (const bool wide : {false, true}) {
        const Run sent = sentByThePage(wide);
        if (sent.count != maxReportRows) {
            std::fprintf(stderr, "the page's way read %zu rows of %zu, or its survey took them\n", sent.count,
                         maxReportRows);
            return 1;
        }
        std::printf("keyword export as the page sends it, %zu rows of %d columns:\n", maxReportRows,
                    wide ? 10 : 4);
        std::printf(
            "  request, reading and survey (refused: more searches than a day measures): %.1f MB peak "
            "(goal under 500: %s), %.2f s\n",
            sent.peakMB, sent.peakMB < 500 ? "ok" : "OVER", sent.seconds);
        std::printf("  its peak / held peak: %.2f\n", sent.peakMB / baseline.peakMB);
    }

    const Run imported = importedAtTheCellCap();
    if (imported.count != size_t(maxImportedSearches)) {
        std::fprintf(stderr, "the import at the cell cap made %zu trackings of %lld\n", imported.count,
                     static_cast<long long>(maxImportedSearches));
        return 1;
    }
    std::printf("keyword export imported at the cell cap, %zu rows of 10 columns over %lld searches:\n",
                maxReportRows, static_cast<long long>(maxImportedSearches));
    std::printf("  request, reading, survey and import: %.1f MB peak (goal under 500: %s), %.2f s\n",
                imported.peakMB, imported.peakMB < 500 ? "ok" : "OVER", imported.seconds);
    std::printf("  its peak / held peak: %.2f\n", imported.peakMB / baseline.peakMB);

    const Run served = importedThroughTheServer();
    if (served.count != size_t(maxImportedSearches)) {
        std::fprintf(stderr, "the import through the server's session made %zu trackings of %lld\n",
                     served.count, static_cast<long long>(maxImportedSearches));
        return 1;
    }
    std::printf("the same import through the server's session, from the request line to written:\n");
    std::printf("  %.1f MB peak (goal under 500: %s), %.2f s\n", served.peakMB,
                served.peakMB < 500 ? "ok" : "OVER", served.seconds);
    std::printf("  its peak / held peak: %.2f\n", served.peakMB / baseline.peakMB);
    return 0;
}
