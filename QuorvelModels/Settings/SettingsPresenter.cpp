/*
 * Builds the settings page's view from the application model and SettingsKeys, then turns it into
 * JSON. present() checks the shown page, calls one builder per section and gathers their records
 * in a View; the to_json overloads then write that View and its nested records under fixed key
 * names. The builders change neither the model nor the keys, so actions reach the page only
 * through what SettingsKeys holds at the next build. Optional members carry state by their
 * presence: a message, a running operation, an open guide.
 */
#include "QuorvelModels/Settings/SettingsPresenter.h"

#include <unistd.h>

#include <fmt/format.h>

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/MCP/MCPSetup.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Runtime/DataKeeping.h"
#include "QuorvelCore/Strings/Health.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Strings/Settings.h"
#include "QuorvelCore/Strings/Toolbar.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+Runtime.h"

namespace quorvel::SettingsPresenter {

namespace {

// The search goes on after the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty: an empty one matches at every position and the
// loop would not end.
void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The stored text passes through fromStored before it is compared, so the choice marked here is
// the one the stored value is understood as, not necessarily its literal text.
Language language(const SettingsKeys& keys) {
    const LanguageChoice stored =
        LanguageChoice::fromStored(Linux::string(LanguageChoice::storageKey, LanguageChoice::domain()));
    Language section{Strings::Settings::language(), {}, Strings::Settings::languageNote(), {}};
    for (LanguageChoice choice : LanguageChoice::allCases)
        section.choices.push_back({std::string(choice.rawValue()), label(choice), choice == stored});
    // An outcome held in the keys comes first. The reset message below fills in only when there is
    // none, and only while the stored choice is the system language.
    section.outcome = outcome(keys.languageOutcome.get());
    // Until the user chooses again, a language a start anew could not keep says so.
    if (!section.outcome && keys.languageNotKept.get() && stored == LanguageChoice::system)
        section.outcome = Outcome{Strings::Settings::languageReset(), false};
    return section;
}

// The same note is given twice, as the visible text and as the help.
Introduction introduction() {
    return {Strings::Onboarding::settingsTitle(), Strings::Onboarding::settingsNote(),
            Strings::Onboarding::showAgain(), true, Strings::Onboarding::settingsNote()};
}

Daily daily(const SettingsKeys& keys) {
    Daily section;
    section.title = Strings::Settings::dailyMeasurement();
    section.hour = hourText(keys.hour.get());
    section.minute = minuteText(keys.minute.get());
    section.apply = Strings::Settings::apply();
    // The text doubles as the flag: it is present only while a schedule is being applied.
    if (keys.applying.get())
        section.applying = Strings::Settings::applying();
    section.note = Strings::Settings::scheduleNote();
    section.outcome = outcome(keys.scheduleOutcome.get());
    return section;
}

}  // namespace

Network network(const SettingsKeys& keys) {
    // The outcome of the last action wins over the reset message. That message also needs the
    // switch to be off still, and backupResetAsGone picks which of its two wordings is used.
    std::optional<Outcome> said = outcome(keys.backupOutcome.get());
    // Until the user sets it again, a switch a start anew wrote off says so.
    if (!said && keys.backupReset.get() && !keys.backupOn.get())
        said = Outcome{keys.backupResetAsGone.get() ? Strings::Settings::backupResetAsGone()
                                                    : Strings::Settings::backupReset(),
                       false};
    return {Strings::Settings::backup(), Strings::Settings::backupToggle(), Strings::Settings::backupNote(),
            keys.backupOn.get(), std::move(said)};
}

namespace {

DataSection data(const AppModel& model, const SettingsKeys& keys) {
    DataSection section;
    section.title = Strings::Settings::data();
    const std::optional<Runtime>& runtime = runtimeOf(model);
    // Without a runtime the folder is taken from the live paths, so the section names a folder
    // even when no data is open.
    section.folder = (runtime ? runtime->paths.root : DataPaths::live().root).string();
    section.openFolder = Strings::Settings::showInFinder();
    section.backups = Strings::Settings::backups();
    section.exportHistory = Strings::Toolbar::exportHistory();
    section.exportHistoryHelp = Strings::Settings::exportHistoryHelp();
    section.exportName = exportName(Strings::Toolbar::exportHistory());
    section.note = Strings::Settings::dataNote();
    // A measurement is shown only together with a runtime; one still held in the keys after the
    // runtime is gone stays off the page.
    if (runtime)
        if (const std::optional<DataKeeping>& keeping = keys.keeping.get())
            section.keeping = keeping->text();
    return section;
}

}  // namespace

std::optional<Outcome> outcome(const std::optional<SettingsKeys::Outcome>& outcome) {
    if (!outcome)
        return std::nullopt;
    // Outcome is this namespace's record here, not SettingsKeys::Outcome, so the page's record
    // stays separate from the model's.
    return Outcome{outcome->message, outcome->succeeded};
}

// The width of two counts a minus sign and cuts nothing off: 9 gives "09 h", 123 gives "123 h", -5
// gives "-5 h". The range is not checked here.
std::string hourText(int64_t hour) {
    return fmt::format("{:02d} h", hour);
}

std::string minuteText(int64_t minute) {
    return fmt::format("{:02d} min", minute);
}

// Works on its own copy of the text. "Export: A/B · C" becomes "Export: A/B - C", then "Export:
// A-B - C", then "Export A-B - C", and ends as "Export A-B - C.csv". A middle dot without a space
// on both sides is kept.
std::string exportName(std::string text) {
    replaceAll(text, " \u00B7 ", " - ");
    replaceAll(text, "/", "-");
    replaceAll(text, ":", "");
    return text + ".csv";
}

std::optional<AIAssistant> aiAssistant(const std::filesystem::path& executable) {
    const std::filesystem::path server = MCPSetup::server(executable);
    std::error_code error;
    // The error_code overload makes a failed lookup count as absent instead of throwing. Both
    // tests are needed, because a directory can pass the X_OK check too. They run at every build,
    // so the section follows the file as it appears or goes.
    if (!std::filesystem::is_regular_file(server, error) || ::access(server.c_str(), X_OK) != 0)
        return std::nullopt;
    return AIAssistant{Strings::Settings::aiAssistant(), Strings::Settings::aiAssistantNote(),
                       MCPSetup::config(server), Strings::Settings::copy(), Strings::Settings::copied()};
}

std::optional<AIAssistant> aiAssistant() {
    const std::optional<std::filesystem::path> self = Linux::ownExecutable();
    return self ? aiAssistant(*self) : std::nullopt;
}

std::optional<View> present(const AppModel& model, const SettingsKeys& keys) {
    // Checked before any key is read, so a build on another page depends on the shown page and not
    // on the settings state.
    if (ShownPage::get(model) != Page::settings())
        return std::nullopt;
    // The alerts member stays empty here. settingsView() fills it afterwards, because that block
    // is built from the session, which this function does not get.
    View view;
    view.title = Strings::Settings::title();
    view.language = language(keys);
    view.introduction = introduction();
    view.daily = daily(keys);
    view.network = network(keys);
    view.appleAds = appleAds(keys);
    view.stores = stores(keys);
    view.aiAssistant = aiAssistant();
    view.data = data(model, keys);
    // The guide is open exactly while the keys name a service.
    if (const std::optional<ConnectionGuide::Service>& shown = keys.guide.get())
        view.guide = guide(*shown);
    return view;
}

// Like the overloads below, it starts from a fresh object, so nothing the target held before
// survives. They must stay in the namespace of their types, where argument-dependent lookup finds
// them when a record is nested in another.
void to_json(JSON& json, const SettingsPresenter::Outcome& outcome) {
    json = JSON::object();
    json["text"] = outcome.text;
    json["succeeded"] = outcome.succeeded;
}

void to_json(JSON& json, const SettingsPresenter::Confirm& confirm) {
    json = JSON::object();
    json["question"] = confirm.question;
    json["message"] = confirm.message;
    json["confirm"] = confirm.confirm;
    json["cancel"] = confirm.cancel;
}

void to_json(JSON& json, const SettingsPresenter::Language::Choice& choice) {
    json = JSON::object();
    json["value"] = choice.value;
    json["label"] = choice.label;
    json["chosen"] = choice.chosen;
}

void to_json(JSON& json, const SettingsPresenter::Language& language) {
    json = JSON::object();
    json["title"] = language.title;
    // Each element is converted by the Choice overload above, in the order language() added them.
    json["choices"] = language.choices;
    json["note"] = language.note;
    putOptional(json, "outcome", language.outcome);
}

void to_json(JSON& json, const SettingsPresenter::Introduction& introduction) {
    json = JSON::object();
    json["title"] = introduction.title;
    json["note"] = introduction.note;
    json["showAgain"] = introduction.showAgain;
    json["enabled"] = introduction.enabled;
    putOptional(json, "help", introduction.help);
}

void to_json(JSON& json, const SettingsPresenter::Daily& daily) {
    json = JSON::object();
    json["title"] = daily.title;
    json["hour"] = daily.hour;
    json["minute"] = daily.minute;
    json["apply"] = daily.apply;
    putOptional(json, "applying", daily.applying);
    json["note"] = daily.note;
    putOptional(json, "outcome", daily.outcome);
    // The glyphs come from the member defaults in the header; daily() does not set them. The same
    // holds for the archive glyph of the data section and the check and warning glyphs of the
    // view.
    json["caretUp"] = rawValue(daily.caretUp);
    json["caretDown"] = rawValue(daily.caretDown);
}

void to_json(JSON& json, const SettingsPresenter::Network& network) {
    json = JSON::object();
    json["title"] = network.title;
    // This is the switch's label; its position is sent as "on".
    json["toggle"] = network.toggle;
    json["note"] = network.note;
    json["on"] = network.on;
    putOptional(json, "outcome", network.outcome);
}

void to_json(JSON& json, const SettingsPresenter::AIAssistant& assistant) {
    json = JSON::object();
    json["title"] = assistant.title;
    json["note"] = assistant.note;
    json["snippet"] = assistant.snippet;
    json["copy"] = assistant.copy;
    json["copied"] = assistant.copied;
}

void to_json(JSON& json, const SettingsPresenter::DataSection& data) {
    json = JSON::object();
    json["title"] = data.title;
    putOptional(json, "folder", data.folder);
    json["openFolder"] = data.openFolder;
    json["backups"] = data.backups;
    json["exportHistory"] = data.exportHistory;
    json["exportHistoryHelp"] = data.exportHistoryHelp;
    json["exportName"] = data.exportName;
    json["note"] = data.note;
    putOptional(json, "keeping", data.keeping);
    json["archive"] = rawValue(data.archive);
}

void to_json(JSON& json, const SettingsPresenter::View& view) {
    json = JSON::object();
    json["title"] = view.title;
    json["language"] = view.language;
    putOptional(json, "introduction", view.introduction);
    json["daily"] = view.daily;
    json["network"] = view.network;
    // Already JSON when it arrives, so it is passed on without a to_json overload here.
    putOptional(json, "alerts", view.alerts);
    json["appleAds"] = view.appleAds;
    json["stores"] = view.stores;
    putOptional(json, "aiAssistant", view.aiAssistant);
    json["data"] = view.data;
    putOptional(json, "guide", view.guide);
    json["check"] = rawValue(view.check);
    json["warning"] = rawValue(view.warning);
}

}  // namespace quorvel::SettingsPresenter
