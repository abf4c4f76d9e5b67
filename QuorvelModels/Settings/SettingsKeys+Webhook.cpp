// The chat webhook: an address checked here and kept by WebhookSettings, a test note sent to it, and
// its removal. The secret store's write and the send run off the main thread; a removal asked for
// while a save writes waits for the save's end, so it is never undone by it.
#include "QuorvelCore/Alerts/WebhookSender.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Webhook.h"
#include "QuorvelModels/Settings/SettingsKeys.h"

namespace quorvel {

namespace {

// True for empty text too, as nothing is found in it: "" and " \t" are blank, " a" is not.
bool blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

}  // namespace

// A second save while one runs is dropped, not queued, and blank text leaves the last outcome as
// it is. `saving` is raised before the task starts, so that a removal asked for from then on is
// put off.
void SettingsKeys::saveHook(const std::string& text) {
    if (saving.get() || blank(text))
        return;
    const auto parsed = WebhookAddress::parse(text);
    if (const auto* problem = std::get_if<WebhookAddress::Problem>(&parsed)) {
        hookOutcome = Outcome{Strings::Webhook::problem(*problem), false};
        return;
    }
    saving = true;
    hookOutcome = std::nullopt;
    startHolding(runSaveHook(std::get<WebhookAddress>(parsed)));
}

MainTask<void> SettingsKeys::runSaveHook(WebhookAddress address) {
    const WebhookSettings settings = webhook;
    // The lambda captures by reference, which holds because `settings` and `address` live in this
    // coroutine's frame, and the frame waits here until the work is done.
    const std::optional<std::string> failed = co_await offMain([&]() -> std::optional<std::string> {
        try {
            settings.save(address);
            return std::nullopt;
        } catch (const CancellationError&) {
            throw;
        } catch (const std::exception& error) {
            logUnexpected("saving the webhook");
            return Strings::Errors::plain(error);
        }
    });
    hookOutcome = failed ? Outcome{Strings::Webhook::saveFailed(*failed), false}
                         : Outcome{Strings::Webhook::saved(), true};
    // Calls `removeNow`, not `removeHook`: `saving` is still true here, so `removeHook` would only
    // raise the flag again. The removal's outcome replaces the save's, set just above.
    if (removeAfterSave_) {
        removeAfterSave_ = false;
        removeNow();
    }
    readHook();
    // Lowered last, after the put-off removal and the fresh reading of what is kept.
    saving = false;
}

void SettingsKeys::testHook() {
    if (testingHook.get())
        return;
    testingHook = true;
    hookOutcome = std::nullopt;
    const std::optional<WebhookShown>& kept = shown.get();
    // The service's name is taken when the test is asked for, so the success text names the
    // webhook shown then, even if another is saved during the send. With none shown, the kind
    // passed is empty.
    startHolding(runTestHook(Strings::Webhook::service(kept ? kept->kind : std::string())));
}

MainTask<void> SettingsKeys::runTestHook(std::string service) {
    const WebhookSender sender(webhook, services_.transport(hookRequestTimeout, hookResourceTimeout),
                               hookResourceTimeout);
    const WebhookSender::Outcome sent = co_await offMain([&] {
        return sender.send(Note{std::string(Note::productTitle), Strings::Webhook::testBody()});
    });
    switch (sent.which) {
        case WebhookSender::Outcome::Case::sent:
            hookOutcome = Outcome{Strings::Webhook::testSent(service), true};
            break;
        case WebhookSender::Outcome::Case::noAddress:
            hookOutcome = Outcome{Strings::Webhook::notSent(Strings::Webhook::noneKept()), false};
            break;
        case WebhookSender::Outcome::Case::failed:
            hookOutcome = Outcome{Strings::Webhook::notSent(Strings::Webhook::failure(*sent.failure)), false};
            break;
    }
    readHook();
    testingHook = false;
}

// During a save only the wish is noted, and `runSaveHook` carries it out. Otherwise the removal
// runs at once, and what is kept is read again whether or not it succeeded.
void SettingsKeys::removeHook() {
    if (saving.get()) {
        removeAfterSave_ = true;
        return;
    }
    removeNow();
    readHook();
}

// Leaves reading the state again to its callers, which both do so right after.
void SettingsKeys::removeNow() {
    try {
        webhook.remove();
        hookOutcome = std::nullopt;
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        logUnexpected("removing the webhook");
        hookOutcome = Outcome{Strings::Webhook::removeFailed(Strings::Errors::plain(error)), false};
    }
}

}  // namespace quorvel
