// Importing a keyword export through the application model: the preview, the outcomes of reading and
// importing, and cancelling.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/DeveloperAccounts/ReportRow.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Import.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Screens/Screens.h"
#include "support/AppModelRig.h"
#include "support/MainAwait.h"
#include "support/TestPaths.h"

using namespace quorvel;
using namespace quorvel::testing;
using Outcome = AppModel::Outcome;

namespace {

// Imports a keyword export in two steps: choosing a file reads it into a preview and writes
// nothing, and importing turns that preview into apps, keywords and trackings. Both steps go
// through the model's coroutines, which the rig runs to their end on the main queue. The preview
// and the last outcome are state of the model shared by both steps, and the tests check when each
// is replaced, kept or cleared. Limits, a refused write and a cancelled reading are checked for
// leaving the database and the earlier state as they were.
const std::filesystem::path exportFile =
    std::filesystem::path(quorvel::testpaths::fixtures()) / "astro" / "export.csv";

struct AstroRig : AppModelRig {
    // Waits for a task and hands back its value. T must be default constructible, because a task
    // that does not finish gives T{}.
    template <typename T>
    T run(MainTask<T> task) {
        std::optional<T> out;
        // The lambda captures nothing and takes what it needs as parameters: a coroutine keeps its
        // parameters in its own frame, while captures would stay in the lambda object.
        auto wrap = [](MainTask<T> inner, std::optional<T>& result) -> MainTask<void> {
            result = co_await std::move(inner);
        };
        // This check matters for choose(): its fallback value is an empty optional, which
        // otherwise reads as a file accepted.
        EXPECT_TRUE(awaitOnMain(queue, wrap(std::move(task), out)));
        return out.value_or(T{});
    }

    std::filesystem::path write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder.path() / name;
        // Binary mode keeps line ends as written on any platform. The stream is a temporary, so
        // the file is flushed and closed before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Empty means that the file was read and a preview is waiting; a value is the refusal, which
    // the model also keeps as its outcome.
    std::optional<Outcome> choose(const std::filesystem::path& file) {
        return run(model->chooseAstroExport(file));
    }
    Outcome import() { return run(model->importAstro()); }
    // Refers to the model's own value, which changes with the next call, so a test comparing
    // before and after has to take a copy.
    const std::optional<AppModel::AstroPreview>& preview() const { return model->astroPreview.untracked(); }
    const std::optional<Outcome>& outcome() const { return model->astroOutcome.untracked(); }
};

// Nine columns, so a row such as "Notes,1234567,iphone,soup,us,,,," ends in four empty fields. It
// is a plain pointer: one side of a + has to be a std::string.
const char* header = "App Name,App ID,Platform,Keyword,Store Domain,Popularity,Last Update,Note,Tags\n";

}  // namespace

TEST(AppModelAstro, ChoosingAnExportShowsItsPreviewAndWritesNothing) {
    AstroRig rig;
    EXPECT_EQ(rig.choose(exportFile), std::nullopt);
    ASSERT_TRUE(rig.preview());
    EXPECT_EQ(rig.preview()->file, "export.csv");
    // Nine rows make just four searches in the plan, so rows and trackings must not be taken for
    // the same count.
    EXPECT_EQ(rig.preview()->export_->rows.size(), 9u);
    EXPECT_EQ(rig.preview()->plan.searches, 4);
    EXPECT_EQ(rig.preview()->plan.apps.size(), 2u);
    EXPECT_EQ(rig.outcome(), std::nullopt);
    EXPECT_TRUE(rig.db().apps().empty());
}

TEST(AppModelAstro, ARefusedFileKeepsTheEarlierPreviewAndSaysWhy) {
    AstroRig rig;
    rig.choose(exportFile);
    // A copy, since preview() refers to the value that the refused choices below could change.
    const std::optional<AppModel::AstroPreview> earlier = rig.preview();
    ASSERT_TRUE(earlier);

    const std::optional<Outcome> wrong = rig.choose(rig.write("other.csv", "Date,Visitors\n2024-03-01,3\n"));
    EXPECT_EQ(wrong, (Outcome{Strings::Import::notAnExport(), false}));
    EXPECT_EQ(rig.outcome(), wrong);
    EXPECT_EQ(rig.preview(), earlier);

    // An export past the columns read is one, only too large.
    std::string wide = "App Name,App Id,Keyword,Store Domain";
    // The header starts with four columns, and the loop adds one for each index from 4 up to the
    // limit itself, which ends one column past the limit.
    for (size_t column = 4; column <= maxReportColumns; ++column)
        wide += ",c";
    const std::optional<Outcome> large =
        rig.choose(rig.write("wide.csv", wide + "\nNotes,1234567,recipes,us\n"));
    EXPECT_EQ(large, (Outcome{Strings::Import::tooLarge(), false}));
    EXPECT_EQ(
        large->message,
        "This file is too large to import: Keldra reads up to 1,000,000 lines, 1,000 columns and 10,000,000 "
        "cells.");
    EXPECT_EQ(rig.preview(), earlier);

    const std::optional<Outcome> missing = rig.choose(rig.folder.path() / "gone.csv");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->succeeded);
    // The text built with an empty reason is the common start; the longer size checked next shows
    // that a reason follows it.
    EXPECT_TRUE(missing->message.starts_with(Strings::Import::unreadable("")));
    EXPECT_GT(missing->message.size(), Strings::Import::unreadable("").size());
    EXPECT_EQ(rig.preview(), earlier);
}

TEST(AppModelAstro, AnExportOfMoreTrackingsThanOneImportAddsIsRefusedBeforeAnythingIsWritten) {
    AstroRig rig;
    std::string text = header;
    // Starting at 0 and including the limit gives one row too many: 24,001 different keywords
    // against 24,000.
    for (int64_t row = 0; row <= maxImportedSearches; ++row)
        text += "Notes,1234567,iphone,keyword " + std::to_string(row) + ",us,,,,\n";
    const std::filesystem::path file = rig.write("many.csv", text);

    const std::optional<Outcome> refused = rig.choose(file);
    EXPECT_EQ(refused, (Outcome{Strings::Import::tooManySearches(), false}));
    EXPECT_EQ(refused->message,
              "This file adds too many trackings to import: one import adds up to 24,000, each a keyword of "
              "an app in one country.");
    EXPECT_EQ(rig.preview(), std::nullopt);
    EXPECT_TRUE(rig.db().apps().empty());

    // One search tracked already leaves as many to add as one import adds; untracked before the
    // import, it is one too many again when the import surveys the file anew.
    TrackedApp app;
    app.storeID = "1234567";
    app.name = "Notes";
    app.isMine = true;
    const TrackedApp mine = rig.db().upsert(app);
    const Concept concept_ = rig.db().addConcept("keyword 0");
    // The phrase must be in the market that the import uses for "us", or the row for "keyword 0"
    // would still count as new and the file would stay over the limit.
    const Phrase phrase =
        rig.db().addPhrase(*concept_.id, *OnboardingCountries::market("us", Store::appStore), "keyword 0");
    rig.db().track(*mine.id, *phrase.id, *Day::parse("2024-03-01"));
    EXPECT_EQ(rig.choose(file), std::nullopt);
    ASSERT_TRUE(rig.preview());
    // 24,001 rows less the one tracked already leave 24,000, which is exactly the limit and still
    // allowed.
    EXPECT_EQ(rig.preview()->plan.searches, maxImportedSearches);
    rig.db().untrack(*mine.id, *phrase.id);
    // The plan in the preview said 24,000, so this refusal shows that the import counts again and
    // does not rely on the preview.
    EXPECT_EQ(rig.import(), (Outcome{Strings::Import::tooManySearches(), false}));
    EXPECT_TRUE(rig.db().trackings().empty());
    // The one concept is the one seeded above; the refused import added none of its own.
    EXPECT_EQ(rig.db().concepts().size(), 1u);
}

TEST(AppModelAstro, ASecondChoiceReplacesThePreviewAndClearsTheOutcomeFirst) {
    AstroRig rig;
    rig.choose(rig.write("bad.csv", "nothing here\n"));
    ASSERT_TRUE(rig.outcome());
    // The refused file before this one left an outcome, and a good choice has to clear it so that
    // the old refusal does not stand beside the new preview.
    EXPECT_EQ(rig.choose(rig.write("small.csv", std::string(header) + "Notes,1234567,iphone,soup,us,,,,\n")),
              std::nullopt);
    EXPECT_EQ(rig.outcome(), std::nullopt);
    ASSERT_TRUE(rig.preview());
    EXPECT_EQ(rig.preview()->file, "small.csv");
    EXPECT_EQ(rig.preview()->plan.searches, 1);
}

TEST(AppModelAstro, ImportingWritesTheExportReportsAndRefreshes) {
    AstroRig rig;
    rig.choose(exportFile);
    const Outcome done = rig.import();
    EXPECT_EQ(done, (Outcome{Strings::Import::done(4, {"Notes", "Lists"}), true}));
    EXPECT_EQ(rig.outcome(), done);
    // A finished import uses up its preview, so a second import would find nothing to write.
    EXPECT_EQ(rig.preview(), std::nullopt);
    EXPECT_EQ(rig.db().apps().size(), 2u);
    EXPECT_EQ(rig.db().trackings().size(), 4u);
    EXPECT_EQ(rig.model->products.untracked().size(), 2u);  // refreshed
}

TEST(AppModelAstro, TheMessageNamesOnlyAppsWithSearchesAndSaysWhenOnlyNotesCame) {
    struct Case {
        const char* name;
        std::string body;
        std::function<Outcome()> expected;
    };
    // The known app already tracks "soup" in the US. So its row adds no search, a note and a tag
    // make the message about notes, and the third file counts 1 search and names Fresh alone.
    const std::vector<Case> cases = {
        {"nothing new", "Known,1234567,iphone,soup,us,,,,\n",
         [] {
             return Outcome{Strings::Import::done(0, {}), true};
         }},
        {"notes only", "Known,1234567,iphone,soup,us,,,Hot in winter,Season\n",
         [] {
             return Outcome{Strings::Import::notesAdded(), true};
         }},
        {"an app without searches left out",
         "Known,1234567,iphone,soup,us,,,,\nFresh,7654321,iphone,soup,us,,,,\n",
         [] {
             return Outcome{Strings::Import::done(1, {"Fresh"}), true};
         }},
    };
    for (const Case& test : cases) {
        // A new rig for each case, since an import changes what counts as new for the next one.
        AstroRig rig;
        const TrackedApp known = rig.follow(Store::appStore, "1234567", "Known", true);
        const Concept soup = rig.db().addConcept("soup");
        const Phrase phrase =
            rig.db().addPhrase(*soup.id, *OnboardingCountries::market("us", Store::appStore), "soup");
        rig.db().track(*known.id, *phrase.id, *Day::parse("2024-03-01"));
        rig.choose(rig.write("case.csv", header + test.body));
        ASSERT_TRUE(rig.preview()) << test.name;
        EXPECT_EQ(rig.import(), test.expected()) << test.name;
    }
}

TEST(AppModelAstro, AFailedImportKeepsThePreviewAndASecondTryImports) {
    AstroRig rig;
    rig.choose(exportFile);
    // The trigger makes the database refuse the first tag. The check below that no app is stored
    // shows that the import's writes are undone together, not left half done.
    rig.db().write([](SQLiteConnection& connection) {
        connection.executeScript(
            "CREATE TRIGGER refuse BEFORE INSERT ON concept_tag BEGIN SELECT RAISE(ABORT, 'refused'); END");
    });
    const Outcome failed = rig.import();
    EXPECT_FALSE(failed.succeeded);
    // The reason is set into the sentence, so just the first 20 characters are compared with the
    // text built from an empty reason.
    EXPECT_TRUE(failed.message.starts_with(Strings::Import::failed("").substr(0, 20))) << failed.message;
    EXPECT_EQ(rig.outcome(), failed);
    ASSERT_TRUE(rig.preview());
    EXPECT_TRUE(rig.db().apps().empty());

    rig.db().write([](SQLiteConnection& connection) { connection.executeScript("DROP TRIGGER refuse"); });
    // No file is chosen again: the second try works from the preview that the failed import kept.
    EXPECT_TRUE(rig.import().succeeded);
    EXPECT_EQ(rig.preview(), std::nullopt);
    EXPECT_EQ(rig.db().apps().size(), 2u);
}

TEST(AppModelAstro, ImportingWithoutAPreviewWritesNothing) {
    AstroRig rig;
    // Without a preview the answer is the same as without a database, and it is returned without
    // being kept as the model's outcome.
    EXPECT_EQ(rig.import(), (Outcome{Strings::Notice::noDatabase(), false}));
    EXPECT_EQ(rig.outcome(), std::nullopt);
}

TEST(AppModelAstro, CancellingClearsThePreviewAndTheOutcome) {
    AstroRig rig;
    rig.model->cancelAstroImport();  // nothing pending: nothing changes
    EXPECT_EQ(rig.preview(), std::nullopt);
    EXPECT_EQ(rig.outcome(), std::nullopt);

    rig.choose(exportFile);
    // Set by hand because the accepted file has just cleared the outcome, and cancelling has to be
    // seen clearing both.
    rig.model->astroOutcome = Outcome{"earlier", false};
    rig.model->cancelAstroImport();
    EXPECT_EQ(rig.preview(), std::nullopt);
    EXPECT_EQ(rig.outcome(), std::nullopt);
}

TEST(AppModelAstro, CancellingWhileAFileIsReadStopsTheReading) {
    AstroRig rig;
    std::string text = header;
    // 20,000 rows stay below the 24,000 that one import may add, so the file's size is no reason
    // to refuse it.
    for (int row = 0; row < 20000; ++row)
        text += "Notes,1234567,iphone,word" + std::to_string(row) + ",us,40,,,core;main;extra\n";
    const std::filesystem::path large = rig.write("large.csv", text);

    bool cancelled = false;
    auto reading = [](AstroRig& rig, std::filesystem::path file, bool& cancelled) -> MainTask<void> {
        // Posted before the reading starts, so it runs once the reading waits for the file's work.
        rig.queue.post([&rig] { rig.model->cancelAstroImport(); });
        try {
            co_await rig.model->chooseAstroExport(std::move(file));
        } catch (const CancellationError&) {
            // A cancelled reading ends in an exception and not in an outcome, so whoever awaits
            // chooseAstroExport has to catch it.
            cancelled = true;
        }
    };
    ASSERT_TRUE(awaitOnMain(rig.queue, reading(rig, large, cancelled)));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(rig.preview(), std::nullopt);
    EXPECT_EQ(rig.outcome(), std::nullopt);

    // The next file is read as usual.
    EXPECT_EQ(rig.choose(exportFile), std::nullopt);
    ASSERT_TRUE(rig.preview());
    EXPECT_EQ(rig.preview()->file, "export.csv");
}

TEST(AppModelAstro, WithoutADatabaseNothingIsReadOrWritten) {
    MainQueue queue;
    // The model is still made when opening its runtime throws; it then has no database and refuses
    // each step.
    const auto model = makeAppModel(queue, []() -> Runtime { throw std::runtime_error("disk I/O error"); });
    model->astroOutcome = Outcome{"earlier", false};
    std::optional<Outcome> chosen;
    std::optional<Outcome> imported;
    // The model is passed as a shared pointer, so the coroutine's own frame keeps it alive across
    // both waits.
    auto both = [](std::shared_ptr<AppModel> model, std::optional<Outcome>& chosen,
                   std::optional<Outcome>& imported) -> MainTask<void> {
        chosen = co_await model->chooseAstroExport(exportFile);
        imported = co_await model->importAstro();
    };
    ASSERT_TRUE(awaitOnMain(queue, both(model, chosen, imported)));
    const Outcome refused{Strings::Notice::noDatabase(), false};
    EXPECT_EQ(chosen, refused);
    EXPECT_EQ(imported, refused);
    // The refusals are returned to the caller and not written to the model's outcome, unlike those
    // for a file that cannot be used.
    EXPECT_EQ(model->astroOutcome.untracked(), (Outcome{"earlier", false}));  // untouched
    EXPECT_EQ(model->astroPreview.untracked(), std::nullopt);
}
