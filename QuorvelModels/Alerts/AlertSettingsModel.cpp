/*
 * Keeps the alert settings page in step with the stored settings and runs the e-mail confirmation
 * flow: entering an address, waiting for a code, checking it, then a confirmed address. The
 * switches write first and then show what the store holds. The asynchronous actions put up a step
 * at once, do their work through offMain on a copy of the setup, and afterwards either take the
 * step from storedStep() or return to one the user can act in. Failed writes arrive as FileError
 * and end up as text in problem; refusals arrive as an AlertEmailError value.
 */
#include "QuorvelModels/Alerts/AlertSettingsModel.h"

#include <algorithm>
#include <set>
#include <utility>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/MachineCode.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Strings/AlertEmail.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Webhook.h"
#include "QuorvelModels/AppModel/AppModel+Products.h"
#include "QuorvelModels/AppModel/AppModel+Runtime.h"
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"

namespace quorvel {

namespace {

using Kind = AlertEmailError::Kind;

// The sample uses the first name in the list, which is why live() puts the lead product first; an
// empty list falls back to the example app.
AlertEmailPreview previewFor(const std::vector<std::string>& appNames, const std::string& country) {
    const std::string app = appNames.empty() ? std::string(AlertEmailPreview::exampleApp) : appNames.front();
    return AlertEmailPreview::nameIntruder(AlertEmailPreview::exampleIntruder, app, country, 2, 1);
}

}  // namespace

AlertSettingsModel::AlertSettingsModel(std::optional<AlertEmailSetup> setup, AlertEmailSettings settings,
                                       const std::vector<std::string>& appNames, const std::string& country,
                                       std::function<Instant()> now)
    : preview(previewFor(appNames, country)),
      appCount(static_cast<int64_t>(appNames.size())),
      setup(std::move(setup)),
      settings(std::move(settings)),
      now(std::move(now)) {
    // The parameter of the same name has been moved from by now, so this-> is needed to read the
    // member.
    choices = this->settings.choices();
    emailOn = this->settings.state().on;
    status = this->settings.status();
    step = storedStep();
}

std::shared_ptr<AlertSettingsModel> AlertSettingsModel::live(const AppModel& model) {
    std::vector<Product> own;
    for (const Product& product : ProductFigures::untrackedProducts(model)) {
        if (product.isMine)
            own.push_back(product);
    }
    // The shown product leads only if it is the user's own; otherwise the first own product does,
    // and with none there is no lead and the name list stays empty.
    std::optional<Product> lead;
    if (const std::optional<Product> shown = shownProductOf(model); shown && shown->isMine)
        lead = shown;
    else if (!own.empty())
        lead = own.front();
    std::vector<std::string> names;
    if (lead)
        names.push_back(lead->name);
    // The lead is already in front, so it is skipped by id here to keep it from being listed and
    // counted twice.
    for (const Product& product : own) {
        if (!lead || product.id != lead->id)
            names.push_back(product.name);
    }
    // "us" stays unless the lead's first app has known markets and "us" is not among them; then
    // the first market listed is used.
    std::string country = "us";
    if (lead && !lead->apps().empty() && lead->apps().front().id) {
        const auto& markets = ProductFigures::untrackedMarkets(model);
        const auto found = markets.find(*lead->apps().front().id);
        if (found != markets.end() && !found->second.empty() && !found->second.contains("us"))
            country = found->second.begin()->first;
    }
    std::shared_ptr<HTTPTransport> transport =
        runtimeOf(model)
            ? runtimeOf(model)->transports(AlertEmailClient::requestTimeout,
                                           AlertEmailClient::resourceTimeout)
            : Runtime::curlTransport(AlertEmailClient::requestTimeout, AlertEmailClient::resourceTimeout);
    // The setup and the model get the same settings, so what the setup stores in the course of the
    // flow is what storedStep() and status() read back.
    AlertEmailSettings settings{std::make_shared<PreferencesHealthMarks>()};
    AlertEmailSetup setup{AlertEmailClient::live(MachineCode::current(), std::move(transport)), settings};
    return std::make_shared<AlertSettingsModel>(std::move(setup), settings, names, country);
}

// An address can be confirmed while a code for another is pending; the pending one wins, and the
// confirmed one shows again once that code is gone. Entering and Verifying never come from here,
// as they exist only in the model.
AlertSettingsModel::EmailStep AlertSettingsModel::storedStep() const {
    const AlertEmailState state = settings.state();
    if (state.pending)
        return CodeSent{state.pending->address, state.pending->expiresAt, state.pending->triesLeft};
    if (state.address)
        return Verified{AlertEmailSettings::masked(*state.address), state.verifiedAt};
    return NoAddress{};
}

std::string AlertSettingsModel::problemText(const AlertEmailError& error) const {
    return Strings::AlertEmail::problem(error, now(), Calendar::current());
}

void AlertSettingsModel::refresh() {
    choices = settings.choices();
    status = settings.status();
    emailOn = settings.state().on;
    // The stored state knows nothing of these steps, so taking it now would close the entry form
    // or end the display of a check in progress. While sending, CodeSent holds provisional figures
    // that sendTo() will replace itself; once sent, it is reread like the others.
    const EmailStep& current = step.untracked();
    if (std::holds_alternative<Verifying>(current) || std::holds_alternative<Entering>(current) ||
        (std::holds_alternative<CodeSent>(current) && sending.untracked()))
        return;
    step = storedStep();
}

void AlertSettingsModel::add() {
    problem = std::nullopt;
    done = std::nullopt;
    changing = false;
    step = Entering{};
}

// Unlike add(), this empties the typed address and marks the flow as replacing an existing one.
void AlertSettingsModel::change() {
    problem = std::nullopt;
    done = std::nullopt;
    changing = true;
    typedAddress = "";
    step = Entering{};
}

// The pending code is dropped before storedStep() is read, so the page falls back to what remains,
// a confirmed address or none.
void AlertSettingsModel::cancel() {
    if (setup)
        setup->cancelCode();
    problem = std::nullopt;
    typedCode = "";
    changing = false;
    step = storedStep();
}

void AlertSettingsModel::otherAddress() {
    if (setup)
        setup->cancelCode();
    problem = std::nullopt;
    typedCode = "";
    // Read after cancelCode(): a confirmed address left without a pending code means the next
    // entry replaces it, so the flow counts as a change.
    const AlertEmailState state = settings.state();
    if (state.address && !state.pending)
        changing = true;
    step = Entering{};
}

// Repeating the same digits returns false, so a second event with an unchanged text does not start
// a second check. verify() empties typedCode after each check, which lets the same code be entered
// again.
bool AlertSettingsModel::enterCode(const std::string& text) {
    const std::string digits = AlertEmailSettings::digits(text);
    if (digits == typedCode.untracked())
        return false;
    typedCode = digits;
    // The old problem goes as soon as the user edits the code; with six digits it is left for
    // verify() to clear.
    if (digits.size() < 6)
        problem = std::nullopt;
    return digits.size() == 6;
}

// Reading the state back after the write makes the switch return to its stored position when the
// write failed.
void AlertSettingsModel::setEmailOn(bool on) {
    keeping([&] { settings.changeState([on](AlertEmailState& state) { state.on = on; }); });
    emailOn = settings.state().on;
}

void AlertSettingsModel::setNotifications(bool on) {
    AlertChoices next = choices.untracked();
    next.notifications = on;
    keeping([&] { settings.save(next); });
    choices = settings.choices();
}

// The whole set of choices is saved, so the change starts from a copy of the current ones and
// leaves the other topics as they were.
void AlertSettingsModel::set(AlertTopic topic, bool on) {
    AlertChoices next = choices.untracked();
    next.set(topic, on);
    keeping([&] { settings.save(next); });
    choices = settings.choices();
}

// Only FileError is handled; any other exception passes to the caller. saveProblem_ remembers the
// text put in problem, so a later success removes that message but not one that another action has
// written since.
void AlertSettingsModel::keeping(const std::function<void()>& write) {
    try {
        write();
    } catch (const FileError& error) {
        done = std::nullopt;
        problem = Strings::Notice::saveFailed(Strings::Errors::plain(error));
        saveProblem_ = problem.untracked();
        return;
    }
    // A change kept takes back what the last one that was not said.
    if (saveProblem_ && problem.untracked() == saveProblem_)
        problem = std::nullopt;
    saveProblem_.reset();
}

// The order decides what is said: a paused e-mail hides an earlier sending problem, and a problem
// hides the time of the last send. The flag is true for the problem line alone.
std::optional<AlertSettingsModel::StatusLine> AlertSettingsModel::statusLine() const {
    if (!std::holds_alternative<Verified>(step.get()))
        return std::nullopt;
    if (!emailOn.get())
        return StatusLine{Strings::AlertEmail::emailPaused(), false};
    const AlertEmailStatus& current = status.get();
    if (current.problem)
        return StatusLine{Strings::AlertEmail::notSent(problemText(*current.problem)), true};
    if (!current.sentAt)
        return StatusLine{Strings::AlertEmail::nothingSentYet(), false};
    return StatusLine{
        Strings::AlertEmail::lastSent(Strings::Webhook::when(*current.sentAt, now(), Calendar::current())),
        false};
}

MainTask<void> AlertSettingsModel::sendCode(std::shared_ptr<AlertSettingsModel> model) {
    if (model->sending.untracked())
        co_return;
    // An implausible address is answered here, without a request and without leaving the current
    // step.
    const std::optional<std::string> address = AlertEmailSettings::plausible(model->typedAddress.untracked());
    if (!address) {
        model->problem = model->problemText(AlertEmailError::of(Kind::badEmail));
        co_return;
    }
    co_await sendTo(model, *address);
}

MainTask<void> AlertSettingsModel::newCode(std::shared_ptr<AlertSettingsModel> model) {
    if (model->sending.untracked())
        co_return;
    // The address is copied out of the step because sendTo() overwrites the step it came from. In
    // any step other than these two there is no address to send to, and nothing happens.
    const EmailStep& current = model->step.untracked();
    std::optional<std::string> address;
    if (const auto* sent = std::get_if<CodeSent>(&current))
        address = sent->address;
    else if (const auto* checking = std::get_if<Verifying>(&current))
        address = checking->address;
    if (address)
        co_await sendTo(model, *address);
}

MainTask<void> AlertSettingsModel::sendTo(std::shared_ptr<AlertSettingsModel> model, std::string address) {
    if (!model->setup)
        co_return;
    model->problem = std::nullopt;
    model->done = std::nullopt;
    model->typedCode = "";
    // Set before the first suspension, so a second sendCode(), newCode() or verify() started
    // meanwhile returns at once.
    model->sending = true;
    // Kept for the way back: a failed resend must show the earlier code again with its own expiry
    // and tries. Until the answer comes the page shows provisional ones, so a request at 12:00:00
    // reads as expiring at 12:15:00 (900 seconds) with 5 tries.
    const EmailStep before = model->step.untracked();
    model->step =
        CodeSent{address, model->now() + std::chrono::seconds(provisionalSeconds), provisionalTries};
    // The work borrows from the frame, which outlives it.
    const AlertEmailSetup setup = *model->setup;
    std::optional<AlertEmailError> error;
    std::optional<std::string> unsaved;
    bool noToken = false;
    try {
        error = co_await offMain([&setup, &address, &noToken]() -> std::optional<AlertEmailError> {
            // Without the service's token nothing can be asked of it: say that, not what a refusal says.
            if (!setup.client.hasToken()) {
                noToken = true;
                return std::nullopt;
            }
            return setup.sendCode(address);
        });
    } catch (const FileError& failure) {
        unsaved = Strings::Notice::saveFailed(Strings::Errors::plain(failure));
    }
    model->sending = false;
    // Success needs all three to be clear. The stored step then replaces the provisional expiry
    // and tries.
    if (!error && !unsaved && !noToken) {
        model->step = model->storedStep();
        co_return;
    }
    // At least one of the three is set here, so error holds a value whenever the last branch reads
    // it.
    model->problem = noToken   ? Strings::AlertEmail::noServiceToken()
                     : unsaved ? *unsaved
                               : model->problemText(*error);
    // Puts the address in the entry form, so the user can correct it instead of typing it again.
    model->typedAddress = address;
    if (std::holds_alternative<CodeSent>(before))
        model->step = before;
    else
        model->step = Entering{};
}

// Typing the sixth digit starts the check by itself; shorter or unchanged input ends here.
MainTask<void> AlertSettingsModel::setCode(std::shared_ptr<AlertSettingsModel> model, std::string text) {
    if (model->enterCode(text))
        co_await verify(model);
}

MainTask<void> AlertSettingsModel::verify(std::shared_ptr<AlertSettingsModel> model) {
    // A check needs a setup, a code that was sent and no request under way. sent points into the
    // step, so it is valid only until the step is assigned.
    const auto* sent = std::get_if<CodeSent>(&model->step.untracked());
    if (!model->setup || !sent || model->sending.untracked())
        co_return;
    model->problem = std::nullopt;
    if (model->typedCode.untracked().size() != 6) {
        model->problem = model->problemText(AlertEmailError::of(Kind::codeIncomplete));
        co_return;
    }
    // The address is copied into the new step before the assignment replaces the one sent points
    // to.
    model->step = Verifying{sent->address};
    const AlertEmailSetup setup = *model->setup;
    const std::string code = model->typedCode.untracked();
    std::optional<AlertEmailError> error;
    std::optional<std::string> unsaved;
    try {
        // The lambda borrows setup and code from this coroutine's frame, which stays alive while
        // it waits.
        error = co_await offMain([&setup, &code] { return setup.verify(code); });
    } catch (const FileError& failure) {
        unsaved = Strings::Notice::saveFailed(Strings::Errors::plain(failure));
    }
    if (unsaved) {
        model->problem = *unsaved;
        model->typedCode = "";
        model->step = model->storedStep();
        co_return;
    }
    if (!error) {
        model->typedCode = "";
        model->typedAddress = "";
        model->changing = false;
        model->done = Strings::AlertEmail::confirmed();
        model->emailOn = true;
        model->status = model->settings.status();
        model->step = model->storedStep();
        co_return;
    }
    // After a refusal the step is read anew instead of going back to the old CodeSent, so the page
    // shows whatever the store now holds, such as the tries left.
    model->problem = model->problemText(*error);
    model->typedCode = "";
    model->step = model->storedStep();
}

MainTask<void> AlertSettingsModel::remove(std::shared_ptr<AlertSettingsModel> model) {
    if (!model->setup)
        co_return;
    model->problem = std::nullopt;
    model->done = std::nullopt;
    model->changing = false;
    model->typedAddress = "";
    // The page shows the address as gone before the work is done; only a failed write brings it
    // back.
    model->step = NoAddress{};
    const AlertEmailSetup setup = *model->setup;
    std::optional<AlertEmailError> error;
    try {
        error = co_await offMain([&setup] { return setup.remove(); });
    } catch (const FileError& failure) {
        // The address is still kept: the page shows it again.
        model->problem = Strings::Notice::saveFailed(Strings::Errors::plain(failure));
        model->step = model->storedStep();
        co_return;
    }
    // A returned error does not undo the removal: the step stays NoAddress and the message goes to
    // done, not to problem.
    if (error)
        model->done = Strings::AlertEmail::removedNotTold();
}

}  // namespace quorvel
