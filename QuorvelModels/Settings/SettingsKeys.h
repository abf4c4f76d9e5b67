#pragma once
// The settings page's working state: the connection forms (Apple Search Ads, App Store Connect keys,
// the Google Play service account and reports bucket, the chat webhook, the connection guide), the
// daily measuring time being edited and how its last apply ended, and the shared-network switch.
// One per server process, made and kept by the session (ServerSession::settingsKeys); used on the
// main thread only. It is always held by a std::shared_ptr: each action that goes on after its
// request was answered (a test, a save, an apply, a measurement) holds the model, and the
// application model it applies through, until its end, so that one the window closed under ends on
// live objects.
//
// Secrets go from a request straight into the secret store: the model keeps none of them, apart from
// a key pair it made itself until it is saved (the page fills its form from it).
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Alerts/WebhookSettings.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/DeveloperAccounts/ASCAccounts.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsKeyPair.h"
#include "QuorvelCore/DeveloperAccounts/ConnectionGuide.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Runtime/DataKeeping.h"
#include "QuorvelCore/Runtime/LaunchAgent.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"

namespace quorvel {

class AppModel;
class HTTPTransport;
class HealthMarks;
class MainQueue;
class QuorvelDatabase;
class SecretStore;

class SettingsKeys : public std::enable_shared_from_this<SettingsKeys> {
  public:
    // The result line of an action: AppModel::Outcome's two fields.
    struct Outcome {
        std::string message;
        bool succeeded = false;
        bool operator==(const Outcome&) const = default;
    };

    // What the model reaches outside the process; tests give their own.
    struct Services {
        std::shared_ptr<SecretStore> secrets;
        std::shared_ptr<HealthMarks> marks;
        // A transport with the request and resource time-outs, in seconds.
        std::function<std::shared_ptr<HTTPTransport>(double request, double resource)> transport;
        // Puts a text on the desktop's clipboard.
        std::function<void(std::string)> copy;

        // The secret store, the preferences marks, curl and the desktop's clipboard tools.
        static Services live();
    };

    // The database setting of the Play Console reports bucket.
    static constexpr std::string_view bucketSetting = "history.play.bucket";

    // Reads the secret store (Apple Ads, App Store Connect keys, Google Play), the webhook marks, the
    // network switch and whether the language was lost. A webhook secret the marks do not show is
    // settled first (WebhookSettings::settle).
    SettingsKeys(MainQueue& main, Services services = Services::live());
    SettingsKeys(const SettingsKeys&) = delete;
    SettingsKeys& operator=(const SettingsKeys&) = delete;

    ObservationRegistrar registrar;

    // --- Apple Search Ads.
    Observed<bool> adsSaved;
    Observed<std::optional<AppleAdsKeyPair>> keyPair{registrar, std::nullopt};
    Observed<std::optional<Outcome>> adsOutcome{registrar, std::nullopt};
    // --- App Store Connect keys.
    Observed<std::vector<ASCAccounts::Entry>> keys;
    Observed<bool> addingKey{registrar, false};
    // The key whose test runs.
    Observed<std::optional<std::string>> testing{registrar, std::nullopt};
    // Per account name, the text of its last test; edited in place (always announced).
    Observed<std::map<std::string, std::string>> seen{registrar, {}};
    Observed<std::optional<ASCAccounts::Entry>> removing{registrar, std::nullopt};
    // --- Google Play.
    Observed<bool> playSaved;
    Observed<std::string> bucket{registrar, std::string()};
    Observed<std::optional<Outcome>> storesOutcome{registrar, std::nullopt};
    // --- Webhook.
    const WebhookSettings webhook;
    // The shown mark, or while it cannot be read, the kept address's service and host.
    Observed<std::optional<WebhookShown>> shown;
    Observed<WebhookStatus> status;
    // Why the shown webhook takes no alert: its address does not open, or none is kept.
    Observed<std::optional<std::string>> hookBroken{registrar, std::nullopt};
    Observed<bool> saving{registrar, false};
    Observed<bool> testingHook{registrar, false};
    Observed<std::optional<Outcome>> hookOutcome{registrar, std::nullopt};
    // --- The open connection guide.
    Observed<std::optional<ConnectionGuide::Service>> guide{registrar, std::nullopt};
    // --- Daily time and network switch.
    Observed<int64_t> hour;
    Observed<int64_t> minute;
    Observed<bool> applying{registrar, false};
    Observed<std::optional<Outcome>> scheduleOutcome{registrar, std::nullopt};
    Observed<bool> backupOn;
    // The switch was written off by a start anew of a damaged preferences file, or of one that was gone
    // (backupResetAsGone).
    Observed<bool> backupReset;
    Observed<bool> backupResetAsGone;
    // The interface language's choice was lost by a start anew of a damaged preferences file.
    Observed<bool> languageNotKept;
    // How the last change of the switch, and of the interface language, ended when it was not kept.
    Observed<std::optional<Outcome>> backupOutcome{registrar, std::nullopt};
    Observed<std::optional<Outcome>> languageOutcome{registrar, std::nullopt};
    // What the data folder keeps, as last measured; none without a data folder.
    Observed<std::optional<DataKeeping>> keeping{registrar, std::nullopt};

    // Reloads the connection state, the installed daily time, the switch, the language's loss and what
    // the data folder keeps (page arrival). The installed time is asked of systemd, and the data
    // folder measured, off the main thread: a large raw archive takes far longer than a frame to walk.
    MainTask<void> appeared(std::shared_ptr<QuorvelDatabase> db, std::optional<DataPaths> paths);
    // Reads again what another program may have changed while the page is shown: the stored keys,
    // the webhook, the switch, the language's loss, and the installed daily time when it is not the
    // one last read (a time being stepped here stays until then).
    MainTask<void> readStoredAgain();
    // Measures what the data folder keeps again for a view of the page after its arrival, in a task:
    // walking a large raw archive takes a good part of a second, too long to hold every view. The
    // view shows the last measurement; a new one that differs is announced, and the view the page
    // then asks for shows it without measuring once more. One measurement runs at a time; views asked
    // for meanwhile get one more after it.
    void remeasureKeeping(std::optional<DataPaths> paths);

    // Moves the edited time by the amounts, each part clamped to its range. Throws
    // std::out_of_range, changing nothing, when a sum leaves the 64-bit range.
    void step(int64_t hours, int64_t minutes);
    // Installs the edited time through the model in a task of its own, which holds the model until
    // its end; ignored while one runs.
    void applySchedule(AppModel& model);
    // Stores the switch; `backupOn` then shows what is stored. A change that cannot be kept (the disk
    // full, the folder read-only) says so in `backupOutcome`.
    void setBackup(bool on);
    // Stores the interface language's choice; false, with `languageOutcome` saying why, when it
    // cannot be kept.
    bool setLanguage(LanguageChoice choice);

    // --- Apple Search Ads (SettingsKeys+Ads.cpp).
    void saveAds(const std::string& clientID, const std::string& teamID, const std::string& keyID,
                 const std::string& privateKey);
    void deleteAds();
    void makeKeyPair();
    void copyPublicKey();

    // --- App Store Connect (SettingsKeys+Stores.cpp). The key file's text, as read.
    void saveKey(const std::string& issuerID, const std::string& keyID, const std::string& keyFile);
    // A key file that could not be read: the outcome says why, nothing is stored.
    void refuseKeyFile(const std::string& why);
    // Tests the key in a task; a test asked for while another runs waits its turn.
    void test(const ASCAccounts::Entry& entry, std::shared_ptr<QuorvelDatabase> db);
    // Removes the key from the page at once, then from the secret store and the settings that name
    // it, off the main thread.
    MainTask<void> remove(ASCAccounts::Entry entry, std::shared_ptr<QuorvelDatabase> db);
    // The first entry of `keys` of that account name.
    std::optional<ASCAccounts::Entry> entry(const std::string& name) const;
    // The keys waiting for their test, in order.
    const std::deque<std::string>& queuedTests() const { return queuedTests_; }

    // --- Google Play (SettingsKeys+Play.cpp).
    void savePlay(const std::string& json);
    void deletePlay();
    // Without a database nothing is stored and the outcome is a failure.
    void saveBucket(const std::string& text, const QuorvelDatabase* db);

    // --- Webhook (SettingsKeys+Webhook.cpp).
    void saveHook(const std::string& text);
    void testHook();
    // While a save runs, the removal waits for the save's end and then runs.
    void removeHook();

    // Time limits of a key test and of a webhook test, in seconds.
    static constexpr double testRequestTimeout = 30;
    static constexpr double testResourceTimeout = 120;
    static constexpr double hookRequestTimeout = 10;
    static constexpr double hookResourceTimeout = 15;

  private:
    // Starts the task as one of its own that holds this model until its end.
    void startHolding(MainTask<void> task);
    static MainTask<void> holding(std::shared_ptr<SettingsKeys> self, MainTask<void> task);
    MainTask<void> runApply(std::shared_ptr<AppModel> model, int64_t hour, int64_t minute);
    MainTask<void> runTests(ASCAccounts::Entry first, std::shared_ptr<QuorvelDatabase> db);
    MainTask<void> runTest(ASCAccounts::Entry entry, std::shared_ptr<QuorvelDatabase> db);
    MainTask<void> runSaveHook(WebhookAddress address);
    MainTask<void> runTestHook(std::string service);
    void removeNow();
    void readHook();
    void readBackup();
    void readLanguage();
    void readSecrets();
    MainTask<void> readSchedule(bool always);
    MainTask<void> measureKeeping(std::optional<DataPaths> paths);
    MainTask<void> runMeasures();
    void setSeen(const std::string& name, const std::string& text);
    ASCAccounts accounts() const;
    // The store's keys; none when it cannot be listed.
    static std::vector<ASCAccounts::Entry> entriesOf(const ASCAccounts& accounts);

    MainQueue& main_;
    Services services_;
    std::deque<std::string> queuedTests_;
    // A removal asked for while the save ran.
    bool removeAfterSave_ = false;
    // The data folder's measurements after arrival: the folder of the latest view, whether one runs,
    // whether a view came meanwhile, and whether the last one changed `keeping` for a view to show.
    std::optional<DataPaths> measured_;
    bool measuring_ = false;
    bool measureAgain_ = false;
    bool keepingFresh_ = false;
    // The installed daily time last read, the standard one when none is installed.
    std::optional<LaunchAgent::Schedule> installedRead_;
};

}  // namespace quorvel
