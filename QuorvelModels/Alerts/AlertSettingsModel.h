#pragma once
// The server's model of the alert settings: which alerts reach the user (the notices switch and one
// switch per topic) and the alert e-mail address with its confirmation flow. It keeps what the page
// shows (the step of the flow, the typed texts, the busy flags, the last problem or confirmation, the
// sending status, the sample e-mail) and carries out the user's actions through AlertEmailSetup.
// Main actor only; the relay calls run off the main thread while the model's task waits.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "QuorvelCore/Alerts/AlertChoices.h"
#include "QuorvelCore/Alerts/AlertEmailPreview.h"
#include "QuorvelCore/Alerts/AlertEmailSetup.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/Observation.h"

namespace quorvel {

class AppModel;

class AlertSettingsModel {
  public:
    struct CodeSent {
        std::string address;
        Instant expiresAt;
        int64_t triesLeft = 0;
        bool operator==(const CodeSent&) const = default;
    };
    struct Verifying {
        std::string address;
        bool operator==(const Verifying&) const = default;
    };
    struct Verified {
        std::string masked;
        std::optional<Instant> since{};
        bool operator==(const Verified&) const = default;
    };
    struct NoAddress {
        bool operator==(const NoAddress&) const = default;
    };
    struct Entering {
        bool operator==(const Entering&) const = default;
    };
    using EmailStep = std::variant<CodeSent, Verifying, Verified, NoAddress, Entering>;

    struct StatusLine {
        std::string text;
        bool problem = false;
        bool operator==(const StatusLine&) const = default;
    };

    // A code request's provisional expiry and tries, shown until the relay answers.
    static constexpr int64_t provisionalSeconds = 900;
    static constexpr int64_t provisionalTries = 5;

    AlertSettingsModel(
        std::optional<AlertEmailSetup> setup, AlertEmailSettings settings,
        const std::vector<std::string>& appNames, const std::string& country,
        std::function<Instant()> now = [] { return quorvel::now(); });
    AlertSettingsModel(const AlertSettingsModel&) = delete;
    AlertSettingsModel& operator=(const AlertSettingsModel&) = delete;

    // The live model for the settings page: the own products' names (the shown one first), the
    // example country of the lead product, the live relay client over the runtime's transport.
    static std::shared_ptr<AlertSettingsModel> live(const AppModel& model);

    ObservationRegistrar registrar;
    Observed<EmailStep> step{registrar, NoAddress{}};
    Observed<std::string> typedAddress{registrar, ""};
    Observed<std::string> typedCode{registrar, ""};
    Observed<bool> sending{registrar, false};
    Observed<bool> changing{registrar, false};
    Observed<std::optional<std::string>> problem{registrar, std::nullopt};
    Observed<std::optional<std::string>> done{registrar, std::nullopt};
    AlwaysObserved<AlertChoices> choices{registrar, {}};
    Observed<bool> emailOn{registrar, true};
    Observed<AlertEmailStatus> status{registrar, {}};

    const AlertEmailPreview preview;
    const int64_t appCount;
    const std::optional<AlertEmailSetup> setup;
    const AlertEmailSettings settings;
    const std::function<Instant()> now;

    // The step the stored state gives: a pending code, else a confirmed address (masked), else none.
    EmailStep storedStep() const;

    void refresh();
    void add();
    void change();
    void cancel();
    void otherAddress();
    // True when the typed text has just become a complete code.
    bool enterCode(const std::string& text);
    // Each stores the switch and then shows what is stored; a change that cannot be kept says so in
    // `problem`.
    void setEmailOn(bool on);
    void setNotifications(bool on);
    void set(AlertTopic topic, bool on);
    // Under a confirmed address only: paused, the last problem, nothing sent yet, or the last send.
    std::optional<StatusLine> statusLine() const;

    // The asynchronous operations hold the model until they end.
    static MainTask<void> sendCode(std::shared_ptr<AlertSettingsModel> model);
    static MainTask<void> newCode(std::shared_ptr<AlertSettingsModel> model);
    static MainTask<void> setCode(std::shared_ptr<AlertSettingsModel> model, std::string text);
    static MainTask<void> verify(std::shared_ptr<AlertSettingsModel> model);
    static MainTask<void> remove(std::shared_ptr<AlertSettingsModel> model);

  private:
    static MainTask<void> sendTo(std::shared_ptr<AlertSettingsModel> model, std::string address);
    std::string problemText(const AlertEmailError& error) const;
    // Runs a write of the stored choices; one that fails puts "Couldn't save: …" in `problem`.
    void keeping(const std::function<void()>& write);
    // The problem the last failed write put there.
    std::optional<std::string> saveProblem_;
};

}  // namespace quorvel
