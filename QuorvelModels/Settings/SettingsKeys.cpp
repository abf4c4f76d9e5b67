#include "QuorvelModels/Settings/SettingsKeys.h"

#include <limits>
#include <stdexcept>

#include "QuorvelCore/Backups/BackupSetting.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/ObservationOwner.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsCredentials.h"
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Runtime/LaunchAgent.h"
#include "QuorvelCore/Secrets/KeychainStore.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Webhook.h"
#include "QuorvelCore/Web/StandInTransport.h"
#include "QuorvelModels/AppModel/AppModel+Launch.h"
#include "QuorvelModels/AppModel/AppModel+Lookups.h"
#include "QuorvelModels/Shared/Desktop.h"

namespace quorvel {

namespace {

// Whether the store holds the account; a store that cannot be asked holds nothing.
bool holds(const SecretStore& store, std::string_view account) {
    return orElse(
        "asking the secret store",
        [&] {
            for (const std::string& name : store.accounts())
                if (name == account)
                    return true;
            return false;
        },
        [](std::exception_ptr) { return false; });
}

// The webhook as the page shows it, once what a stopped save or removal left is settled.
std::optional<WebhookShown> settledWebhook(const WebhookSettings& webhook) {
    orElse(
        "settling the webhook", [&] { webhook.settle(); }, [](std::exception_ptr) {});
    return webhook.shownOrKept();
}

int64_t clamped(int64_t value, int64_t amount, int64_t highest) {
    int64_t sum = 0;
    if (__builtin_add_overflow(value, amount, &sum))
        throw std::out_of_range("the step leaves the 64-bit range");
    return std::clamp<int64_t>(sum, 0, highest);
}

}  // namespace

SettingsKeys::Services SettingsKeys::Services::live() {
    Services services;
    services.secrets = std::make_shared<KeychainStore>();
    services.marks = std::make_shared<PreferencesHealthMarks>();
    services.transport = [](double request, double resource) -> std::shared_ptr<HTTPTransport> {
        return StandInTransport::live(request, resource);
    };
    services.copy = [](std::string text) { (void)Desktop::copy(std::move(text)); };
    return services;
}

SettingsKeys::SettingsKeys(MainQueue& main, Services services)
    : adsSaved(registrar, holds(*services.secrets, AppleAdsCredentials::account)),
      keys(registrar, entriesOf(ASCAccounts(services.secrets))),
      playSaved(registrar, holds(*services.secrets, PlayServiceAccount::account)),
      webhook{services.secrets, services.marks},
      shown(registrar, settledWebhook(webhook)),
      status(registrar, webhook.status()),
      hour(registrar, LaunchAgent::Schedule::standard().hour),
      minute(registrar, LaunchAgent::Schedule::standard().minute),
      backupOn(registrar, BackupSetting::enabled()),
      backupReset(registrar, BackupSetting::wasReset()),
      backupResetAsGone(registrar, BackupSetting::wasResetAsGone()),
      languageNotKept(registrar, Linux::wasNotKept(LanguageChoice::storageKey, LanguageChoice::domain())),
      main_(main),
      services_(std::move(services)) {
    ObservationOwner::bindToThisThread(registrar);
    readHook();
}

std::vector<ASCAccounts::Entry> SettingsKeys::entriesOf(const ASCAccounts& accounts) {
    return orElse(
        "listing the App Store Connect keys", [&] { return accounts.entries(); },
        [](std::exception_ptr) { return std::vector<ASCAccounts::Entry>(); });
}

ASCAccounts SettingsKeys::accounts() const {
    return ASCAccounts(services_.secrets);
}

void SettingsKeys::readSecrets() {
    keys = entriesOf(accounts());
    adsSaved = holds(*services_.secrets, AppleAdsCredentials::account);
    playSaved = holds(*services_.secrets, PlayServiceAccount::account);
}

MainTask<void> SettingsKeys::readSchedule(bool always) {
    const LaunchAgent::Schedule schedule = (co_await offMain([] {
                                               return LaunchAgent::installedSchedule();
                                           })).value_or(LaunchAgent::Schedule::standard());
    if (!always && installedRead_ == schedule)
        co_return;
    installedRead_ = schedule;
    hour = schedule.hour;
    minute = schedule.minute;
}

MainTask<void> SettingsKeys::readStoredAgain() {
    readSecrets();
    readHook();
    co_await readSchedule(false);
    readBackup();
    readLanguage();
}

MainTask<void> SettingsKeys::appeared(std::shared_ptr<QuorvelDatabase> db, std::optional<DataPaths> paths) {
    readSecrets();
    if (db) {
        auto reading = offMain([db] { return SettingStore::setting(*db, bucketSetting).value_or(""); });
        try {
            bucket = co_await reading;
        } catch (const CancellationError&) {
            throw;
        } catch (const std::exception& error) {
            logUnexpected("reading the Google Play reports bucket");
            storesOutcome = Outcome{Strings::Notice::readFailed(Strings::Errors::plain(error)), false};
        }
    } else {
        bucket = std::string();
    }
    readHook();
    co_await readSchedule(true);
    readBackup();
    readLanguage();
    co_await measureKeeping(std::move(paths));
}

MainTask<void> SettingsKeys::measureKeeping(std::optional<DataPaths> paths) {
    keepingFresh_ = false;
    if (paths)
        keeping = co_await offMain([&] { return DataKeeping::read(*paths); });
    else
        keeping = std::nullopt;
}

void SettingsKeys::remeasureKeeping(std::optional<DataPaths> paths) {
    // This view is the one the last measurement's change asked for.
    if (keepingFresh_) {
        keepingFresh_ = false;
        return;
    }
    measured_ = std::move(paths);
    if (measuring_) {
        measureAgain_ = true;
        return;
    }
    measuring_ = true;
    startHolding(runMeasures());
}

void SettingsKeys::startHolding(MainTask<void> task) {
    startOnMain(main_, holding(shared_from_this(), std::move(task)));
}

MainTask<void> SettingsKeys::holding(std::shared_ptr<SettingsKeys> self, MainTask<void> task) {
    co_await std::move(task);
    // The last hold may go here, on the main thread, once the task has ended.
    self.reset();
}

MainTask<void> SettingsKeys::runMeasures() {
    do {
        measureAgain_ = false;
        const std::optional<DataPaths> paths = measured_;
        std::optional<DataKeeping> read;
        if (paths)
            read = co_await offMain([&] { return DataKeeping::read(*paths); });
        if (read != keeping.get()) {
            keeping = std::move(read);
            keepingFresh_ = true;
        }
    } while (measureAgain_);
    measuring_ = false;
}

void SettingsKeys::step(int64_t hours, int64_t minutes) {
    const int64_t newHour = clamped(hour.get(), hours, 23);
    const int64_t newMinute = clamped(minute.get(), minutes, 59);
    hour = newHour;
    minute = newMinute;
}

void SettingsKeys::applySchedule(AppModel& model) {
    if (applying.get())
        return;
    applying = true;
    scheduleOutcome = std::nullopt;
    startHolding(runApply(sharedOf(model), hour.get(), minute.get()));
}

MainTask<void> SettingsKeys::runApply(std::shared_ptr<AppModel> model, int64_t hour, int64_t minute) {
    const ActionOutcome outcome = co_await applyScheduleOf(*model, hour, minute);
    scheduleOutcome = Outcome{outcome.message, outcome.succeeded};
    applying = false;
}

void SettingsKeys::setBackup(bool on) {
    backupOutcome = std::nullopt;
    try {
        BackupSetting::set(on);
    } catch (const FileError& error) {
        backupOutcome = Outcome{Strings::Notice::saveFailed(Strings::Errors::plain(error)), false};
    }
    readBackup();
}

void SettingsKeys::readBackup() {
    backupOn = BackupSetting::enabled();
    backupReset = BackupSetting::wasReset();
    backupResetAsGone = BackupSetting::wasResetAsGone();
}

void SettingsKeys::readLanguage() {
    languageNotKept = Linux::wasNotKept(LanguageChoice::storageKey, LanguageChoice::domain());
}

bool SettingsKeys::setLanguage(LanguageChoice choice) {
    languageOutcome = std::nullopt;
    try {
        Linux::set(LanguageChoice::storageKey, std::string(choice.rawValue()), LanguageChoice::domain());
    } catch (const FileError& error) {
        languageOutcome = Outcome{Strings::Notice::saveFailed(Strings::Errors::plain(error)), false};
        return false;
    }
    readLanguage();
    return true;
}

void SettingsKeys::readHook() {
    shown = webhook.shownOrKept();
    status = webhook.status();
    std::optional<std::string> broken;
    if (shown.untracked()) {
        try {
            if (!webhook.address())
                broken = Strings::Webhook::noneKept();
        } catch (const CancellationError&) {
            throw;
        } catch (const std::exception& error) {
            logUnexpected("reading the kept webhook", error);
            broken = Strings::Errors::plain(error);
        }
    }
    if (hookBroken.untracked() != broken)
        hookBroken = std::move(broken);
}

}  // namespace quorvel
