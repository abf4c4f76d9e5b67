/*
 * Carries out the page's actions in two halves. A plain method checks the input and a busy mark,
 * sets the mark and starts a coroutine; that coroutine awaits the model's operation, stores the
 * outcome and drops the mark. Nothing suspends between check and set, so a second call made before
 * the task has run is already turned away. Actions with separate marks can overlap, while reading
 * and importing a keyword export share one. Opening a catalogue has no mark and simply replaces
 * the open one.
 */
#include "QuorvelModels/Apps/AppsState.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "QuorvelCore/AppStore/AppReference.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/Random.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Import.h"
#include "QuorvelModels/AppModel/AppModel+Apps.h"
#include "QuorvelModels/AppModel/AppModel+Astro.h"
#include "QuorvelModels/AppModel/AppModel+Lookups.h"
#include "QuorvelModels/AppModel/AppModel+Track.h"

// Each task is a coroutine of its own that holds the state and the model, so neither goes while it
// waits.

namespace quorvel {

namespace {

using State = std::shared_ptr<AppsState>;
using Model = std::shared_ptr<AppModel>;

// Only spaces and tabs count as blank, so " \t" is blank and "\n" is not. Callers use this as a
// check and pass the text on untrimmed.
bool blank(std::string_view text) {
    return trimmed(text, " \t").empty();
}

// Awaits the operation; when it throws, `release` runs before the error goes on, so that the busy mark
// the action set does not stay forever.
template <typename T>
MainTask<T> releasing(MainTask<T> operation, std::function<void()> release) {
    // The await has to sit inside the try for a failure of the operation to land here. On success
    // release is not called: the caller stores the result first and then clears the mark itself.
    // Both parameters are taken by value, so they live in the coroutine's frame for as long as it
    // waits.
    try {
        co_return co_await std::move(operation);
    } catch (...) {
        release();
        throw;
    }
}

MainTask<void> runAdd(State state, Model model, std::string text, bool isMine, std::string label) {
    auto adding = releasing(FollowedApps::add(*model, std::move(text), isMine, std::move(label)),
                            [state] { state->adding = false; });
    // If the operation throws, this assignment is skipped: message keeps its former value and only
    // the mark is cleared, by the release function.
    state->message = co_await std::move(adding);
    state->adding = false;
}

MainTask<void> runSearch(State state, Model model, std::string name, std::string country) {
    auto finding = releasing(FollowedApps::find(*model, std::move(name), std::move(country)),
                             [state] { state->searching = false; });
    // The answers are replaced in one go, so the former results stay in place while the search
    // runs and also when it throws.
    state->answers = co_await std::move(finding);
    state->searching = false;
}

MainTask<void> runAddFound(State state, Model model, FoundApp found, bool isMine, std::string label) {
    // The country is read here, when the task runs, whereas a search gets its country handed over
    // at the start.
    auto adding = releasing(
        FollowedApps::addFound(*model, std::move(found), isMine, std::move(label), state->country()),
        [state] { state->addingFound = std::nullopt; });
    state->message = co_await std::move(adding);
    state->addingFound = std::nullopt;
}

MainTask<void> runRemove(State state, Model model, TrackedApp app) {
    auto removing = releasing(FollowedApps::remove(*model, std::move(app)),
                              [state] { state->removingID = std::nullopt; });
    // There is no outcome to store; the end of a removal shows only in the cleared removingID.
    co_await std::move(removing);
    state->removingID = std::nullopt;
}

MainTask<void> runTrack(State state, Model model, TrackedApp app, std::string concept_, std::string country,
                        std::string language, std::string phrase) {
    auto tracking = releasing(trackOf(*model, std::move(app), std::move(concept_), std::move(country),
                                      std::move(language), std::move(phrase)),
                              [state] { state->tracking = false; });
    state->trackMessage = co_await std::move(tracking);
    state->tracking = false;
}

MainTask<void> runDraft(State state, Model model, std::string name, Store store, std::string storeID,
                        bool isMine) {
    auto adding =
        releasing(FollowedApps::addUnreleased(*model, std::move(name), store, std::move(storeID), isMine),
                  [state] { state->draftAdding = false; });
    state->draftMessage = co_await std::move(adding);
    state->draftAdding = false;
}

MainTask<void> runAlsoMeasure(State state, Model model, TrackedApp app, Store store) {
    // The id is copied before the app is moved into the operation, because the message must name
    // its row afterwards.
    const std::optional<int64_t> id = app.id;
    auto measuring = releasing(FollowedApps::alsoMeasure(*model, std::move(app), store),
                               [state] { state->twinning = std::nullopt; });
    // The outcome is held locally so that the row's id and its message are set together after the
    // wait. There is one such pair for the page, shared with runLink, so the action that finishes
    // last is the one shown.
    ActionOutcome outcome = co_await std::move(measuring);
    state->rowMessageID = id;
    state->rowMessage = std::move(outcome);
    state->twinning = std::nullopt;
}

MainTask<void> runLink(State state, Model model, TrackedApp app, std::string text) {
    const std::optional<int64_t> id = app.id;
    auto linking = releasing(FollowedApps::linkDraft(*model, std::move(app), std::move(text)),
                             [state] { state->linking = std::nullopt; });
    ActionOutcome outcome = co_await std::move(linking);
    state->rowMessageID = id;
    state->rowMessage = std::move(outcome);
    state->linking = std::nullopt;
}

// The picked file's own name without any folder; a name that leaves no file name of its own ("",
// ".", "..", "folder/") is the default one, so the file always stays inside its private folder.
std::filesystem::path exportName(const std::string& name) {
    // "Downloads/keys.csv" gives "keys.csv", while "../.." gives "..", which the check below
    // replaces. Joined to the private folder, ".." would mean its parent and an empty name the
    // folder itself.
    const std::filesystem::path last = std::filesystem::path(name).filename();
    if (last.empty() || last == "." || last == "..")
        return "astro.csv";
    return last;
}

// The error_code overload reports a failed delete instead of throwing it. This runs inside catch
// handlers and release functions, where a second exception would take the place of the first. A
// folder that cannot be deleted is left behind.
void removeFolder(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

MainTask<void> runReadAstro(State state, Model model, std::string name, std::string text,
                            std::stop_token cancelled) {
    // A cancel of the import since the file was handed over stops this task and the reading with it.
    std::stop_callback stopping(
        cancelled, [source = TaskContext::current().source()]() mutable { source.request_stop(); });
    // Declared outside the try so the handlers can clean up. While it is empty no path has been
    // chosen and there is nothing to remove.
    std::filesystem::path folder;
    std::optional<std::string> failed;
    try {
        // The captures by reference hold because this coroutine's frame owns all three and waits
        // for the work to end. The final swap gives the text's buffer back, which clear() need not
        // do.
        auto writing = offMain([&folder, &name, &text] {
            // A fresh uuid gives each read a folder of its own, so equal file names do not collide
            // and removing the folder touches no other read. The path is set before the folder is
            // created, so a failure halfway can still be cleaned up.
            folder = std::filesystem::temp_directory_path() / Random::uuid();
            Files::createOwnerOnlyFolder(folder);
            Files::writeAtomically(folder / exportName(name), text);
            // The file is read back from the folder: the request's copy would only double the peak.
            std::string().swap(text);
        });
        co_await std::move(writing);
    } catch (const CancellationError&) {
        // A cancel is no failure to report: the folder and the mark go, message stays as it was,
        // and the error travels on so the task ends as cancelled.
        if (!folder.empty())
            removeFolder(folder);
        state->astroBusy = false;
        throw;
    } catch (const std::exception& error) {
        logUnexpected("writing a picked keyword export");
        failed = Strings::Import::unreadable(Strings::Errors::plain(error));
    }
    if (failed) {
        if (!folder.empty())
            removeFolder(folder);
        state->message = ActionOutcome{*failed, false};
        state->astroBusy = false;
        co_return;
    }
    // The name is unchanged since the write, so exportName leads to the same file. The folder is
    // copied into the release function and must stay until the reading has ended, which is why it
    // is removed only after the await or on a throw.
    auto reading = releasing(chooseAstroExportOf(*model, folder / exportName(name)), [state, folder] {
        removeFolder(folder);
        state->astroBusy = false;
    });
    co_await std::move(reading);
    removeFolder(folder);
    state->astroBusy = false;
}

MainTask<void> runImportAstro(State state, Model model) {
    auto importing = releasing(importAstroOf(*model), [state] { state->astroBusy = false; });
    co_await std::move(importing);
    state->astroBusy = false;
}

// Works on the catalogue it was given, not on the state's current one, so a catalogue opened later
// is not touched by this reading.
MainTask<void> runReadCatalogue(Model model, std::shared_ptr<CatalogueModel> catalogue) {
    co_await FollowedApps::readCatalogue(*model, std::move(catalogue), std::nullopt);
}

MainTask<void> runAddCatalogue(State state, Model model, std::shared_ptr<CatalogueModel> catalogue) {
    auto adding = releasing(FollowedApps::addCatalogue(*model, catalogue->chosenApps()),
                            [catalogue] { catalogue->working = false; });
    const ActionOutcome outcome = co_await std::move(adding);
    catalogue->working = false;
    if (outcome.succeeded) {
        // Success is told on the page because the catalogue closes with it. A failure goes to the
        // catalogue's own outcome instead, and the catalogue stays open with its choices.
        state->message = ActionOutcome{outcome.message, true};
        // A catalogue opened again meanwhile stays open.
        if (state->catalogue.untracked() == catalogue)
            state->catalogue = nullptr;
    } else {
        catalogue->outcome = CatalogueModel::Outcome{outcome.message, false};
    }
}

}  // namespace

std::string AppsState::country() const {
    // Read as the view reads it: a view that shows the country follows its change.
    if (const std::optional<std::string>& chosen = searchCountry.get())
        return *chosen;
    // The fallback is not stored, so searchCountry stays empty until a country is really chosen.
    return FollowedApps::localeCountry();
}

void AppsState::addOrSearch(const std::shared_ptr<AppModel>& model, std::string text, bool isMine,
                            std::string label) {
    // A text that is no store reference is taken as a name to search for, and isMine and label are
    // then dropped.
    if (!AppReference::parse(text))
        return search(model, std::move(text));
    add(model, std::move(text), isMine, std::move(label));
}

void AppsState::add(const std::shared_ptr<AppModel>& model, std::string text, bool isMine,
                    std::string label) {
    if (adding.untracked() || blank(text))
        return;
    // Set before the task is started, not inside it; otherwise a second request could slip in
    // before the task first runs.
    adding = true;
    startOnMain(mainOf(*model), runAdd(shared_from_this(), model, std::move(text), isMine, std::move(label)));
}

void AppsState::search(const std::shared_ptr<AppModel>& model, std::string name) {
    std::string trimmedName = trimmingWhitespace(name);
    if (trimmedName.empty() || searching.untracked())
        return;
    searching = true;
    // Clears the outcome of an earlier add so it does not stand beside new results. The check
    // spares the observed property a write when there is nothing to clear.
    if (message.untracked())
        message = std::nullopt;
    startOnMain(mainOf(*model), runSearch(shared_from_this(), model, std::move(trimmedName), country()));
}

void AppsState::addFound(const std::shared_ptr<AppModel>& model, FoundApp found, bool isMine,
                         std::string label) {
    if (addingFound.untracked())
        return;
    // Holds the found app's id instead of a plain flag, so the page can tell which row is being
    // added while the guard blocks them all. It is read before found is moved away.
    addingFound = found.id();
    startOnMain(mainOf(*model),
                runAddFound(shared_from_this(), model, std::move(found), isMine, std::move(label)));
}

void AppsState::remove(const std::shared_ptr<AppModel>& model) {
    std::optional<TrackedApp> app = removing.untracked();
    if (!app)
        return;
    // Emptied before the task starts, so a repeated confirmation finds nothing waiting and
    // returns.
    removing = std::nullopt;
    removingID = app->id;
    startOnMain(mainOf(*model), runRemove(shared_from_this(), model, std::move(*app)));
}

void AppsState::track(const std::shared_ptr<AppModel>& model, int64_t appID, std::string concept_,
                      std::string country, std::string language, std::string phrase) {
    // Neither refusal is an outcome for the page: the page offers no second track while one runs, and an
    // app removed meanwhile has no card left to show a message on. The log says which it was.
    if (tracking.untracked()) {
        Log::line("A keyword wasn\u2019t tracked: the one before it is still being added");
        return;
    }
    // A local copy of the list is searched, and the match is copied again into the task, which
    // therefore does not depend on this vector.
    const std::vector<TrackedApp> apps = allAppsOf(*model);
    const auto app =
        std::find_if(apps.begin(), apps.end(), [&](const TrackedApp& each) { return each.id == appID; });
    if (app == apps.end()) {
        Log::line("A keyword wasn\u2019t tracked: app " + std::to_string(appID) + " is not followed");
        return;
    }
    tracking = true;
    startOnMain(mainOf(*model), runTrack(shared_from_this(), model, *app, std::move(concept_),
                                         std::move(country), std::move(language), std::move(phrase)));
}

void AppsState::addDraft(const std::shared_ptr<AppModel>& model, std::string name, Store store,
                         std::string storeID, bool isMine) {
    // Only the name is required; a blank storeID is passed on as it is.
    if (blank(name) || draftAdding.untracked())
        return;
    draftAdding = true;
    startOnMain(mainOf(*model),
                runDraft(shared_from_this(), model, std::move(name), store, std::move(storeID), isMine));
}

void AppsState::alsoMeasure(const std::shared_ptr<AppModel>& model, TrackedApp app, Store store) {
    if (twinning.untracked())
        return;
    // Joins app and store, so app 12 gives "12|" followed by the store's code, and one offer of a
    // row can be told from the next. An app without an id counts as 0. Whatever compares against
    // this mark must build the same text.
    twinning = std::to_string(app.id.value_or(0)) + "|" + std::string(storedValue(store));
    startOnMain(mainOf(*model), runAlsoMeasure(shared_from_this(), model, std::move(app), store));
}

void AppsState::link(const std::shared_ptr<AppModel>& model, TrackedApp app, std::string text) {
    // The id is required because it is also the busy mark: with an empty one, linking would stay
    // empty and a second link would not be held back.
    if (!app.id || blank(text) || linking.untracked())
        return;
    linking = app.id;
    startOnMain(mainOf(*model), runLink(shared_from_this(), model, std::move(app), std::move(text)));
}

void AppsState::readAstro(const std::shared_ptr<AppModel>& model, std::string name, std::string text) {
    if (astroBusy.untracked())
        return;
    astroBusy = true;
    // The stop token is fetched now, as the file is handed over, and not when the task first runs,
    // so a cancel in between still reaches the reading.
    startOnMain(mainOf(*model), runReadAstro(shared_from_this(), model, std::move(name), std::move(text),
                                             astroReadStopOf(*model)));
}

void AppsState::importAstro(const std::shared_ptr<AppModel>& model) {
    // The same mark as in readAstro, so an import does not start while a file is being read, nor a
    // read during an import.
    if (astroBusy.untracked())
        return;
    astroBusy = true;
    startOnMain(mainOf(*model), runImportAstro(shared_from_this(), model));
}

void AppsState::openCatalogue(const std::shared_ptr<AppModel>& model) {
    auto opened =
        std::make_shared<CatalogueModel>(FollowedApps::yourAppKeys(*model), false, std::set<std::string>{});
    // Shown before its reading starts, so the page has the catalogue while it loads. An earlier
    // one is merely let go: a task still using it holds its own pointer.
    catalogue = opened;
    startOnMain(mainOf(*model), runReadCatalogue(model, std::move(opened)));
}

void AppsState::addCatalogue(const std::shared_ptr<AppModel>& model) {
    std::shared_ptr<CatalogueModel> open = catalogue.untracked();
    if (!open || open->working.untracked())
        return;
    // The mark belongs to the catalogue, not to the page, so an add still running for a replaced
    // catalogue does not block the new one.
    open->working = true;
    startOnMain(mainOf(*model), runAddCatalogue(shared_from_this(), model, std::move(open)));
}

}  // namespace quorvel
