/*
 * Brings a keyword export into the database in two steps, a preview and then the import.
 * chooseAstroExport reads and surveys the file off the main thread and leaves either astroPreview
 * or a refusal in astroOutcome. importAstro then writes the rows held by that preview, so it needs
 * a successful read first. cancelAstroImport stops a read through astroStop_ and clears both
 * fields; a write already under way does not listen to that source.
 */
#include <cerrno>
#include <memory>
#include <stop_token>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Search/AstroImport.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Import.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelModels/AppModel/AppModel+Astro.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

namespace {

// Runs off the main thread. A file that can't be read ends in FileError, which readAstroExport
// words as unreadable.
AstroImport::Export readExport(const std::filesystem::path& file) {
    Files::FileRead read = Files::read(file);
    // A failed read without an error number is reported as ENOENT, so the error always carries a
    // code.
    if (!read.wasRead())
        throw FileError("read", file, read.error != 0 ? read.error : ENOENT);
    return AstroImport::read(read.contents);
}

// What the user is told of an export refused before anything is written.
std::string refusal(const AstroImport::Failure& failure) {
    // The last kind leaves the switch for the shared return below, so the function ends in a text
    // whichever way it goes.
    switch (failure.kind()) {
        case AstroImport::Failure::Kind::tooLarge:
            return Strings::Import::tooLarge();
        case AstroImport::Failure::Kind::tooManySearches:
            return Strings::Import::tooManySearches();
        case AstroImport::Failure::Kind::notAnAstroExport:
            break;
    }
    return Strings::Import::notAnExport();
}

}  // namespace

// An empty result means the preview is ready; otherwise the refusal is both stored and returned.
// Without a runtime it is only returned, and astroOutcome keeps what it held.
MainTask<std::optional<AppModel::Outcome>> AppModel::chooseAstroExport(std::filesystem::path file) {
    if (!runtime_)
        co_return Outcome{Strings::Notice::noDatabase(), false};
    // Cleared before the wait so an old message doesn't stand during the new read. If the read is
    // cancelled, the exception skips the assignment below and the field stays empty.
    astroOutcome = std::nullopt;
    std::optional<Outcome> refused = co_await readAstroExport(std::move(file));
    astroOutcome = std::move(refused);
    co_return astroOutcome.untracked();
}

MainTask<std::optional<AppModel::Outcome>> AppModel::readAstroExport(std::filesystem::path file) {
    if (!runtime_)
        co_return Outcome{Strings::Notice::noDatabase(), false};
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    // The reading and the survey stop on a cancel of the import or of the calling task.
    std::stop_source stop;
    // The token belongs to the source as it is now, so this read still hears a cancel after
    // cancelAstroImport has put a new source in place. A callback made on an already stopped token
    // runs at once, which the first check below relies on.
    std::stop_callback byCancel(astroStop_.get_token(), [stop]() mutable { stop.request_stop(); });
    std::stop_callback byCaller(Task::stopToken(), [stop]() mutable { stop.request_stop(); });
    try {
        if (stop.stop_requested())
            throw CancellationError();
        auto reading = offMain([file, stop] {
            // Makes the joined stop the worker's own while keeping the calling context's locals.
            TaskContext::Scope scope(TaskContext(stop, TaskContext::current().locals()));
            return readExport(file);
        });
        // Shared with the survey rather than copied: a large export is the larger part of the memory.
        const auto exported = std::make_shared<const AstroImport::Export>(co_await reading);
        // A cancel may arrive just as the reading ends, and the survey is then not started.
        if (stop.stop_requested())
            throw CancellationError();
        auto surveying = offMain([db, exported, stop] {
            TaskContext::Scope scope(TaskContext(stop, TaskContext::current().locals()));
            return AstroImport::plan(*exported, *db);
        });
        AstroImport::Plan plan = co_await surveying;
        // A cancel that came while the survey ended shows nothing either.
        if (stop.stop_requested())
            throw CancellationError();
        // Set only after both steps succeeded, so a refused or cancelled file leaves the earlier
        // preview untouched here.
        astroPreview = AstroPreview{file.filename().string(), exported, std::move(plan)};
        co_return std::nullopt;
    } catch (const CancellationError&) {
        // Passed on instead of becoming an outcome, so a cancelled read leaves no message.
        throw;
    } catch (const AstroImport::Failure& failure) {
        co_return Outcome{refusal(failure), false};
    } catch (const std::exception& error) {
        logUnexpected("reading a keyword export");
        co_return Outcome{Strings::Import::unreadable(Strings::Errors::plain(error)), false};
    }
}

// Needs the preview left by readAstroExport and returns an unsuccessful outcome without one. The
// survey's plan is not reused: the message is built from the plan that apply returns.
MainTask<AppModel::Outcome> AppModel::importAstro() {
    if (!runtime_ || !astroPreview.untracked())
        co_return Outcome{Strings::Notice::noDatabase(), false};
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    const Day today = Day::of(now(), runtime_->calendar);
    AstroImport::Plan result;
    std::optional<std::string> failed;
    try {
        // The preview's rows are shared, not copied: they are the larger part of the memory.
        auto writing = offMain([db, exported = astroPreview.untracked()->export_, today] {
            return AstroImport::apply(*exported, *db, today);
        });
        result = co_await writing;
    } catch (const CancellationError&) {
        throw;
    } catch (const AstroImport::Failure& refused) {
        failed = refusal(refused);
    } catch (const std::exception& error) {
        logUnexpected("importing a keyword export");
        failed = Strings::Import::failed(Strings::Errors::plain(error));
    }
    // The preview is kept on failure, so the same export can be imported again without choosing
    // the file anew.
    if (failed) {
        astroOutcome = Outcome{*failed, false};
        co_return *astroOutcome.untracked();
    }

    astroPreview = std::nullopt;
    co_await refresh();
    std::string message;
    if (result.bringsOnlyNotes()) {
        message = Strings::Import::notesAdded();
    } else {
        // Apps that brought no searches are left out of the message: with 12, 0 and 3 searches,
        // two names are given.
        std::vector<std::string> names;
        for (const AstroImport::Plan::App& app : result.apps)
            if (app.searches > 0)
                names.push_back(app.name);
        message = Strings::Import::done(result.searches, names);
    }
    astroOutcome = Outcome{message, true};
    co_return *astroOutcome.untracked();
}

void AppModel::cancelAstroImport() {
    // The stop must come before the replacement, or the read would go on unheard. The new source
    // is needed because a stopped one stays stopped, and each later read would end at its first
    // check.
    astroStop_.request_stop();
    astroStop_ = std::stop_source();
    astroPreview = std::nullopt;
    astroOutcome = std::nullopt;
}

void cancelAstroImportOf(AppModel& model) {
    model.cancelAstroImport();
}

const std::optional<AstroPreview>& astroPreviewOf(const AppModel& model) {
    return model.astroPreview.get();
}

const std::optional<ActionOutcome>& astroOutcomeOf(const AppModel& model) {
    return model.astroOutcome.get();
}

MainTask<std::optional<ActionOutcome>> chooseAstroExportOf(AppModel& model, std::filesystem::path file) {
    return model.chooseAstroExport(std::move(file));
}

MainTask<ActionOutcome> importAstroOf(AppModel& model) {
    return model.importAstro();
}

// A token taken before a cancel stays stopped, so a later read needs a newly asked one.
std::stop_token astroReadStopOf(const AppModel& model) {
    return model.astroReadStop();
}

}  // namespace quorvel
