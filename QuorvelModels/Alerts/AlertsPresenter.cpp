/*
 * Turns an alert settings model into the JSON its page draws, and turns the page's named actions
 * back into calls on that model. On the way out, present gathers the whole block and nests in it
 * what email makes of the model's current e-mail step. On the way in, act matches the action's
 * name, then either changes the model directly or makes a task from it and hands that to the
 * caller's start function. Nothing is kept here between calls: all state lives in the model, so
 * the effect of an action is seen when the view is built again.
 */
#include "QuorvelModels/Alerts/AlertsPresenter.h"

#include "QuorvelCore/Records/Alerts/AlertTopic.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Strings/AlertEmail.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/Alerts/AlertSettingsModel.h"
#include "QuorvelModels/Glyphs/Ph.h"

namespace quorvel::AlertsPresenter {

namespace {

namespace Texts = Strings::AlertEmail;
using Model = AlertSettingsModel;

// The value goes out as an unsigned 32-bit number, so the page receives a JSON number and not a
// name.
JSON glyph(Ph ph) {
    return static_cast<uint32_t>(ph);
}

}  // namespace

// The code prompt names the address the code went to in full, so that a typo shows before the wait;
// only a confirmed address is shown masked.
JSON email(const AlertSettingsModel& model) {
    JSON view = JSON::object();
    view["title"] = Texts::emailTitle();
    // The step is bound once, so the step name and the fields chosen from it below describe the
    // same value.
    const Model::EmailStep& step = model.step.get();
    // The lambda is compiled for every alternative of the step. One that is not named here is sent
    // as "entering", so a new alternative needs its own branch or the page will take it for
    // address entry.
    view["step"] = std::visit(
        [](const auto& s) -> std::string {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, Model::CodeSent>)
                return "codeSent";
            else if constexpr (std::is_same_v<S, Model::Verifying>)
                return "verifying";
            else if constexpr (std::is_same_v<S, Model::Verified>)
                return "verified";
            else if constexpr (std::is_same_v<S, Model::NoAddress>)
                return "noAddress";
            else
                return "entering";
        },
        step);
    const bool sending = model.sending.get();
    // These defaults are what the entering step shows: it has no branch below, so nothing is
    // added, the code field is locked and no tries count as spent.
    std::optional<std::string> detail;
    std::optional<std::string> waiting;
    bool editable = false;
    bool spent = false;
    std::optional<std::string> masked;
    std::optional<std::string> verified;
    std::optional<Model::StatusLine> status;
    if (std::holds_alternative<Model::NoAddress>(step)) {
        detail = Texts::emailNone();
    } else if (const auto* sent = std::get_if<Model::CodeSent>(&step)) {
        detail = Texts::enterCode(sent->address);
        if (sending)
            waiting = Texts::sendingCode();
        // Tries count as used up only while no code is being sent. With triesLeft 0 and sending
        // false, spent is true and editable false; with triesLeft 0 and sending true, both are
        // false and the waiting text shows instead.
        spent = sent->triesLeft <= 0 && !sending;
        editable = !sending && !spent;
    } else if (const auto* checking = std::get_if<Model::Verifying>(&step)) {
        detail = Texts::enterCode(checking->address);
        // Editable keeps its default of false here, so the code cannot be changed while it is
        // being checked.
        waiting = Texts::verifying();
    } else if (const auto* confirmed = std::get_if<Model::Verified>(&step)) {
        masked = confirmed->masked;
        // The confirmation time is optional. When it is there, it is turned into a day in the
        // current calendar and named in the text; without it the plain wording is used.
        verified = confirmed->since ? Texts::verifiedOn(Day::of(*confirmed->since, Calendar::current()))
                                    : Texts::verified();
        status = model.statusLine();
    }
    putOptional(view, "detail", detail);
    view["add"] = Texts::add();
    view["address"] = model.typedAddress.get();
    view["placeholder"] = placeholder;
    view["addressField"] = Texts::addressField();
    view["sendCode"] = Texts::sendCode();
    view["sendingCode"] = Texts::sendingCode();
    view["sending"] = sending;
    view["cancel"] = Texts::cancel();
    view["note"] = Texts::emailNone();
    view["code"] = model.typedCode.get();
    view["codeField"] = Texts::codeField();
    view["editable"] = editable;
    putOptional(view, "waiting", waiting);
    view["spent"] = spent;
    view["newCode"] = Texts::newCode();
    view["otherAddress"] = Texts::otherAddress();
    putOptional(view, "masked", masked);
    putOptional(view, "verified", verified);
    view["change"] = Texts::change();
    view["remove"] = Texts::remove();
    view["emailNote"] = Texts::emailNote();
    // Only a verified address sets a status line, so in the other steps the key is absent and the
    // page must allow for that.
    if (status)
        view["status"] = JSON{{"text", status->text}, {"problem", status->problem}};
    view["on"] = model.emailOn.get();
    view["removing"] = JSON{{"question", Texts::removeQuestion()},
                            {"message", Texts::removeMessage()},
                            {"confirm", Texts::remove()},
                            {"cancel", Texts::cancel()}};
    putOptional(view, "problem", model.problem.get());
    putOptional(view, "done", model.done.get());
    return view;
}

JSON present(const AlertSettingsModel& model, const JSON& webhook) {
    JSON view = JSON::object();
    view["title"] = Texts::title();
    view["lead"] = Texts::lead(model.appCount);
    view["whereTitle"] = Texts::whereTitle();
    const AlertChoices& choices = model.choices.get();
    view["notifications"] =
        JSON{{"title", Texts::notificationsTitle()},
             {"detail", choices.notifications ? Texts::notificationsDetail() : Texts::notificationsOff()},
             {"on", choices.notifications}};
    view["email"] = email(model);
    // The webhook block is passed through unread. The change watch gives null here and discards
    // the result, as it calls this for the model reads alone.
    view["webhook"] = webhook;
    view["whatTitle"] = Texts::whatTitle();
    JSON topics = JSON::array();
    // The page gets the topics in the order of allAlertTopics. The id is the stored value, kept
    // apart from the title so that a topic can be named without relying on its displayed wording.
    for (AlertTopic topic : allAlertTopics)
        topics.push_back(JSON{{"id", std::string(storedValue(topic))},
                              {"title", Texts::topic(topic)},
                              {"cadence", Texts::cadence(topic)},
                              {"on", choices.sends(topic)}});
    view["topics"] = std::move(topics);
    view["whatNote"] = Texts::whatNote();
    view["previewTitle"] = Texts::previewTitle();
    view["example"] = Texts::example();
    view["mail"] = JSON{{"from", model.preview.from},
                        {"subject", model.preview.subject},
                        {"paragraphs", model.preview.paragraphs},
                        {"footer", model.preview.footer},
                        {"stop", model.preview.stop}};
    // The key is set only when the interface language is not English; an English page gets no such
    // key at all.
    if (Strings::language() != UILanguage::en)
        view["inEnglish"] = Texts::inEnglish();
    view["glyphs"] = JSON{{"bell", glyph(Ph::bell)},
                          {"envelope", glyph(Ph::envelopeSimple)},
                          {"check", glyph(Ph::check)},
                          {"checkCircle", glyph(Ph::checkCircle)},
                          {"warningCircle", glyph(Ph::warningCircle)},
                          {"warning", glyph(Ph::warning)},
                          {"history", glyph(Ph::clockCounterClockwise)},
                          {"info", glyph(Ph::info)}};
    return view;
}

bool act(const std::shared_ptr<AlertSettingsModel>& model, const std::string& action,
         const std::optional<std::string>& text, std::optional<bool> on,
         const std::optional<std::string>& topic, const std::function<void(MainTask<void>)>& start) {
    if (action == "add") {
        model->add();
    } else if (action == "change") {
        model->change();
    } else if (action == "cancel") {
        model->cancel();
    } else if (action == "otherAddress") {
        model->otherAddress();
    } else if (action == "address") {
        // A missing text is refused, while an empty one is accepted and clears the typed address.
        if (!text)
            return false;
        model->typedAddress = *text;
    } else if (action == "sendCode") {
        // The text is optional here: when given, it replaces the typed address before the task is
        // made, and when absent, the address typed earlier stands.
        if (text)
            model->typedAddress = *text;
        start(Model::sendCode(model));
    } else if (action == "newCode") {
        start(Model::newCode(model));
    } else if (action == "code") {
        if (!text)
            return false;
        // Entering a code starts the check by itself once enterCode returns true; until then the
        // text is only handed to the model. The "verify" action starts the same check without new
        // text.
        if (model->enterCode(*text))
            start(Model::verify(model));
    } else if (action == "verify") {
        start(Model::verify(model));
    } else if (action == "remove") {
        start(Model::remove(model));
    } else if (action == "emailOn") {
        if (!on)
            return false;
        model->setEmailOn(*on);
    } else if (action == "notifications") {
        if (!on)
            return false;
        model->setNotifications(*on);
    } else if (action == "topic") {
        if (!on || !topic)
            return false;
        // The topic is parsed before the model is touched, so an unknown name changes no switch.
        const std::optional<AlertTopic> which = parseAlertTopic(*topic);
        if (!which)
            return false;
        model->set(*which, *on);
    } else if (action == "refresh") {
        model->refresh();
    } else {
        return false;
    }
    // True means the action was recognised and carried out or started. It does not tell whether a
    // started task will succeed.
    return true;
}

}  // namespace quorvel::AlertsPresenter
