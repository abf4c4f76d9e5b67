// The followed apps: adding one from a pasted link or id, a second Apple store, an app not out yet and
// its link once published, and removal.
#include "QuorvelCore/AppStore/AppReference.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/VisibleText.h"
#include "QuorvelCore/Catalogue/CatalogueApp.h"
#include "QuorvelCore/Catalogue/StoreAnswer.h"
#include "QuorvelCore/Competitors/FoundApp.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Onboarding/AppAdder.h"
#include "QuorvelCore/Onboarding/OnboardingSetup.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Strings/Devices.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notes.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelModels/AppModel/AppModel+Apps.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

// Recognises a failed lookup by the exception's type and kind, so that the message can name the
// reference; every other error is put into plain words. The outcome holds its own text and can
// outlive the exception, which ends with the catch block that calls this.
AppModel::Outcome AppModel::addFailure(const std::exception& error) {
    if (const auto* adder = dynamic_cast<const AppAdder::Error*>(&error);
        adder && adder->kind() == AppAdder::Error::Kind::notFound)
        return {Strings::Notice::notFoundInUS(adder->reference()), false};
    return {Strings::Notice::addFailed(Strings::Errors::plain(error)), false};
}

// The parameters are taken by value because a coroutine can be suspended after its caller's own
// strings are gone.
MainTask<AppModel::Outcome> AppModel::addApp(std::string text, bool isMine, std::string label) {
    // This test has to come before addReference, which uses runtime_ without asking whether it is
    // there.
    if (!runtime_)
        co_return Outcome{Strings::Notice::noDatabase(), false};
    const std::optional<AppReference> reference = AppReference::parse(text);
    if (!reference)
        co_return Outcome{Strings::Notice::pasteALink(), false};
    // One lookup in the US store: a link pasted here names no country of its own.
    co_return co_await addReference(*reference, std::nullopt, isMine, std::move(label), "us", false);
}

// Looks for the app among those followed, adds or changes it off the main thread, refreshes the
// model and picks the message by comparing the app before and after. The caller must have made
// sure that runtime_ is set.
MainTask<AppModel::Outcome> AppModel::addReference(AppReference reference, std::optional<Store> store,
                                                   bool isMine, std::string label, std::string country,
                                                   bool fillsFaces) {
    // The label is the app's name wherever it is shown: one line of what is drawn.
    if (!VisibleText::isBlank(label) && !VisibleText::isLine(label))
        co_return Outcome{Strings::Notice::addFailed(Strings::Notes::hiddenCharacter()), false};
    // The coroutine holds the model through self until it ends, even if every other owner lets go
    // during an await. The database and fetcher are copied for the same reason: the work off the
    // main thread then owns what it uses and does not reach through runtime_.
    const std::shared_ptr<AppModel> self = shared_from_this();
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    const std::shared_ptr<Fetcher> fetcher = runtime_->fetcher;

    std::optional<TrackedApp> known;
    std::optional<std::string> unread;
    try {
        auto looking = offMain([db, reference, store] { return AppModel::existing(reference, store, *db); });
        known = co_await looking;
    } catch (const CancellationError&) {
        // Cancellation travels on as an exception, so it gives no outcome and never appears to the
        // user as a failed read.
        throw;
    } catch (const std::exception& error) {
        logUnexpected("looking up a followed app");
        unread = Strings::Errors::plain(error);
    }
    if (unread)
        co_return Outcome{Strings::Notice::readFailed(*unread), false};
    // Nothing is written when the request would change nothing, and that counts as success. An app
    // followed as a competitor and added again as a competitor with no label stops here; the same
    // app added as the user's own, or with a different label, goes on.
    if (known && known->isMine == isMine && (label.empty() || known->label == label))
        co_return Outcome{Strings::Notice::alreadyHere(known->displayName()), true};

    // An empty label is passed on as no label, so the add can tell "none given" from a text.
    const std::optional<std::string> given = label.empty() ? std::nullopt : std::optional(label);
    TrackedApp added;
    std::optional<Outcome> failed;
    try {
        auto adding = offMain([db, fetcher, reference, store, isMine, given, country] {
            // The interactive value is set inside the off-main work and only around the add. The
            // inner lambda may capture by reference because withValue runs it while the outer
            // lambda's copies still exist.
            return Fetcher::interactive.withValue(true, [&] {
                return OnboardingSetup::add(reference, store, isMine, given, country, *db, *fetcher);
            });
        });
        added = co_await adding;
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        logUnexpected("adding an app");
        failed = addFailure(error);
    }
    if (failed)
        co_return *failed;

    // The refresh is awaited before the answer, so that the message does not arrive ahead of the
    // lists it speaks of.
    co_await refresh();
    if (fillsFaces)
        fillFaces();
    // The earlier record decides the wording: known with isMine false and added with isMine true
    // gives the "now mine" message, and the reverse gives "now competitor". A new app, or one
    // where only the label changed, gets the ordinary "added" message.
    if (known && known->isMine != added.isMine)
        co_return Outcome{added.isMine ? Strings::Notice::nowMine(added.displayName())
                                       : Strings::Notice::nowCompetitor(added.displayName()),
                          true};
    co_return Outcome{Strings::Notice::added(added.name), true};
}

// Adds the same app on a second store, then counts the keywords tracked for the new entry so the
// message can state the number.
MainTask<AppModel::Outcome> AppModel::alsoMeasure(TrackedApp app, Store on) {
    if (!runtime_)
        co_return Outcome{Strings::Notice::noDatabase(), false};
    const std::shared_ptr<AppModel> self = shared_from_this();
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    // The day is read here, before the work leaves the main thread, so that work needs nothing
    // from runtime_.
    const Day today = runtime_->today();

    int64_t keywords = 0;
    std::optional<std::string> failed;
    try {
        auto adding = offMain([db, app, on, today] { return AppAdder::alsoMeasure(app, on, *db, today); });
        const TrackedApp added = co_await adding;
        // The count starts only after the add has finished, so it includes trackings the add
        // itself made. Rows are matched by the id of the added entry, not of the app passed in:
        // with rows for ids 7, 7 and 9 and a new id of 7, the result is 2.
        auto counting = offMain([db, id = added.id] {
            int64_t count = 0;
            for (const TrackingRow& row : db->trackings())
                if (row.app.id == id)
                    ++count;
            return count;
        });
        keywords = co_await counting;
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        logUnexpected("measuring an app on another store");
        failed = Strings::Errors::plain(error);
    }
    if (failed)
        co_return Outcome{Strings::Notice::addFailed(*failed), false};
    co_await refresh();
    co_return Outcome{Strings::Devices::nowAlsoOn(app.displayName(), on, keywords), true};
}

// Adds an app that has no store page to look up, so unlike addReference it hands over no fetcher.
// The name is required and the store id may be left empty; both are checked before any work on the
// database.
MainTask<AppModel::Outcome> AppModel::addUnreleased(std::string name, Store store, std::string storeID,
                                                    bool isMine) {
    if (!runtime_)
        co_return Outcome{Strings::Notice::noDatabase(), false};
    const std::string trimmedName = trimmingWhitespace(name);
    // The test is made on the trimmed name, so a name of spaces alone is refused as missing.
    if (trimmedName.empty())
        co_return Outcome{Strings::Devices::nameNeeded(), false};
    if (!VisibleText::isLine(trimmedName))
        co_return Outcome{Strings::Notice::addFailed(Strings::Notes::hiddenCharacter()), false};
    // A pasted link gives the id inside it.
    std::string id = trimmingWhitespace(storeID);
    const std::optional<AppReference> reference = AppReference::parse(storeID);
    if (reference)
        id = reference->id;
    // The id goes into the store's address and is what a later link is matched by: it is one of the
    // store's own (the App Store's digits, a Google Play package name), or none.
    const bool play = store == Store::googlePlay;
    // An empty id passes, meaning none is known yet. Any other text must parse and belong to the
    // chosen store: an App Store link with Google Play chosen gives false != true and is refused,
    // as is a Google Play link with an Apple store.
    if (!id.empty() && (!reference || (reference->kind == AppReference::Kind::googlePlay) != play)) {
        // An id that is not one line of visible text gets the hidden character message, since the
        // user could not see what is wrong with it from the other one.
        const std::string why = VisibleText::isLine(id) ? Strings::Devices::notAStoreID(store)
                                                        : Strings::Notes::hiddenCharacter();
        co_return Outcome{Strings::Notice::addFailed(why), false};
    }
    const std::shared_ptr<AppModel> self = shared_from_this();
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;

    TrackedApp added;
    std::optional<std::string> failed;
    try {
        auto adding = offMain([db, trimmedName, store, id, isMine] {
            return AppAdder::addUnreleased(trimmedName, store, id, isMine, *db);
        });
        added = co_await adding;
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        logUnexpected("adding an app not out yet");
        failed = Strings::Errors::plain(error);
    }
    if (failed)
        co_return Outcome{Strings::Notice::addFailed(*failed), false};
    co_await refresh();
    co_return Outcome{Strings::Devices::addedNotOut(added.name), true};
}

// Gives an app added before its release the store id found in a pasted link. Text that does not
// parse as a reference ends here, with the draft unchanged.
MainTask<AppModel::Outcome> AppModel::linkDraft(TrackedApp draft, std::string to) {
    if (!runtime_)
        co_return Outcome{Strings::Notice::noDatabase(), false};
    const std::optional<AppReference> reference = AppReference::parse(to);
    if (!reference)
        co_return Outcome{Strings::Notice::pasteALink(), false};
    const std::shared_ptr<AppModel> self = shared_from_this();
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;

    TrackedApp linked;
    std::optional<std::string> failed;
    try {
        // The same row keeps the app's id, so its keywords and history stay with it.
        auto relinking =
            offMain([db, draft, id = reference->id] { return AppAdder::link(draft, id, draft.name, *db); });
        // The returned record replaces the draft from here on, so the message names the app as it
        // stands after linking.
        linked = co_await relinking;
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        logUnexpected("linking an app not out yet");
        failed = Strings::Errors::plain(error);
    }
    if (failed)
        co_return Outcome{Strings::Notice::addFailed(*failed), false};
    co_await refresh();
    co_return Outcome{Strings::Devices::linked(linked.displayName(), reference->id), true};
}

// Deletes the app, then clears what the model still holds about it: its key in followedNow and,
// where it applies, the open page. An app without an id has no row to delete, so the call ends
// quietly.
MainTask<void> AppModel::removeApp(TrackedApp app) {
    if (!runtime_ || !app.id)
        co_return;
    const std::shared_ptr<AppModel> self = shared_from_this();
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    const int64_t id = *app.id;
    try {
        auto deleting = offMain([db, id] { db->deleteApp(id); });
        co_await deleting;
    } catch (const CancellationError&) {
        // A cancelled removal leaves at once: the key, the page and the refresh below are all
        // skipped.
        throw;
    } catch (const std::exception& error) {
        // Not shown: the refreshed lists still hold the app, which says it stayed.
        if (!logUnexpected("removing an app"))
            Log::line(std::string("An app couldn\u2019t be removed: ") + error.what());
    }

    // The key joins store and store id, so the same id on two stores gives two keys. With a
    // storeID of 123 it ends in ":123".
    const std::string key = std::string(storedValue(app.store)) + ":" + app.storeID;
    // The set is changed only when it holds the key, so removing any other app leaves followedNow
    // untouched.
    if (followedNow.untracked().contains(key))
        followedNow.mutate([&](std::set<std::string>& keys) { keys.erase(key); });
    // A page about the removed app has nothing left to show. Told by the app's own product: the
    // products may have been read again without it meanwhile (another program's commit seen).
    if (const std::optional<Page>& shown = page.untracked()) {
        const std::string removed = Product::idOf(app);
        bool gone = false;
        // A today page carries its product's id and can be compared directly. The launch plan page
        // is judged by the last chosen product or the current one, and either match is enough.
        // Other pages stay open.
        if (const auto* today = std::get_if<Page::Today>(&shown->value)) {
            gone = today->productID == removed;
        } else if (shown->screen() == Page::Screen::launchPlan) {
            const std::optional<Product> current = currentProduct();
            gone = lastProductID.untracked() == removed || (current && current->id == removed);
        }
        // The page is cleared only after the checks are done, because shown and today may point
        // into the value being replaced.
        if (gone)
            page = std::nullopt;
    }
    // The refresh runs after a failed deletion too. It stands outside the handler because C++ does
    // not allow co_await inside a catch block.
    co_await refresh();
}

// This function and those below are not coroutines: they move their arguments into the member's
// task and return it, so no frame of their own has to outlive the call.
MainTask<ActionOutcome> FollowedApps::add(AppModel& model, std::string text, bool isMine, std::string label) {
    return model.addApp(std::move(text), isMine, std::move(label));
}

MainTask<ActionOutcome> FollowedApps::alsoMeasure(AppModel& model, TrackedApp app, Store on) {
    return model.alsoMeasure(std::move(app), on);
}

MainTask<ActionOutcome> FollowedApps::addUnreleased(AppModel& model, std::string name, Store store,
                                                    std::string storeID, bool isMine) {
    return model.addUnreleased(std::move(name), store, std::move(storeID), isMine);
}

MainTask<ActionOutcome> FollowedApps::linkDraft(AppModel& model, TrackedApp draft, std::string to) {
    return model.linkDraft(std::move(draft), std::move(to));
}

MainTask<void> FollowedApps::remove(AppModel& model, TrackedApp app) {
    return model.removeApp(std::move(app));
}

MainTask<std::map<Store, StoreAnswer>> FollowedApps::find(AppModel& model, std::string name,
                                                          std::string country) {
    return model.findApps(std::move(name), std::move(country));
}

MainTask<ActionOutcome> FollowedApps::addFound(AppModel& model, FoundApp found, bool isMine,
                                               std::string label, std::string country) {
    return model.addFound(std::move(found), isMine, std::move(label), std::move(country));
}

// This answers at once with a set of its own and no task, so the caller may keep it after the
// model changes.
std::set<std::string> FollowedApps::yourAppKeys(const AppModel& model) {
    return model.yourAppKeys();
}

std::string FollowedApps::localeCountry() {
    return AppModel::localeCountry();
}

// The catalogue is handed over as a shared pointer, so the task can share its ownership. An absent
// list of apps is passed on as absent, which is distinct from an empty list.
MainTask<void> FollowedApps::readCatalogue(AppModel& model, std::shared_ptr<CatalogueModel> catalogue,
                                           std::optional<std::vector<TrackedApp>> yourApps) {
    return model.readCatalogue(std::move(catalogue), std::move(yourApps));
}

MainTask<ActionOutcome> FollowedApps::addCatalogue(AppModel& model, std::vector<CatalogueApp> apps) {
    return model.addCatalogue(std::move(apps));
}

}  // namespace quorvel
