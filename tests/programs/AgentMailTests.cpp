// Alert e-mails of a whole background day through the agent's wiring, with a stand-in relay: the
// urgent mail after the runs, the day's summary once the day is over, the week's better keywords
// after the chores, nothing again on a second launch, and a launch killed with a mail in flight.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/Alerts/AlertEmailSettings.h"
#include "QuorvelCore/BetterKeywords/BetterKeywordsFound.h"
#include "QuorvelCore/BetterKeywords/OpportunityScan.h"
#include "QuorvelCore/BetterKeywords/OpportunityStore.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "programs/MovedAppHome.h"
#include "support/Eventually.h"
#include "support/ScopedVariable.h"

namespace AgentMailTests {

using namespace quorvel;
using namespace quorvel::testing;

// A home whose day has an own app that moved since yesterday, a blocked store host today, a term this
// week's finished scan found the app already ranks for, the relay's token, and a confirmed address.
struct MailHome : MovedAppHome {
    MailHome() : MovedAppHome("keldra-agent-mail") {
        {
            const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(home.database(), 10);
            AlertStore::raise(*db, Alert{std::nullopt, day, AlertKind::hostBlocked, "play.google.com",
                                         "Blocked.", start, false});
            BetterKeywords::Found found;
            found.term = "bamboo";
            found.rank = 4;
            found.depth = 250;
            found.popularity = 40;
            found.difficulty = 30;
            found.day = day;
            OpportunityStore::saveOpportunity(*db, found, mine.app,
                                              Market::make(Store::googlePlay, "us", "en"),
                                              OpportunityScan::week(day), start);
            SettingStore::setSetting(*db, OpportunityScan::weekKey, OpportunityScan::week(day).string());
        }
        Keychain::set("relay-token", RuntimeSettings::backupTokenAccount);
        AlertEmailState state;
        state.address = "anna@example.com";
        state.verifiedAt = start - std::chrono::hours(48);
        settings().save(state);
    }

    static AlertEmailSettings settings() {
        return AlertEmailSettings{std::make_shared<PreferencesHealthMarks>()};
    }

    AgentExit launch(const std::string& relay) const {
        return runProcess(home.replayCommand(),
                          home.replayEnvironment(start, {{"KELDRA_REPLAY_RELAY", relay}}), home.terminal(),
                          90);
    }
    std::vector<std::string> linesWith(const std::string& text) const {
        std::vector<std::string> found;
        for (const std::string& line : home.logLines()) {
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        }
        return found;
    }
    std::vector<std::string> emailed() const {
        return home.rows("SELECT kind || ' ' || outcome FROM alert_email ORDER BY kind, outcome")
            .value_or(std::vector<std::string>{});
    }
};

TEST(AgentMail, ADayWithAnUrgentAlertSendsItTheSummaryAndTheWeeksKeywordsOnce) {
    MailHome mail;
    const AgentExit first = mail.launch("accept");
    ASSERT_EQ(first.code, 0) << testfiles::text(mail.home.log());
    EXPECT_EQ(mail.linesWith("relay got "),
              (std::vector<std::string>{"relay got store_problem", "relay got daily_summary",
                                        "relay got better_keywords"}))
        << testfiles::text(mail.home.log());
    EXPECT_EQ(mail.emailed(),
              (std::vector<std::string>{"better_keywords sent", "daily_summary sent", "store_problem sent"}));
    const AlertEmailStatus status = MailHome::settings().status();
    EXPECT_TRUE(status.sentAt.has_value());
    EXPECT_EQ(status.sendsLeft, 10);
    EXPECT_EQ(status.problem, std::nullopt);
    // No line gives the address away.
    EXPECT_EQ(testfiles::text(mail.home.log()).find("anna@"), std::string::npos);

    const AgentExit second = mail.launch("accept");
    ASSERT_EQ(second.code, 0) << testfiles::text(mail.home.log());
    EXPECT_EQ(mail.linesWith("relay got ").size(), 3u) << testfiles::text(mail.home.log());
    // The second weekly pass found the week's mail recorded and marked the week handled.
    EXPECT_EQ(mail.emailed(), (std::vector<std::string>{"better_keywords nothing", "better_keywords sent",
                                                        "daily_summary sent", "store_problem sent"}));
}

TEST(AgentMail, AMailInFlightWhenTheAgentIsKilledGoesAtMostOnceMore) {
    MailHome mail;
    const pid_t child = startProcess(
        mail.home.replayCommand(), mail.home.replayEnvironment(mail.start, {{"KELDRA_REPLAY_RELAY", "hold"}}),
        mail.home.terminal());
    ASSERT_GT(child, 0);
    const bool held = eventually([&] { return !mail.linesWith("relay holds store_problem").empty(); }, 60);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(held) << testfiles::text(mail.home.log());
    // Nothing was recorded for the mail in flight: it is offered again.
    EXPECT_EQ(mail.emailed(), std::vector<std::string>{});

    const AgentExit again = mail.launch("accept");
    ASSERT_EQ(again.code, 0) << testfiles::text(mail.home.log());
    EXPECT_EQ(mail.linesWith("relay got store_problem").size(), 1u) << testfiles::text(mail.home.log());
    EXPECT_EQ(mail.emailed(),
              (std::vector<std::string>{"better_keywords sent", "daily_summary sent", "store_problem sent"}));
    // The log says which mails went.
    EXPECT_FALSE(mail.linesWith("E-mail alerts: 1 sent").empty()) << testfiles::text(mail.home.log());
}

// A damaged address mark reads as no address: nothing is mailed, and agent.log says the mark did not
// read without a piece of it.
TEST(AgentMail, ADamagedAddressMarkKeepsTheAddressOutOfTheLog) {
    MailHome mail;
    PreferencesHealthMarks().set(std::string(R"({"address":"victim.person@example.com","verifiedAt":"20)"),
                                 AlertEmailSettings::stateKey);
    const AgentExit exit = mail.launch("accept");
    ASSERT_EQ(exit.code, 0) << testfiles::text(mail.home.log());
    const std::string log = testfiles::text(mail.home.log());
    EXPECT_NE(
        log.find("A stored alert e-mail setting couldn\u2019t be read: not JSON (parse_error.101 at line 1"),
        std::string::npos)
        << log;
    EXPECT_EQ(log.find("victim"), std::string::npos) << log;
    EXPECT_EQ(mail.linesWith("relay got "), std::vector<std::string>{});
}

}  // namespace AgentMailTests
