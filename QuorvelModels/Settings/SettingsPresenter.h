#pragma once
// The settings page's view: the application model and the settings model turned into the records
// the page draws. Keeps nothing; every build reads the current state through the observed getters,
// so that the change watch learns of whatever the view shows. Main thread only.
//
// No section carries a secret that was saved: the Apple Ads key pair's private half appears only
// while the pair made here waits to be saved, and the webhook only as its service and host.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/DeveloperAccounts/ConnectionGuide.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Settings/SettingsKeys.h"

namespace quorvel {

class AppModel;

namespace SettingsPresenter {

struct Outcome {
    std::string text;
    bool succeeded = false;
    bool operator==(const Outcome&) const = default;
};
std::optional<Outcome> outcome(const std::optional<SettingsKeys::Outcome>& outcome);

struct Confirm {
    std::string question;
    std::string message;
    std::string confirm;
    std::string cancel;
    bool operator==(const Confirm&) const = default;
};

struct Language {
    struct Choice {
        std::string value;
        std::string label;
        bool chosen = false;
        bool operator==(const Choice&) const = default;
    };
    std::string title;
    std::vector<Choice> choices;
    std::string note;
    std::optional<Outcome> outcome;
    bool operator==(const Language&) const = default;
};

struct Introduction {
    std::string title;
    std::string note;
    std::string showAgain;
    bool enabled = true;
    std::optional<std::string> help;
    bool operator==(const Introduction&) const = default;
};

struct Daily {
    std::string title;
    std::string hour;
    std::string minute;
    std::string apply;
    std::optional<std::string> applying;
    std::string note;
    std::optional<Outcome> outcome;
    Ph caretUp = Ph::caretUp;
    Ph caretDown = Ph::caretDown;
    bool operator==(const Daily&) const = default;
};

struct Network {
    std::string title;
    std::string toggle;
    std::string note;
    bool on = true;
    std::optional<Outcome> outcome;
    bool operator==(const Network&) const = default;
};

struct AIAssistant {
    std::string title;
    std::string note;
    std::string snippet;
    std::string copy;
    std::string copied;
    bool operator==(const AIAssistant&) const = default;
};

struct DataSection {
    std::string title;
    std::optional<std::string> folder;
    std::string openFolder;
    std::string backups;
    std::string exportHistory;
    std::string exportHistoryHelp;
    std::string exportName;
    std::string note;
    std::optional<std::string> keeping;
    Ph archive = Ph::archive;
    bool operator==(const DataSection&) const = default;
};

struct AppleAds {
    struct Field {
        std::string key;
        std::string label;
        std::string placeholder;
        bool secret = false;
        bool operator==(const Field&) const = default;
    };
    struct Form {
        std::vector<Field> fields;
        std::optional<std::string> publicKey;
        std::optional<std::string> privateKey;
        std::optional<std::string> keyPairNote;
        std::string createKeyPair;
        std::string copyPublicKey;
        std::string save;
        bool operator==(const Form&) const = default;
    };
    std::string title;
    std::string unlocks;
    std::string howToConnect;
    std::optional<std::string> saved;
    std::string delete_;  // "delete" in JSON
    std::optional<Form> form;
    std::string keysStay;
    std::optional<Outcome> outcome;
    bool operator==(const AppleAds&) const = default;
};

struct Stores {
    struct Key {
        std::string name;
        std::string label;
        bool mono = false;
        std::string test;
        std::optional<std::string> testing;
        std::string testHelp;
        std::string remove;
        std::optional<std::string> seen;
        bool operator==(const Key&) const = default;
    };
    struct KeyForm {
        std::string privateKey;
        std::string chooseFile;
        std::string save;
        std::optional<std::string> cancel;
        bool operator==(const KeyForm&) const = default;
    };
    std::string title;
    std::string ascTitle;
    std::string howToConnect;
    std::vector<Key> keys;
    std::optional<KeyForm> form;
    std::optional<std::string> addAnother;
    std::string addAnotherHelp;
    std::string ascNote;
    std::string playTitle;
    std::optional<std::string> playConnected;
    std::string delete_;  // "delete" in JSON
    std::string chooseJSON;
    std::string playNote;
    std::string bucketTitle;
    std::string bucketExample;
    std::string bucketSave;
    std::string bucketHelp;
    std::string bucket;
    std::optional<Confirm> removing;
    std::optional<Outcome> outcome;
    Ph key = Ph::key;
    bool operator==(const Stores&) const = default;
};

// The webhook section, placed unchanged in the alert settings view.
struct Alerts {
    struct Kept {
        Ph glyph = Ph::webhooksLogo;
        std::string service;
        std::string host;
        std::string test;
        std::optional<std::string> testing;
        std::string remove;
        bool operator==(const Kept&) const = default;
    };
    struct Last {
        std::string text;
        std::string tone;  // "sent", "failed" or "nothing"
        std::optional<Ph> glyph;
        bool operator==(const Last&) const = default;
    };
    std::string title;
    std::string lead;
    std::string add;
    std::optional<Kept> kept;
    std::optional<Last> last;
    std::string placeholder;
    std::string field;
    std::string save;
    std::optional<std::string> saving;
    std::string cancel;
    std::string accepted;
    Confirm removing;
    std::optional<Outcome> outcome;
    Ph glyph = Ph::webhooksLogo;
    bool operator==(const Alerts&) const = default;
};

struct Guide {
    struct Service {
        std::string id;
        std::string title;
        bool chosen = false;
        bool operator==(const Service&) const = default;
    };
    struct Step {
        std::string text;
        std::optional<std::string> link;
        std::optional<std::string> linkTitle;
        bool operator==(const Step&) const = default;
    };
    std::string title;
    std::string lead;
    std::string done;
    std::vector<Service> services;
    std::string unlocks;
    std::vector<Step> steps;
    Ph arrow = Ph::arrowSquareOut;
    Ph check = Ph::check;
    bool operator==(const Guide&) const = default;
};

struct View {
    std::string title;
    Language language;
    std::optional<Introduction> introduction;
    Daily daily;
    Network network;
    // The alert settings view, with the webhook section inside; absent while the page holds no alert
    // settings model.
    std::optional<JSON> alerts;
    AppleAds appleAds;
    Stores stores;
    std::optional<AIAssistant> aiAssistant;
    DataSection data;
    std::optional<Guide> guide;
    Ph check = Ph::checkCircle;
    Ph warning = Ph::warningCircle;
};

// The view while the settings page is shown; nothing on any other page.
std::optional<View> present(const AppModel& model, const SettingsKeys& keys);

// The section for an executable's folder: absent when no executable keldra-mcp lies beside it.
std::optional<AIAssistant> aiAssistant(const std::filesystem::path& executable);
// The same for this process's own executable; absent when it cannot be told.
std::optional<AIAssistant> aiAssistant();

// "09 h", "07 min": two digits at least, no locale.
std::string hourText(int64_t hour);
std::string minuteText(int64_t minute);
// The history export's proposed file name: the button's text made a file name, then ".csv".
std::string exportName(std::string text);

AppleAds appleAds(const SettingsKeys& keys);
Stores stores(const SettingsKeys& keys);
Alerts webhook(const SettingsKeys& keys);
Network network(const SettingsKeys& keys);
Guide guide(ConnectionGuide::Service service);
// The glyph of a webhook kind.
Ph glyph(const std::string& kind);

void to_json(JSON& json, const SettingsPresenter::Outcome& outcome);
void to_json(JSON& json, const SettingsPresenter::Confirm& confirm);
void to_json(JSON& json, const SettingsPresenter::Language::Choice& choice);
void to_json(JSON& json, const SettingsPresenter::Language& language);
void to_json(JSON& json, const SettingsPresenter::Introduction& introduction);
void to_json(JSON& json, const SettingsPresenter::Daily& daily);
void to_json(JSON& json, const SettingsPresenter::Network& network);
void to_json(JSON& json, const SettingsPresenter::AIAssistant& assistant);
void to_json(JSON& json, const SettingsPresenter::DataSection& data);
void to_json(JSON& json, const SettingsPresenter::AppleAds::Field& field);
void to_json(JSON& json, const SettingsPresenter::AppleAds::Form& form);
void to_json(JSON& json, const SettingsPresenter::AppleAds& ads);
void to_json(JSON& json, const SettingsPresenter::Stores::Key& key);
void to_json(JSON& json, const SettingsPresenter::Stores::KeyForm& form);
void to_json(JSON& json, const SettingsPresenter::Stores& stores);
void to_json(JSON& json, const SettingsPresenter::Alerts::Kept& kept);
void to_json(JSON& json, const SettingsPresenter::Alerts::Last& last);
void to_json(JSON& json, const SettingsPresenter::Alerts& alerts);
void to_json(JSON& json, const SettingsPresenter::Guide::Service& service);
void to_json(JSON& json, const SettingsPresenter::Guide::Step& step);
void to_json(JSON& json, const SettingsPresenter::Guide& guide);
void to_json(JSON& json, const SettingsPresenter::View& view);

}  // namespace SettingsPresenter

}  // namespace quorvel
