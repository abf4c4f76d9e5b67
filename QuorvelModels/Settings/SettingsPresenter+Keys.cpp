// The connection sections of the settings view: Apple Search Ads, the store accounts, the webhook
// and the connection guide.
#include "QuorvelCore/Alerts/WebhookAddress.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Strings/AlertEmail.h"
#include "QuorvelCore/Strings/Connections.h"
#include "QuorvelCore/Strings/Guide.h"
#include "QuorvelCore/Strings/Settings.h"
#include "QuorvelCore/Strings/StoreHistory.h"
#include "QuorvelCore/Strings/Webhook.h"
#include "QuorvelModels/Settings/SettingsPresenter.h"

namespace quorvel::SettingsPresenter {

namespace {

// What Apple's Search Ads client and team ids begin with.
constexpr std::string_view adsIDSample = "SEARCHADS.\u2026";
constexpr std::string_view privateKeySample = "-----BEGIN EC PRIVATE KEY-----";

std::optional<Alerts::Last> last(const WebhookStatus& status) {
    if (status.failedAt && status.failure && (!status.sentAt || *status.failedAt > *status.sentAt)) {
        const std::string when = Strings::Webhook::when(*status.failedAt, now(), Calendar::current());
        return Alerts::Last{Strings::Webhook::lastFailed(when, Strings::Webhook::failure(*status.failure)),
                            "failed", Ph::warning};
    }
    if (status.sentAt)
        return Alerts::Last{
            Strings::Webhook::lastSent(Strings::Webhook::when(*status.sentAt, now(), Calendar::current())),
            "sent", Ph::checkCircle};
    return Alerts::Last{Strings::Webhook::nothingYet(), "nothing", std::nullopt};
}

}  // namespace

AppleAds appleAds(const SettingsKeys& keys) {
    AppleAds section;
    section.title = Strings::Settings::appleAds();
    section.unlocks = Strings::Guide::adsUnlocks();
    section.howToConnect = Strings::Guide::howToConnect();
    section.delete_ = Strings::Settings::delete_();
    section.keysStay = Strings::Settings::keysStay();
    section.outcome = outcome(keys.adsOutcome.get());
    if (keys.adsSaved.get()) {
        section.saved = Strings::Settings::keysSaved();
        return section;
    }
    AppleAds::Form form;
    form.fields = {{"clientID", "Client ID", std::string(adsIDSample), false},
                   {"teamID", "Team ID", std::string(adsIDSample), false},
                   {"keyID", "Key ID", "", false},
                   {"privateKey", Strings::Settings::privateKey(), std::string(privateKeySample), true}};
    if (const std::optional<AppleAdsKeyPair>& pair = keys.keyPair.get()) {
        form.publicKey = pair->publicPEM;
        form.privateKey = pair->privatePEM;
        form.keyPairNote = Strings::Guide::keyPairNote();
    }
    form.createKeyPair = Strings::Guide::createKeyPair();
    form.copyPublicKey = Strings::Guide::copyPublicKey();
    form.save = Strings::Settings::saveInKeychain();
    section.form = std::move(form);
    return section;
}

Stores stores(const SettingsKeys& keys) {
    Stores section;
    const std::vector<ASCAccounts::Entry>& entries = keys.keys.get();
    const std::optional<std::string>& testing = keys.testing.get();
    const std::map<std::string, std::string>& seen = keys.seen.get();
    section.title = Strings::Connections::title();
    section.ascTitle = entries.size() >= 2 ? Strings::Connections::appStoreConnectKeys()
                                           : Strings::Connections::appStoreConnectKey();
    section.howToConnect = Strings::Guide::howToConnect();
    for (const ASCAccounts::Entry& entry : entries) {
        Stores::Key row;
        row.name = entry.name;
        row.label =
            entry.keyID ? Strings::Connections::keyRow(*entry.keyID) : Strings::Connections::keptKey();
        row.mono = entry.keyID.has_value();
        row.test = Strings::Connections::test();
        if (testing == entry.name)
            row.testing = Strings::Connections::testing();
        row.testHelp = Strings::Connections::testHelp();
        row.remove = Strings::Connections::remove();
        if (auto found = seen.find(entry.name); found != seen.end())
            row.seen = found->second;
        section.keys.push_back(std::move(row));
    }
    if (entries.empty() || keys.addingKey.get()) {
        Stores::KeyForm form{Strings::Settings::privateKey(), Strings::Connections::chooseKeyFile(),
                             Strings::Settings::saveInKeychain(), std::nullopt};
        if (!entries.empty())
            form.cancel = Strings::Connections::cancel();
        section.form = std::move(form);
    } else {
        section.addAnother = Strings::Connections::addAnotherKey();
    }
    section.addAnotherHelp = Strings::Connections::addAnotherHelp();
    section.ascNote = Strings::Connections::appStoreConnectNote();
    section.playTitle = Strings::Connections::playServiceAccount();
    if (keys.playSaved.get())
        section.playConnected = Strings::Connections::connected();
    section.delete_ = Strings::Settings::delete_();
    section.chooseJSON = Strings::Connections::chooseJSONFile();
    section.playNote = Strings::Connections::playNote();
    section.bucketTitle = Strings::StoreHistory::bucketTitle();
    section.bucketExample = Strings::StoreHistory::bucketExample();
    section.bucketSave = Strings::StoreHistory::save();
    section.bucketHelp = Strings::StoreHistory::bucketHelp();
    section.bucket = keys.bucket.get();
    if (const std::optional<ASCAccounts::Entry>& removing = keys.removing.get())
        section.removing = Confirm{Strings::Connections::removeQuestion(removing->keyID.value_or("")),
                                   Strings::Connections::removeMessage(), Strings::Connections::remove(),
                                   Strings::Connections::cancel()};
    section.outcome = outcome(keys.storesOutcome.get());
    return section;
}

Ph glyph(const std::string& kind) {
    if (kind == "slack")
        return Ph::slackLogo;
    if (kind == "discord")
        return Ph::discordLogo;
    if (kind == "telegram")
        return Ph::telegramLogo;
    if (kind == "ntfy")
        return Ph::bellRinging;
    return Ph::webhooksLogo;
}

Alerts webhook(const SettingsKeys& keys) {
    Alerts section;
    section.title = Strings::AlertEmail::webhookTitle();
    section.lead = Strings::AlertEmail::webhookDetail();
    section.add = Strings::AlertEmail::add();
    if (const std::optional<WebhookShown>& shown = keys.shown.get()) {
        Alerts::Kept kept{glyph(shown->kind), Strings::Webhook::service(shown->kind),
                          shown->host,        Strings::Webhook::test(),
                          std::nullopt,       Strings::Webhook::remove()};
        if (keys.testingHook.get())
            kept.testing = Strings::Webhook::testing();
        section.kept = std::move(kept);
        if (const std::optional<std::string>& broken = keys.hookBroken.get())
            section.last = Alerts::Last{Strings::Webhook::broken(*broken), "failed", Ph::warning};
        else
            section.last = last(keys.status.get());
    }
    section.placeholder = "https://" + std::string(WebhookAddress::Hosts::slack) + "/services/\u2026";
    section.field = Strings::Webhook::field();
    section.save = Strings::Webhook::save();
    if (keys.saving.get())
        section.saving = Strings::Webhook::saving();
    section.cancel = Strings::Webhook::cancel();
    section.accepted = Strings::Webhook::accepted();
    section.removing = Confirm{Strings::Webhook::removeQuestion(), Strings::Webhook::removeMessage(),
                               Strings::Webhook::remove(), Strings::Webhook::cancel()};
    section.outcome = outcome(keys.hookOutcome.get());
    return section;
}

Guide guide(ConnectionGuide::Service service) {
    Guide section;
    section.title = Strings::Guide::title();
    section.lead = Strings::Guide::lead();
    section.done = Strings::Guide::done();
    for (ConnectionGuide::Service each : ConnectionGuide::allServices)
        section.services.push_back(
            {std::string(ConnectionGuide::rawValue(each)), ConnectionGuide::title(each), each == service});
    section.unlocks = ConnectionGuide::unlocks(service);
    for (ConnectionGuide::Step& step : ConnectionGuide::steps(service))
        section.steps.push_back({std::move(step.text), std::move(step.link), std::move(step.linkTitle)});
    return section;
}

void to_json(JSON& json, const SettingsPresenter::AppleAds::Field& field) {
    json = JSON::object();
    json["key"] = field.key;
    json["label"] = field.label;
    json["placeholder"] = field.placeholder;
    json["secret"] = field.secret;
}

void to_json(JSON& json, const SettingsPresenter::AppleAds::Form& form) {
    json = JSON::object();
    json["fields"] = form.fields;
    putOptional(json, "publicKey", form.publicKey);
    putOptional(json, "privateKey", form.privateKey);
    putOptional(json, "keyPairNote", form.keyPairNote);
    json["createKeyPair"] = form.createKeyPair;
    json["copyPublicKey"] = form.copyPublicKey;
    json["save"] = form.save;
}

void to_json(JSON& json, const SettingsPresenter::AppleAds& ads) {
    json = JSON::object();
    json["title"] = ads.title;
    json["unlocks"] = ads.unlocks;
    json["howToConnect"] = ads.howToConnect;
    putOptional(json, "saved", ads.saved);
    json["delete"] = ads.delete_;
    putOptional(json, "form", ads.form);
    json["keysStay"] = ads.keysStay;
    putOptional(json, "outcome", ads.outcome);
}

void to_json(JSON& json, const SettingsPresenter::Stores::Key& key) {
    json = JSON::object();
    json["name"] = key.name;
    json["label"] = key.label;
    json["mono"] = key.mono;
    json["test"] = key.test;
    putOptional(json, "testing", key.testing);
    json["testHelp"] = key.testHelp;
    json["remove"] = key.remove;
    putOptional(json, "seen", key.seen);
}

void to_json(JSON& json, const SettingsPresenter::Stores::KeyForm& form) {
    json = JSON::object();
    json["privateKey"] = form.privateKey;
    json["chooseFile"] = form.chooseFile;
    json["save"] = form.save;
    putOptional(json, "cancel", form.cancel);
}

void to_json(JSON& json, const SettingsPresenter::Stores& stores) {
    json = JSON::object();
    json["title"] = stores.title;
    json["ascTitle"] = stores.ascTitle;
    json["howToConnect"] = stores.howToConnect;
    json["keys"] = stores.keys;
    putOptional(json, "form", stores.form);
    putOptional(json, "addAnother", stores.addAnother);
    json["addAnotherHelp"] = stores.addAnotherHelp;
    json["ascNote"] = stores.ascNote;
    json["playTitle"] = stores.playTitle;
    putOptional(json, "playConnected", stores.playConnected);
    json["delete"] = stores.delete_;
    json["chooseJSON"] = stores.chooseJSON;
    json["playNote"] = stores.playNote;
    json["bucketTitle"] = stores.bucketTitle;
    json["bucketExample"] = stores.bucketExample;
    json["bucketSave"] = stores.bucketSave;
    json["bucketHelp"] = stores.bucketHelp;
    json["bucket"] = stores.bucket;
    putOptional(json, "removing", stores.removing);
    putOptional(json, "outcome", stores.outcome);
    json["key"] = rawValue(stores.key);
}

void to_json(JSON& json, const SettingsPresenter::Alerts::Kept& kept) {
    json = JSON::object();
    json["glyph"] = rawValue(kept.glyph);
    json["service"] = kept.service;
    json["host"] = kept.host;
    json["test"] = kept.test;
    putOptional(json, "testing", kept.testing);
    json["remove"] = kept.remove;
}

void to_json(JSON& json, const SettingsPresenter::Alerts::Last& last) {
    json = JSON::object();
    json["text"] = last.text;
    json["tone"] = last.tone;
    if (last.glyph)
        json["glyph"] = rawValue(*last.glyph);
}

void to_json(JSON& json, const SettingsPresenter::Alerts& alerts) {
    json = JSON::object();
    json["title"] = alerts.title;
    json["lead"] = alerts.lead;
    json["add"] = alerts.add;
    putOptional(json, "kept", alerts.kept);
    putOptional(json, "last", alerts.last);
    json["placeholder"] = alerts.placeholder;
    json["field"] = alerts.field;
    json["save"] = alerts.save;
    putOptional(json, "saving", alerts.saving);
    json["cancel"] = alerts.cancel;
    json["accepted"] = alerts.accepted;
    json["removing"] = alerts.removing;
    putOptional(json, "outcome", alerts.outcome);
    json["glyph"] = rawValue(alerts.glyph);
}

void to_json(JSON& json, const SettingsPresenter::Guide::Service& service) {
    json = JSON::object();
    json["id"] = service.id;
    json["title"] = service.title;
    json["chosen"] = service.chosen;
}

void to_json(JSON& json, const SettingsPresenter::Guide::Step& step) {
    json = JSON::object();
    json["text"] = step.text;
    putOptional(json, "link", step.link);
    putOptional(json, "linkTitle", step.linkTitle);
}

void to_json(JSON& json, const SettingsPresenter::Guide& guide) {
    json = JSON::object();
    json["title"] = guide.title;
    json["lead"] = guide.lead;
    json["done"] = guide.done;
    json["services"] = guide.services;
    json["unlocks"] = guide.unlocks;
    json["steps"] = guide.steps;
    json["arrow"] = rawValue(guide.arrow);
    json["check"] = rawValue(guide.check);
}

}  // namespace quorvel::SettingsPresenter
