#pragma once
// Why background measuring stopped, as one problem, and the one fix the interface offers for it.
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "QuorvelCore/Base/Time.h"

namespace quorvel {

class MeasuringFix {
  public:
    enum class Kind { resaveKeys, moveToApplications, openLoginItems, reinstall, measureNow };

    // Save those accounts' keys again.
    static MeasuringFix resaveKeys(std::vector<std::string> accounts) {
        return MeasuringFix(Kind::resaveKeys, std::move(accounts));
    }
    static MeasuringFix moveToApplications() { return MeasuringFix(Kind::moveToApplications, {}); }
    static MeasuringFix openLoginItems() { return MeasuringFix(Kind::openLoginItems, {}); }
    // Install the units again.
    static MeasuringFix reinstall() { return MeasuringFix(Kind::reinstall, {}); }
    // Start a run now.
    static MeasuringFix measureNow() { return MeasuringFix(Kind::measureNow, {}); }

    Kind kind() const { return kind_; }
    // The accounts of resaveKeys; empty for the others.
    const std::vector<std::string>& accounts() const { return accounts_; }

    bool operator==(const MeasuringFix&) const = default;

  private:
    MeasuringFix(Kind kind, std::vector<std::string> accounts)
        : kind_(kind), accounts_(std::move(accounts)) {}
    Kind kind_;
    std::vector<std::string> accounts_;
};

struct MeasuringProblem {
    class Kind {
      public:
        // The agent was refused these accounts' keys; blocking when that refusal ended its run.
        struct Keychain {
            std::vector<std::string> accounts;
            bool locked = false;
            bool blocking = false;
            bool operator==(const Keychain&) const = default;
        };
        // The last run failed, with the agent's message when it gave one.
        struct Failed {
            std::optional<std::string> message;
            bool operator==(const Failed&) const = default;
        };
        struct OutsideApplications {
            bool operator==(const OutsideApplications&) const = default;
        };
        struct BackgroundOff {
            bool operator==(const BackgroundOff&) const = default;
        };
        struct NotInstalled {
            bool operator==(const NotInstalled&) const = default;
        };
        // This application's agent is not where it should be, the installation runs another program,
        // or the installed program is gone.
        struct ProgramMissing {
            bool operator==(const ProgramMissing&) const = default;
        };
        // The units exist but systemd does not have the timer loaded and enabled.
        struct NotLoaded {
            bool operator==(const NotLoaded&) const = default;
        };
        // No connection, and nothing measured for too long.
        struct Offline {
            bool operator==(const Offline&) const = default;
        };
        // Nothing measured for too long, without another explanation.
        struct Silent {
            bool operator==(const Silent&) const = default;
        };

        using Case = std::variant<Keychain, Failed, OutsideApplications, BackgroundOff, NotInstalled,
                                  ProgramMissing, NotLoaded, Offline, Silent>;
        // In case order.
        enum class Name {
            keychain,
            failed,
            outsideApplications,
            backgroundOff,
            notInstalled,
            programMissing,
            notLoaded,
            offline,
            silent
        };

        static Kind keychain(std::vector<std::string> accounts, bool locked, bool blocking) {
            return Kind(Keychain{std::move(accounts), locked, blocking});
        }
        static Kind failed(std::optional<std::string> message) { return Kind(Failed{std::move(message)}); }
        static Kind outsideApplications() { return Kind(OutsideApplications{}); }
        static Kind backgroundOff() { return Kind(BackgroundOff{}); }
        static Kind notInstalled() { return Kind(NotInstalled{}); }
        static Kind programMissing() { return Kind(ProgramMissing{}); }
        static Kind notLoaded() { return Kind(NotLoaded{}); }
        static Kind offline() { return Kind(Offline{}); }
        static Kind silent() { return Kind(Silent{}); }

        Name name() const { return static_cast<Name>(value_.index()); }
        // The payload of a keychain problem, or null.
        const Keychain* keychainRefusal() const { return std::get_if<Keychain>(&value_); }
        // The payload of a failed problem, or null.
        const Failed* failure() const { return std::get_if<Failed>(&value_); }
        const Case& value() const { return value_; }

        bool operator==(const Kind&) const = default;

      private:
        explicit Kind(Case value) : value_(std::move(value)) {}
        Case value_;
    };

    Kind kind;
    std::optional<Instant> lastMeasured;  // the latest known measurement
    std::optional<MeasuringFix> fix;

    bool operator==(const MeasuringProblem&) const = default;
};

}  // namespace quorvel
