/*
 * Registers the settings page's requests in the server's tables and connects them to the session's
 * SettingsKeys. Parameters are parsed and checked first, then a handler calls the matching
 * SettingsKeys method; the page sees the effect when it asks for "settings" again. That request is
 * a coroutine which may reload stored state before it has SettingsPresenter build the view. The
 * window's State records whether the page was already shown and which outside changes were read,
 * and so decides how much is reloaded. add() also supplies the factory for SettingsKeys, on which
 * the handlers rely.
 */
#include "QuorvelModels/Settings/SettingsRequests.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Strings/Settings.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"
#include "QuorvelModels/Alerts/AlertsRequests.h"
#include "QuorvelModels/AppModel/AppModel+Notices.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+Runtime.h"
#include "QuorvelModels/AppModel/AppModel+TimedRefresh.h"
#include "QuorvelModels/AppModel/PreferencesProblem.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Settings/KeyFile.h"
#include "QuorvelModels/Settings/SettingsKeys.h"
#include "QuorvelModels/Settings/SettingsPresenter.h"

namespace quorvel::SettingsRequests {

namespace {

// A removal's end, as a request that is answered once it is done reads it.
struct Removed {
    // ascRemoveConfirm returns both fields at their defaults, also when no key was waiting, so a
    // repeated confirmation ends with the same result as the first.
    bool known = true;
    std::optional<std::string> failure;
};

// What a step that cannot be taken fails with, after "scheduleStep: ".
constexpr std::string_view stepRefused = "how much?";

// Null while the model has no runtime; callers pass that on unchecked. The shared pointer lets a
// removal or reload that suspends keep the database alive by itself.
std::shared_ptr<QuorvelDatabase> database(const ServerSession& session) {
    const std::optional<Runtime>& runtime = runtimeOf(session.model());
    return runtime ? runtime->db : nullptr;
}

// Arrival at the settings page reloads what the page shows of the stores; every later view measures
// what the data folder keeps again; leaving the page forgets its one-time state.
MainTask<JSON> settingsView(ServerSession& session) {
    SettingsKeys& keys = settingsKeys(session);
    if (ShownPage::get(session.model()) == Page::settings()) {
        // Named, not temporaries: gcc 12 destroys some temporaries of a co_await expression twice.
        std::optional<DataPaths> paths;
        // Copied out of the runtime, because the coroutine may suspend below and a reference into
        // the model could be outdated when it resumes.
        if (const std::optional<Runtime>& runtime = runtimeOf(session.model()))
            paths = runtime->paths;
        // Read once, before any suspension. If the count is 4 now and becomes 5 during the reload,
        // outsideRead holds 4, so the next view sees the difference and reads again.
        const int64_t outsideMoves = outsideFilesMovesOf(session.model());
        if (!state(session).shown) {
            // Both fields are set before the co_await, so a second "settings" request that comes
            // in while the first is suspended does not count as another arrival.
            state(session).shown = true;
            state(session).outsideRead = outsideMoves;
            std::shared_ptr<QuorvelDatabase> db = database(session);
            co_await keys.appeared(std::move(db), std::move(paths));
        } else if (state(session).outsideRead != outsideMoves) {
            // Another program changed the preferences, the secret store or the agent's timer.
            state(session).outsideRead = outsideMoves;
            // Awaited before the view is built, so that the view shows the values just read. The
            // data folder is measured again after it, as on an ordinary repeat view.
            co_await keys.readStoredAgain();
            keys.remeasureKeeping(std::move(paths));
        } else {
            keys.remeasureKeeping(std::move(paths));
        }
    } else {
        // The next visit builds the alert block afresh from what is stored.
        state(session).shown = false;
        // Dropping the model here is what makes the next visit start anew; edits left in it do not
        // come back.
        AlertsRequests::state(session).model.reset();
    }
    // Built only after the reloads. The page is checked again inside present(), so if the user
    // left during a suspension the result is empty and the answer is null.
    std::optional<SettingsPresenter::View> view = SettingsPresenter::present(session.model(), keys);
    if (view) {
        // The webhook section goes into the alert block as JSON. A null block leaves alerts absent
        // rather than storing a JSON null in it.
        JSON alerts = AlertsRequests::block(session, JSON(SettingsPresenter::webhook(keys)));
        if (!alerts.is_null())
            view->alerts = std::move(alerts);
    }
    co_return orNull(view);
}

// The first entry of the keys named by "name".
RequestParam<ASCAccounts::Entry> key() {
    return Params::checked<ASCAccounts::Entry>(
        "which key?", {ParamField::text("name")}, [](ServerSession& session, const ServerRequest& request) {
            // A missing name and a name without an entry both give nothing, and the request then
            // fails with "which key?" before its handler runs. The entry is looked up anew for
            // each request, so a key removed meanwhile is not found.
            const std::optional<std::string> name = request.string("name");
            return name ? settingsKeys(session).entry(*name) : std::nullopt;
        });
}

// A step: the number, or 0 when it is absent or not a number. A number that is not finite or leaves
// the 64-bit range fails the request, as a sum that leaves it does.
RequestParam<int64_t> amount(std::string name) {
    return Params::checked<int64_t>(std::string(stepRefused), {ParamField::maybeInteger(name)},
                                    [name](ServerSession&, const ServerRequest& request) {
                                        // Two questions are kept apart: number() tells whether
                                        // there is a number at all, and integer() whether it fits.
                                        // Without this test a step that names only the hour would
                                        // be refused for its missing minute instead of counting it
                                        // as 0.
                                        if (!request.number(name))
                                            return std::optional<int64_t>(0);
                                        return request.integer(name);
                                    });
}

// Accepts the raw values that the view sends as each choice's "value". Text that fromRaw does not
// know is refused, so it never reaches setLanguage().
RequestParam<LanguageChoice> choice() {
    return Params::checked<LanguageChoice>(
        "which?", {ParamField::text("choice")}, [](ServerSession&, const ServerRequest& request) {
            const std::optional<std::string> text = request.string("choice");
            return text ? LanguageChoice::fromRaw(*text) : std::nullopt;
        });
}

// A flag that must be there: a malformed switch changes nothing.
RequestParam<bool> flag(std::string name, std::string which) {
    return Params::checked<bool>(
        std::move(which), {ParamField::flag(name)},
        [name](ServerSession&, const ServerRequest& request) { return request.flag(name); });
}

}  // namespace

State& state(ServerSession& session) {
    return session.screens.of<State>();
}

// The pointer is not checked, so the session must have made its SettingsKeys before a handler
// runs.
SettingsKeys& settingsKeys(ServerSession& session) {
    return *session.settingsKeys;
}

void add(ServerTables& tables) {
    using namespace Params;
    // A factory rather than an instance: each call makes separate keys bound to the main queue it
    // is given.
    tables.makeSettingsKeys = [](MainQueue& main) { return std::make_shared<SettingsKeys>(main); };
    RequestTable table(tables.methods);
    table.on("settings").answersView("settings").awaited([](ServerSession& session) {
        return settingsView(session);
    });

    // --- The page's own sections.
    table.on("scheduleStep", amount("hour"), amount("minute"))
        .doneWhen(std::string(stepRefused), [](ServerSession& session, int64_t hours, int64_t minutes) {
            // Parameters that fit one by one can still overflow when added to the current time.
            // step() reports that by out_of_range, and false turns it into the same "how much?"
            // failure a bad parameter gets. Other exceptions are not caught here.
            try {
                settingsKeys(session).step(hours, minutes);
                return true;
            } catch (const std::out_of_range&) {
                return false;
            }
        });
    // Takes no time from the request: it applies the hour and minute the keys hold after the
    // earlier steps.
    table.on("scheduleApply").done([](ServerSession& session) {
        settingsKeys(session).applySchedule(session.model());
    });
    table.on("backupSet", flag("on", "on or off?")).done([](ServerSession& session, bool on) {
        settingsKeys(session).setBackup(on);
        // Must follow the write, so that the preferences are judged as setBackup() left them.
        PreferencesProblem::readAgain(session.model());
    });
    table.on("setLanguage", choice()).done([](ServerSession& session, LanguageChoice choice) {
        // The notice appears only when setLanguage() returns true, while the preferences are read
        // again in both cases.
        if (settingsKeys(session).setLanguage(choice))
            ShownNotices::show(session.model(), Strings::Settings::languageNote());
        PreferencesProblem::readAgain(session.model());
    });

    // --- Apple Search Ads.
    table
        .on("adsSave", textOr("clientID", ""), textOr("teamID", ""), textOr("keyID", ""),
            textOr("privateKey", ""))
        .done([](ServerSession& session, const std::string& clientID, const std::string& teamID,
                 const std::string& keyID, const std::string& privateKey) {
            // Fields missing from the request arrive as empty strings, so judging incomplete input
            // is left to saveAds().
            settingsKeys(session).saveAds(clientID, teamID, keyID, privateKey);
        });
    table.on("adsDelete").done([](ServerSession& session) { settingsKeys(session).deleteAds(); });
    table.on("adsKeyPair").done([](ServerSession& session) { settingsKeys(session).makeKeyPair(); });
    table.on("adsCopyPublicKey").done([](ServerSession& session) { settingsKeys(session).copyPublicKey(); });

    // --- App Store Connect keys.
    table.on("ascSave", textOr("issuerID", ""), textOr("keyID", ""), text("keyPath", "which file?"))
        .done([](ServerSession& session, const std::string& issuerID, const std::string& keyID,
                 const std::string& keyPath) {
            SettingsKeys& keys = settingsKeys(session);
            // Yields either the file's text or a refusal. saveKey() therefore gets the contents,
            // not the path, and a refused file stores nothing: its reason goes to the keys while
            // the request itself still answers done.
            auto file = KeyFile::read(keyPath);
            if (const auto* refused = std::get_if<KeyFile::Refusal>(&file))
                keys.refuseKeyFile(refused->text);
            else
                keys.saveKey(issuerID, keyID, std::get<std::string>(file));
        });
    // A request without "on" opens the form; closing it takes an explicit false.
    table.on("ascAdding", flagOr("on", true)).done([](ServerSession& session, bool on) {
        settingsKeys(session).addingKey = on;
    });
    table.on("ascTest", key()).done([](ServerSession& session, const ASCAccounts::Entry& entry) {
        settingsKeys(session).test(entry, database(session));
    });
    // Only marks the key as waiting. The removal itself happens in ascRemoveConfirm, and
    // ascRemoveCancel clears the mark.
    table.on("ascRemove", key()).done([](ServerSession& session, const ASCAccounts::Entry& entry) {
        settingsKeys(session).removing = entry;
    });
    // Answered once the key is gone from the secret store and the settings.
    table.on("ascRemoveConfirm").doneAfter("which?", [](ServerSession& session) -> MainTask<Removed> {
        SettingsKeys& keys = settingsKeys(session);
        // A copy, because remove() may suspend and the keys' own removing value can change
        // meanwhile. The key to remove is the one marked earlier, so the confirmation carries no
        // name.
        if (const std::optional<ASCAccounts::Entry> waiting = keys.removing.get())
            co_await keys.remove(*waiting, database(session));
        co_return Removed{};
    });
    table.on("ascRemoveCancel").done([](ServerSession& session) {
        settingsKeys(session).removing = std::nullopt;
    });

    // --- Google Play.
    table.on("playSave", text("path", "which file?"))
        .done([](ServerSession& session, const std::string& path) {
            SettingsKeys& keys = settingsKeys(session);
            // Handled as in ascSave: only the text of an accepted file reaches savePlay(), and a
            // refusal goes through the same refuseKeyFile().
            auto file = KeyFile::read(path);
            if (const auto* refused = std::get_if<KeyFile::Refusal>(&file))
                keys.refuseKeyFile(refused->text);
            else
                keys.savePlay(std::get<std::string>(file));
        });
    table.on("playDelete").done([](ServerSession& session) { settingsKeys(session).deletePlay(); });
    table.on("bucketSave", textOr("bucket", "")).done([](ServerSession& session, const std::string& bucket) {
        // The temporary shared pointer lives only until the end of this statement, so saveBucket()
        // may use the raw pointer during the call but must not keep it. It is null without a
        // runtime.
        settingsKeys(session).saveBucket(bucket, database(session).get());
    });

    // --- The webhook.
    table.on("hookSave", textOr("text", "")).done([](ServerSession& session, const std::string& text) {
        // An absent text arrives as an empty string, which saveHook() has to judge.
        settingsKeys(session).saveHook(text);
    });
    table.on("hookTest").done([](ServerSession& session) { settingsKeys(session).testHook(); });
    table.on("hookRemove").done([](ServerSession& session) { settingsKeys(session).removeHook(); });

    // --- The connection guide: an unknown service closes it.
    table.on("guide", maybeText("service"))
        .done([](ServerSession& session, const std::optional<std::string>& service) {
            // A missing service closes the guide too: both cases store nullopt, and present() then
            // leaves the guide out of the view.
            settingsKeys(session).guide = service ? ConnectionGuide::parseService(*service) : std::nullopt;
        });

    // Both results are thrown away; the calls are made for the observed values they read, which
    // tell the watch when the settings view changes. The webhook is read only while the page is
    // shown, as in settingsView(), so its changes do not matter on other pages.
    tables.reads.set(WatchedRead::settings, [](ServerSession& session) {
        if (SettingsPresenter::present(session.model(), settingsKeys(session)))
            SettingsPresenter::webhook(settingsKeys(session));
    });
}

}  // namespace quorvel::SettingsRequests
