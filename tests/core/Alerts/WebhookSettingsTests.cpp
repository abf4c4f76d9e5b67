// Webhook settings: the address in the secret store, its shown service and host and the delivery
// status in the marks, and the JSON those marks are kept in.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "QuorvelCore/Alerts/WebhookSender.h"
#include "QuorvelCore/Alerts/WebhookSettings.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Strings/Webhook.h"
#include "support/FileText.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"
#include "support/TextCases.h"
#include "support/UnreadablePreferences.h"
#include "support/Values.h"
#include "support/WebhookRig.h"

namespace WebhookSettingsTests {

using namespace quorvel;
using namespace quorvel::testing;

// Only for addresses the test knows to be good: when parse answers with a problem instead,
// std::get throws std::bad_variant_access and the test ends there.
WebhookAddress parsed(const std::string& typed) {
    return std::get<WebhookAddress>(WebhookAddress::parse(typed));
}

// Three states have to stay apart: no secret gives nothing, a stored text that no longer parses
// throws WebhookAddressError, and a store that fails throws its own error. Merging them would make
// a broken store look like a webhook that was never set.
TEST(WebhookSettings, AddressIsNothingUntilSavedAndAStaleOneThrowsItsProblem) {
    WebhookRig rig;
    EXPECT_EQ(rig.settings().address(), std::nullopt);

    // The text goes in as it is, without WebhookAddress::parse, which is the only way to have an
    // address here that save would not have been given.
    rig.saveSecret("http://example.com/hook");
    const auto problem = testvalues::thrown<WebhookAddressError>([&] { rig.settings().address(); });
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->problem(), WebhookAddress::Problem::notHTTPS);
    // The error text may end up in places where the secret must not, so it may not name even the
    // host of the address.
    EXPECT_EQ(std::string(problem->what()).find("example.com"), std::string::npos);

    // The byte FF occurs nowhere in valid UTF-8, so this secret is damaged although it begins like
    // a good address.
    rig.saveSecret("https://example.com/hook\xFF");
    EXPECT_TRUE(testvalues::thrown<WebhookAddressError>([&] { rig.settings().address(); }));

    rig.store->failing = true;
    EXPECT_TRUE(testvalues::thrown<MemorySecretStore::Refused>([&] { rig.settings().address(); }));
}

TEST(WebhookSettings, SavingKeepsTheAddressShowsOnlyKindAndHostAndEmptiesTheStatus) {
    WebhookRig rig;
    // A status left from an earlier address, so that the empty one expected below shows that the
    // save cleared it.
    rig.marks->set(R"({"sentAt":"2026-03-01T06:07:08Z"})", WebhookSettings::statusKey);
    // The host is typed in mixed case to show that the mark holds it in lower case, and the path
    // carries a token that is searched for at the end.
    const WebhookAddress address = parsed("https://Canary.Discord.com/api/webhooks/1/secret-token");

    rig.settings().save(address);

    EXPECT_EQ(rig.store->get(WebhookSettings::account), address.url);
    EXPECT_EQ(rig.marks->string(WebhookSettings::shownKey),
              R"({"kind":"discord","host":"canary.discord.com"})");
    EXPECT_EQ(rig.statusMark(), std::nullopt);
    EXPECT_EQ(rig.settings().address(), address);
    EXPECT_EQ(rig.settings().shown(), (WebhookShown{"discord", "canary.discord.com"}));
    EXPECT_EQ(rig.settings().status(), WebhookStatus{});
    // Every mark is searched, not only the shown one, so a mark added later that copies part of
    // the path fails here too.
    for (const auto& [key, text] : rig.marks->marks)
        EXPECT_EQ(text.find("secret-token"), std::string::npos) << key;
}

// The status is set after the save because a save empties it; set before, there would be no second
// mark for the removal to forget.
TEST(WebhookSettings, RemovingForgetsTheAddressAndBothMarks) {
    WebhookRig rig;
    rig.settings().save(parsed("https://ntfy.sh/my-topic"));
    rig.marks->set(R"({"sentAt":"2026-03-01T06:07:08Z"})", WebhookSettings::statusKey);

    rig.settings().remove();

    EXPECT_TRUE(rig.store->accounts().empty());
    EXPECT_TRUE(rig.marks->marks.empty());
    EXPECT_EQ(rig.settings().shown(), std::nullopt);
    EXPECT_EQ(rig.settings().status(), WebhookStatus{});
}

// A removal takes the marks away before the secret, as the stop cases further down show, so
// unchanged marks after a refusal mean that the store's failure must come to light before the
// marks are touched, or that they are put back.
TEST(WebhookSettings, AFailingSecretStoreLeavesTheMarksAsTheyWere) {
    WebhookRig rig;
    rig.settings().save(parsed("https://ntfy.sh/my-topic"));
    rig.marks->set(R"({"sentAt":"2026-03-01T06:07:08Z"})", WebhookSettings::statusKey);
    // A copy by value, not a reference: the comparisons below would otherwise hold the marks
    // against themselves.
    const auto before = rig.marks->marks;
    rig.store->failing = true;

    EXPECT_TRUE(testvalues::thrown<MemorySecretStore::Refused>(
        [&] { rig.settings().save(parsed("https://hooks.slack.com/services/x")); }));
    EXPECT_EQ(rig.marks->marks, before);
    EXPECT_TRUE(testvalues::thrown<MemorySecretStore::Refused>([&] { rig.settings().remove(); }));
    EXPECT_EQ(rig.marks->marks, before);
}

// A program stopped after a number of writes, as a kill between two writes leaves the stores: each
// write to the secret store or to the marks spends one, and the first past the budget throws Stopped
// and writes nothing.
struct Stopped : std::runtime_error {
    Stopped() : std::runtime_error("stopped") {}
};

// One budget is shared by both stopping stores, so the count runs over the writes in the order
// they are made, whichever store they go to.
struct WriteBudget {
    int left = 0;
    // Called before the write it pays for. With left at 1 the first call brings it to 0 and its
    // write goes through; the second throws. From then on each call throws, so code that tries to
    // undo its work after the stop cannot write either, just as a killed program could not.
    void spend() {
        if (left <= 0)
            throw Stopped();
        --left;
    }
};

// Reads pass through free of charge; set and remove each cost one write, paid before the inner
// store is touched, so a stop leaves that store exactly as the last paid write left it.
class StoppingStore final : public SecretStore {
  public:
    // The inner store stays shared with the test, which looks into it directly after the stop
    // without spending anything.
    StoppingStore(std::shared_ptr<SecretStore> inner, std::shared_ptr<WriteBudget> budget)
        : inner_(std::move(inner)), budget_(std::move(budget)) {}
    std::vector<std::string> accounts() const override { return inner_->accounts(); }
    std::optional<std::string> get(std::string_view account) const override { return inner_->get(account); }
    void set(std::string_view data, std::string_view account) override {
        budget_->spend();
        inner_->set(data, account);
    }
    void remove(std::string_view account) override {
        budget_->spend();
        inner_->remove(account);
    }

  private:
    std::shared_ptr<SecretStore> inner_;
    std::shared_ptr<WriteBudget> budget_;
};

// The counterpart of StoppingStore for the marks. Setting a mark to nothing, which removes it,
// costs a write like any other set.
class StoppingMarks final : public HealthMarks {
  public:
    StoppingMarks(std::shared_ptr<HealthMarks> inner, std::shared_ptr<WriteBudget> budget)
        : inner_(std::move(inner)), budget_(std::move(budget)) {}
    std::optional<std::string> string(std::string_view key) const override { return inner_->string(key); }
    void set(std::optional<std::string> value, std::string_view key) override {
        budget_->spend();
        inner_->set(std::move(value), key);
    }
    // The function gets the present value and answers with the next one; nothing as the answer
    // means leave the mark alone, so it costs no write. A mark can therefore not be removed this
    // way, only through set.
    void change(std::string_view key, const Change& change) override {
        if (std::optional<std::string> next = change(inner_->string(key))) {
            budget_->spend();
            // The value already worked out is set, rather than handing the function to the inner
            // marks, so that the function runs once and the write is paid for only when there is
            // one.
            inner_->set(std::move(next), key);
        }
    }
    // These marks have no state in which they cannot be read, so the change is made each time and
    // the answer is true. The this-> is needed because the parameter change hides the method of
    // the same name.
    bool changeIfRead(std::string_view key, const Change& change) override {
        this->change(key, change);
        return true;
    }

  private:
    std::shared_ptr<HealthMarks> inner_;
    std::shared_ptr<WriteBudget> budget_;
};

// Kept in step with slackShown by hand: the host there must be the host of this address, since
// settling works the shown mark out of the secret.
const std::string slackURL = "https://hooks.slack.com/services/T0/B0/secret";
const std::string ntfyURL = "https://ntfy.sh/my-topic";
const WebhookShown slackShown{"slack", "hooks.slack.com"};
const WebhookShown ntfyShown{"ntfy", "ntfy.sh"};
// Stands for the delivery status of an address kept before, so a test can see whether a save, a
// removal or a settling emptied it.
const std::string sentStatus = R"({"sentAt":"2026-03-01T06:07:08Z"})";

// A save whose shown mark cannot be written keeps nothing: the secret goes back to what it was.
TEST(WebhookSettings, ASaveWhoseMarkCannotBeWrittenPutsTheSecretBack) {
    // One round with no earlier address and one with the ntfy address: undoing the save means
    // removing the secret in the first and writing the old one back in the second. Both items must
    // be of the same optional type, or the type of the list could not be deduced.
    for (const std::optional<std::string>& before : {std::optional<std::string>(), std::optional(ntfyURL)}) {
        WebhookRig rig;
        if (before)
            rig.settings().save(parsed(*before));
        // Nothing in the first round, the ntfy mark in the second; read before the refusal is
        // switched on.
        const std::optional<std::string> shownBefore = rig.marks->string(WebhookSettings::shownKey);
        // The marks now refuse writes as a full disk would, while the secret store still works. A
        // save writes the secret first, so it is already replaced when the mark fails.
        rig.marks->refusing = ENOSPC;
        EXPECT_THROW(rig.settings().save(parsed(slackURL)), FileError);
        EXPECT_EQ(rig.store->get(WebhookSettings::account), before);
        EXPECT_EQ(rig.marks->string(WebhookSettings::shownKey), shownBefore);
    }
}

// A Slack address saved over a preferences file of a home of its own.
struct PreferencesWebhook {
    // The order of the members matters, as they are built from top to bottom: the folder, then the
    // two variables that point into it, then the path and the settings that depend on them. Moving
    // file or settings above the variables could reach the real preferences of whoever runs the
    // tests.
    static constexpr const char* domain = "test.domain";
    const TempFolder root;
    const ScopedVariable home{"HOME", root.path().string()};
    const ScopedVariable config{"XDG_CONFIG_HOME", (root.path() / "config").string()};
    // Worked out once, while both variables are set, so the tests damage the same file that the
    // settings write.
    const std::filesystem::path file = Linux::preferencesFile(domain);
    const std::shared_ptr<MemorySecretStore> store = std::make_shared<MemorySecretStore>();
    const WebhookSettings settings{store, std::make_shared<PreferencesHealthMarks>(domain)};

    // Runs after all the members are built, so each test begins with the secret kept and its shown
    // mark in the file.
    PreferencesWebhook() { settings.save(parsed(slackURL)); }
};

// Marks that cannot be read for a moment are not missing marks: a start then keeps the address,
// and a start that reads them again settles as ever.
TEST(WebhookSettings, AStartOverAPreferencesFileThatCannotBeReadKeepsTheAddress) {
    const PreferencesWebhook rig;
    const std::filesystem::path& file = rig.file;
    const auto& store = rig.store;
    const WebhookSettings& settings = rig.settings;
    const std::string good = testfiles::text(file);
    // Makes sure that the mark really is in this file; otherwise damaging the file would prove
    // nothing about the mark.
    ASSERT_NE(good.find("hooks.slack.com"), std::string::npos) << good;

    for (const auto& unreadable : UnreadablePreferences::cases()) {
        // Each round begins from the good text, since the round before put it back, so the kinds
        // of damage don't add up.
        unreadable.damage(file, good);
        // Must neither throw nor remove the secret: with the marks out of reach, settling cannot
        // tell a stopped first save from a finished one.
        settings.settle();
        EXPECT_EQ(store->get(WebhookSettings::account), slackURL) << unreadable.what;
        UnreadablePreferences::restore(file, good);
        settings.settle();
        EXPECT_EQ(store->get(WebhookSettings::account), slackURL) << unreadable.what;
        EXPECT_EQ(settings.shown(), slackShown) << unreadable.what;
    }
    // A file that reads without the mark still takes the secret back.
    testfiles::write(file, R"({"language":"fr"})");
    // The file is now a whole JSON object that simply has no shown mark, which is what a first
    // save stopped after its secret leaves. This is the one state in this test where the secret is
    // to go.
    settings.settle();
    EXPECT_EQ(store->get(WebhookSettings::account), std::nullopt);
}

// A mark that cannot be followed or read is not a missing mark: a link to nothing (a dotfiles folder
// or a disk not mounted yet when the timer fires), at the file or at its folder, keeps the secret for
// a later start; a mark there but damaged (not a text, a cut text) keeps it and shows it again.
TEST(WebhookSettings, AMarkThatCannotBeFollowedOrReadKeepsTheAddress) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table may capture nothing; what they
        // need comes in as arguments.
        void (*damage)(const std::filesystem::path& file, const std::string& good);
        bool shownAfter;  // whether the page shows the address before the file is put back
    };
    const std::vector<Case> cases = {
        {"the file a link to nothing",
         [](const std::filesystem::path& file, const std::string&) {
             // The file has to go first, because create_symlink fails when something already has
             // that name.
             std::filesystem::remove(file);
             std::filesystem::create_symlink(file.parent_path() / "not-mounted" / "preferences.json", file);
         },
         false},
        {"its folder a link to nothing",
         [](const std::filesystem::path& file, const std::string&) {
             const std::filesystem::path folder = file.parent_path();
             // The folder is moved aside rather than deleted, so that the real one can come back
             // below under its old name.
             std::filesystem::rename(folder, folder.string() + ".away");
             std::filesystem::create_symlink(folder.string() + ".not-mounted", folder);
         },
         false},
        {"a mark that is not a text",
         [](const std::filesystem::path& file, const std::string&) {
             testfiles::write(file, R"({"language":"fr","webhook.shown":7})");
         },
         true},
        {"a cut mark",
         [](const std::filesystem::path& file, const std::string&) {
             // The file itself is valid JSON; only the text inside the mark is cut, so reading the
             // file works and reading the mark does not.
             testfiles::write(file, R"({"language":"fr","webhook.shown":"{\"kind\":"})");
         },
         true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const PreferencesWebhook rig;
        const std::string good = testfiles::text(rig.file);
        each.damage(rig.file, good);
        rig.settings.settle();
        EXPECT_EQ(rig.store->get(WebhookSettings::account), slackURL);
        // Behind a dead link nothing can be shown or written, so the page shows no webhook though
        // the secret is kept. A damaged mark sits in a file that can be written, so settling works
        // it out again from the secret.
        EXPECT_EQ(rig.settings.shown(), each.shownAfter ? std::optional(slackShown) : std::nullopt);
        const std::filesystem::path folder = rig.file.parent_path();
        // is_symlink looks at the link itself, so it is true even though the target does not
        // exist; exists would follow the link and say false.
        if (std::filesystem::is_symlink(folder)) {
            // Removes the link and not what it points to, which frees the name for the folder
            // moved aside.
            std::filesystem::remove(folder);
            std::filesystem::rename(folder.string() + ".away", folder);
        }
        // For the damaged marks the file is left as the first settle wrote it, so the checks after
        // the second one see its own repair and not the good text put back.
        if (!each.shownAfter)
            UnreadablePreferences::restore(rig.file, good);
        rig.settings.settle();
        EXPECT_EQ(rig.store->get(WebhookSettings::account), slackURL);
        EXPECT_EQ(rig.settings.shown(), slackShown);
    }
}

// A removal over marks that cannot be read fails as a change does, and the secret stays with the mark
// the file may still hold: once it reads again, the page shows a webhook that is kept. Over a file
// that is not a JSON object the marks start anew, as at any change, and the removal is made.
TEST(WebhookSettings, ARemovalOverAPreferencesFileThatCannotBeReadFailsAndKeepsTheAddress) {
    for (const auto& unreadable : UnreadablePreferences::cases()) {
        SCOPED_TRACE(unreadable.what);
        const PreferencesWebhook rig;
        const std::string good = testfiles::text(rig.file);
        unreadable.damage(rig.file, good);
        // Splits the cases by what the file allows: bytes that can be read but are no JSON object,
        // or no reading at all. It has to be asked before the removal, which may set the file
        // aside.
        const bool read = Files::read(rig.file, Files::smallFileLimit).wasRead();
        std::optional<std::string> refused;
        // Only FileError is caught, so any other exception still fails the test. Its path must
        // name the preferences file, so that the message points to the right place.
        try {
            rig.settings.remove();
        } catch (const FileError& error) {
            EXPECT_EQ(error.path(), rig.file);
            refused = error.what();
        }
        if (read) {
            EXPECT_EQ(refused, std::nullopt);
            EXPECT_EQ(rig.store->get(WebhookSettings::account), std::nullopt);
            // The damaged text is kept beside the file under this name, not thrown away, when the
            // marks start anew.
            EXPECT_TRUE(std::filesystem::exists(rig.file.string() + ".unreadable"));
            continue;
        }
        EXPECT_TRUE(refused);
        // Had the secret gone while the mark stayed in the file, the page would show a webhook
        // that can no longer send once the file reads again.
        EXPECT_EQ(rig.store->get(WebhookSettings::account), slackURL);
        UnreadablePreferences::restore(rig.file, good);
        EXPECT_EQ(rig.settings.shown(), slackShown);
        // The refused removal left nothing half done, so the same call simply works once the file
        // can be read.
        rig.settings.remove();
        EXPECT_EQ(rig.store->get(WebhookSettings::account), std::nullopt);
        EXPECT_EQ(rig.settings.shown(), std::nullopt);
    }
}

// A damaged file is set aside and started anew at the next change of any preference, and the shown
// mark goes with it: the next starts show the address again instead of taking the secret back.
TEST(WebhookSettings, AMarkLostWithADamagedFileStartedAnewIsShownAgain) {
    const PreferencesWebhook rig;
    const std::filesystem::path& file = rig.file;
    const auto& store = rig.store;
    const WebhookSettings& settings = rig.settings;

    // Cut in the middle of a string, so it cannot be read as JSON and the shown mark is lost with
    // it.
    testfiles::write(file, "{\"webhook\": cut in ha");
    settings.settle();
    Linux::set("language", "fr", PreferencesWebhook::domain);  // the change that starts the file anew
    ASSERT_TRUE(std::filesystem::exists(file.string() + ".unreadable"));
    // Settled twice on purpose: the first finds a file just started anew and writes the mark again
    // from the secret. The second no longer has that excuse for a missing mark, so it keeps the
    // secret only because the mark is back.
    settings.settle();
    settings.settle();
    EXPECT_EQ(store->get(WebhookSettings::account), slackURL);
    EXPECT_EQ(settings.shown(), slackShown);
}

// "Started anew" belongs to the start that did it: once the first settle after it has shown again
// what may have been lost, a removal cut short between its two writes is settled as ever, however long
// the copy of the damaged file stays.
TEST(WebhookSettings, OnlyTheFirstSettleAfterAStartAnewShowsAMarklessSecretAgain) {
    struct Case {
        const char* what;
        void (*before)(const PreferencesWebhook& rig);
    };
    const std::vector<Case> cases = {
        {"a copy of a damaged file from long ago",
         [](const PreferencesWebhook& rig) {
             // Only the copy is there and the file itself is whole, so nothing says that it was
             // just started anew.
             testfiles::write(rig.file.string() + ".unreadable", "{\"cut");
         }},
        {"a file started anew and settled once",
         [](const PreferencesWebhook& rig) {
             const std::string good = testfiles::text(rig.file);
             // Half of a JSON object lacks its closing brace and cannot be parsed, so the next
             // change of a preference sets it aside.
             testfiles::write(rig.file, good.substr(0, good.size() / 2));
             Linux::set("language", "fr", PreferencesWebhook::domain);
             rig.settings.settle();
             EXPECT_EQ(rig.settings.shown(), slackShown);
             // Were the key still there, the stopped removal below would be taken for a lost mark
             // and the webhook would come back by itself.
             EXPECT_EQ(Linux::string(Linux::startedAnewKey, PreferencesWebhook::domain), std::nullopt);
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const PreferencesWebhook rig;
        each.before(rig);
        // Both cases reach the removal with the copy present, so the result cannot come from the
        // copy being absent.
        ASSERT_TRUE(std::filesystem::exists(rig.file.string() + ".unreadable"));
        // A removal stopped after its first write: the mark gone, the secret left.
        Linux::set(WebhookSettings::shownKey, std::nullopt, PreferencesWebhook::domain);
        // The secret left over is now taken back, which finishes the removal the user asked for.
        rig.settings.settle();
        EXPECT_EQ(rig.store->get(WebhookSettings::account), std::nullopt);
        EXPECT_EQ(rig.settings.shown(), std::nullopt);
    }
}

// The order of writes is what keeps this promise: a save writes the secret before the shown mark,
// and a removal takes the shown mark away before the secret. Whatever the stop, a shown webhook
// has a secret behind it.
TEST(WebhookSettings, AStopBetweenTheWritesNeverShowsAWebhookThatIsNotKeptAndStartSettlesTheRest) {
    struct StopCase {
        const char* what;
        std::optional<std::string> before;  // the address kept before, with a status
        std::optional<std::string> saving;  // the address saved, or none for a removal
        // A replacing save makes three writes, the secret first and then the two marks. A removal
        // clears the shown mark, then the status, then the secret, so 2 stops it with only the
        // secret left.
        int writes;                         // the writes made before the stop
        // Right after the stop: the secret kept and the webhook shown.
        std::optional<std::string> secretStopped;
        std::optional<WebhookShown> shownStopped;
        // After the next start settled it.
        std::optional<std::string> secret;
        std::optional<WebhookShown> shown;
    };
    // Take the replacing save stopped after 1 write: the secret is Slack's while the mark still
    // says ntfy, so the page shows ntfy. The next settle sees that they differ, trusts the secret
    // and shows Slack. The first save stopped at the same point has no mark at all, so its secret
    // is taken back instead.
    const std::vector<StopCase> cases = {
        {"a first save stopped after the secret", std::nullopt, slackURL, 1, slackURL, std::nullopt,
         std::nullopt, std::nullopt},
        {"a replacing save stopped after the secret", ntfyURL, slackURL, 1, slackURL, ntfyShown, slackURL,
         slackShown},
        {"a save that ended", ntfyURL, slackURL, 3, slackURL, slackShown, slackURL, slackShown},
        {"a removal stopped after the shown mark", slackURL, std::nullopt, 1, slackURL, std::nullopt,
         std::nullopt, std::nullopt},
        {"a removal stopped after both marks", slackURL, std::nullopt, 2, slackURL, std::nullopt,
         std::nullopt, std::nullopt},
        {"a removal stopped before its first write", slackURL, std::nullopt, 0, slackURL, slackShown,
         slackURL, slackShown},
    };
    for (const StopCase& each : cases) {
        SCOPED_TRACE(each.what);
        WebhookRig rig;
        if (each.before) {
            // Made through the rig's own settings, which cost nothing, so the budget counts only
            // the save or removal under test.
            rig.settings().save(parsed(*each.before));
            rig.marks->set(sentStatus, WebhookSettings::statusKey);
        }
        auto budget = std::make_shared<WriteBudget>(WriteBudget{each.writes});
        // Works on the same store and marks as the rig, but through the counting wrappers; the
        // checks afterwards read the rig's own.
        const WebhookSettings stopping{std::make_shared<StoppingStore>(rig.store, budget),
                                       std::make_shared<StoppingMarks>(rig.marks, budget)};
        try {
            if (each.saving)
                stopping.save(parsed(*each.saving));
            else
                stopping.remove();
        } catch (const Stopped&) {
        }
        EXPECT_EQ(rig.store->get(WebhookSettings::account), each.secretStopped);
        EXPECT_EQ(rig.settings().shown(), each.shownStopped);

        rig.settings().settle();
        EXPECT_EQ(rig.store->get(WebhookSettings::account), each.secret);
        EXPECT_EQ(rig.settings().shown(), each.shown);
        // A settled address starts with an empty status, as a save ends.
        if (each.shown != each.shownStopped || !each.shown) {
            // Reached when settling changed what is shown or when no webhook is left. A finished
            // save and a removal stopped before its first write are passed over: the second still
            // has its address, and rightly its status.
            EXPECT_EQ(rig.statusMark(), std::nullopt);
        }
        // A secret taken back must also be gone for the sender: it reports that there is no
        // address and hands the transport nothing to send.
        if (!each.secret) {
            const auto transport = std::make_shared<ScriptedTransport>();
            EXPECT_EQ(WebhookSender(rig.settings(), transport, 5, rig.now()).send(Note{"My App", "Rank up"}),
                      WebhookSender::Outcome::noAddress());
            EXPECT_EQ(transport->sends(), 0u);
        }
    }
}

// Settling goes by the secret and the mark together. It changes something in three states only: a
// secret with no mark is taken back, and one whose mark is damaged or names another service gets a
// new mark. The rest stays, including a mark with no secret.
TEST(WebhookSettings, SettlingLeavesWhatThePageShowsAndTakesBackWhatItDoesNot) {
    struct SettleCase {
        const char* what;
        std::optional<std::string> secret;
        // The raw text of the mark, so that the table can hold damaged ones that encode would not
        // give.
        std::optional<std::string> shownMark;
        // Afterwards.
        std::optional<std::string> wantSecret;
        std::optional<WebhookShown> wantShown;
        bool statusKept;
    };
    const std::string slackMark = *WebhookSettings::encode(slackShown);
    // Where the mark is damaged and the secret does not parse either, there is nothing to work a
    // new mark out of, so both stay and nothing is shown.
    const std::vector<SettleCase> cases = {
        {"nothing kept", std::nullopt, std::nullopt, std::nullopt, std::nullopt, true},
        {"a secret with its mark", slackURL, slackMark, slackURL, slackShown, true},
        {"a secret with no mark", slackURL, std::nullopt, std::nullopt, std::nullopt, false},
        // A damaged mark, never left by a save or a removal: the address is shown again.
        {"a secret with an unreadable mark", slackURL, "{\"kind\":", slackURL, slackShown, false},
        {"an unparsable secret with an unreadable mark", "http://hooks.slack.com/x",
         "{\"kind\":", "http://hooks.slack.com/x", std::nullopt, true},
        {"a secret shown as another service", ntfyURL, slackMark, ntfyURL, ntfyShown, false},
        // Posted nowhere: the sender reports it as unreadable.
        {"a secret that no longer parses", "http://hooks.slack.com/x", slackMark, "http://hooks.slack.com/x",
         slackShown, true},
        {"a mark with no secret", std::nullopt, slackMark, std::nullopt, slackShown, true},
    };
    for (const SettleCase& each : cases) {
        SCOPED_TRACE(each.what);
        WebhookRig rig;
        // Stored without parsing, since two of the cases need an http address that parse turns
        // down.
        if (each.secret)
            rig.saveSecret(*each.secret);
        rig.marks->set(each.shownMark, WebhookSettings::shownKey);
        rig.marks->set(sentStatus, WebhookSettings::statusKey);
        rig.settings().settle();
        EXPECT_EQ(rig.store->get(WebhookSettings::account), each.wantSecret);
        EXPECT_EQ(rig.settings().shown(), each.wantShown);
        // The status goes exactly in the cases where settling wrote or removed something; where it
        // left things alone, the last delivery still belongs to the address shown.
        EXPECT_EQ(rig.statusMark().has_value(), each.statusKept);
    }

    // The same state as a secret with no mark, which would be taken back, but with a failing
    // store: the error has to come out and the secret must survive it.
    WebhookRig rig;
    rig.saveSecret(slackURL);
    rig.store->failing = true;
    EXPECT_TRUE(testvalues::thrown<MemorySecretStore::Refused>([&] { rig.settings().settle(); }));
    // Reading throws as well while the store fails, so it has to work again before the secret can
    // be looked at.
    rig.store->failing = false;
    EXPECT_EQ(rig.store->get(WebhookSettings::account), slackURL);
}

TEST(WebhookSettings, StatusMarksReadStrictlyAndUnreadableOnesAreEmpty) {
    const Instant march1 = isoInstant("2026-03-01T06:07:08Z");
    const Instant march2 = isoInstant("2026-03-02T06:07:09Z");
    struct StatusCase {
        std::optional<std::string> mark;
        WebhookStatus status;
        // True only when a failure is recorded and no message was sent at the same time or later.
        // A failedAt without a failure, or equal to sentAt, does not count.
        bool failing;
    };
    // With a send on March 1 and a failure on March 2 the webhook is failing; the other way round
    // the later send clears it, though the old failure is still read. In the strict cases one bad
    // member empties the whole status: an unknown failure drops the valid failedAt beside it too,
    // so no half-read status reaches the page.
    const std::vector<StatusCase> cases = {
        {std::nullopt, {}, false},
        {"{}", {}, false},
        {R"({"failure":{"refused":{"_0":500}},"failedAt":"2026-03-02T06:07:09Z"})",
         {std::nullopt, march2, WebhookFailure::refused(500)},
         true},
        {R"({"failedAt":"2026-03-02T06:07:09Z","sentAt":"2026-03-01T06:07:08Z","failure":{"noAnswer":{}}})",
         {march1, march2, WebhookFailure::noAnswer()},
         true},
        {R"({"failure":{"offline":{}},"failedAt":"2026-03-01T06:07:08Z","sentAt":"2026-03-02T06:07:09Z"})",
         {march2, march1, WebhookFailure::offline()},
         false},
        {R"({"sentAt":"2026-03-01T06:07:08Z","failedAt":"2026-03-01T06:07:08Z","failure":{"unreachable":{}}})",
         {march1, march1, WebhookFailure::unreachable()},
         false},
        {R"({"failedAt":"2026-03-01T06:07:08Z"})", {std::nullopt, march1, std::nullopt}, false},
        {R"({"failure":{"unreadable":{}},"failedAt":"2026-03-01T06:07:08Z"})",
         {std::nullopt, march1, WebhookFailure::unreadable()},
         true},
        // Anything else reads as the empty status.
        {R"({"failure":{"offline":{},"noAnswer":{}},"failedAt":"2026-03-01T06:07:08Z"})", {}, false},
        {R"({"failure":{"gone":{}},"failedAt":"2026-03-01T06:07:08Z"})", {}, false},
        {R"({"failure":{},"failedAt":"2026-03-01T06:07:08Z"})", {}, false},
        {R"({"failure":{"refused":{}},"failedAt":"2026-03-01T06:07:08Z"})", {}, false},
        {R"({"failure":{"refused":{"_0":"404"}},"failedAt":"2026-03-01T06:07:08Z"})", {}, false},
        {R"({"failure":"offline","failedAt":"2026-03-01T06:07:08Z"})", {}, false},
        {R"({"sentAt":"yesterday"})", {}, false},
        {R"({"sentAt":1772345228})", {}, false},
        {"[]", {}, false},
        {"not json", {}, false},
    };
    for (const StatusCase& c : cases) {
        WebhookRig rig;
        rig.marks->set(c.mark, WebhookSettings::statusKey);
        const WebhookStatus status = rig.settings().status();
        EXPECT_EQ(status, c.status) << c.mark.value_or("(none)");
        EXPECT_EQ(status.failing(), c.failing) << c.mark.value_or("(none)");
    }
}

TEST(WebhookSettings, ShownMarksNeedBothMembers) {
    // The order of members and extra ones don't matter, and an empty host is a value like any
    // other. A missing or null host is not, and gives no shown webhook at all.
    const std::vector<std::pair<std::string, std::optional<WebhookShown>>> cases = {
        {R"({"kind":"slack","host":"hooks.slack.com"})", WebhookShown{"slack", "hooks.slack.com"}},
        {R"({"host":"","kind":"json","extra":1})", WebhookShown{"json", ""}},
        {R"({"kind":"slack"})", std::nullopt},
        {R"({"kind":"slack","host":null})", std::nullopt},
        {"{", std::nullopt},
    };
    for (const auto& [mark, shown] : cases)
        EXPECT_EQ(WebhookSettings::decode<WebhookShown>(mark), shown) << mark;
    // No mark decodes to nothing, so what the marks return for a key can be passed in without a
    // check.
    EXPECT_EQ(WebhookSettings::decode<WebhookShown>(std::nullopt), std::nullopt);
}

TEST(WebhookSettings, EncodingIsCompactWithWholeSecondsAndEscapedSolidus) {
    // The first time has a fraction of .750 to show that it is cut and not rounded: it is written
    // as 06:07:08Z, where rounding would give 06:07:09Z.
    const WebhookStatus status{isoInstant("2026-03-01T06:07:08.750Z"), isoInstant("2026-03-02T06:07:09Z"),
                               WebhookFailure::refused(404)};
    EXPECT_EQ(
        WebhookSettings::encode(status),
        R"({"sentAt":"2026-03-01T06:07:08Z","failedAt":"2026-03-02T06:07:09Z","failure":{"refused":{"_0":404}}})");
    // Members without a value are left out rather than written as null, so an empty status is an
    // empty object.
    EXPECT_EQ(WebhookSettings::encode(WebhookStatus{}), "{}");
    EXPECT_EQ(WebhookSettings::encode(WebhookStatus{std::nullopt, std::nullopt, WebhookFailure::noAnswer()}),
              R"({"failure":{"noAnswer":{}}})");
    EXPECT_EQ(WebhookSettings::encode(JSON{{"path", "a/b"}}), R"({"path":"a\/b"})");

    // Apart in memory, but in the same second once written: not failing when read back.
    const WebhookStatus sameSecond{isoInstant("2026-03-01T06:07:08.100Z"),
                                   isoInstant("2026-03-01T06:07:08.900Z"), WebhookFailure::offline()};
    // In memory the failure is 800 milliseconds later than the send, so it counts. Both are
    // written as 06:07:08Z, and equal times read back as not failing.
    EXPECT_TRUE(sameSecond.failing());
    const auto readBack = WebhookSettings::decode<WebhookStatus>(WebhookSettings::encode(sameSecond));
    ASSERT_TRUE(readBack);
    EXPECT_FALSE(readBack->failing());
}

TEST(WebhookSettings, FailureTextsInBothLanguages) {
    using Strings::Webhook::failure;
    // Each text is given as a function, so it is built afresh for each language. The codes fall
    // into groups: 401 and 403, 404 and 410, 429 alone and without its number, the 5xx codes, and
    // a general text for the rest. 400, 402 and 499 lie around the special codes, to show that the
    // special texts don't spread to their neighbours.
    textcases::expectBothLanguages({
        {"401", [] { return failure(WebhookFailure::refused(401)); },
         "the service no longer takes messages at this address (401)",
         "le service ne prend plus de messages à cette adresse (401)"},
        {"403", [] { return failure(WebhookFailure::refused(403)); },
         "the service no longer takes messages at this address (403)",
         "le service ne prend plus de messages à cette adresse (403)"},
        {"404", [] { return failure(WebhookFailure::refused(404)); },
         "the service doesn’t know this address any more (404)",
         "le service ne connaît plus cette adresse (404)"},
        {"410", [] { return failure(WebhookFailure::refused(410)); },
         "the service doesn’t know this address any more (410)",
         "le service ne connaît plus cette adresse (410)"},
        {"429", [] { return failure(WebhookFailure::refused(429)); }, "the service asked to slow down",
         "le service a demandé de ralentir"},
        {"500", [] { return failure(WebhookFailure::refused(500)); },
         "the service had a problem on its side (500)", "le service a eu un problème de son côté (500)"},
        {"503", [] { return failure(WebhookFailure::refused(503)); },
         "the service had a problem on its side (503)", "le service a eu un problème de son côté (503)"},
        {"400", [] { return failure(WebhookFailure::refused(400)); },
         "the service refused the message (400); check the address, and its chat_id for Telegram",
         "le service a refusé le message (400) ; vérifie l'adresse, et son chat_id pour Telegram"},
        {"402", [] { return failure(WebhookFailure::refused(402)); },
         "the service refused the message (402); check the address, and its chat_id for Telegram",
         "le service a refusé le message (402) ; vérifie l'adresse, et son chat_id pour Telegram"},
        {"499", [] { return failure(WebhookFailure::refused(499)); },
         "the service refused the message (499); check the address, and its chat_id for Telegram",
         "le service a refusé le message (499) ; vérifie l'adresse, et son chat_id pour Telegram"},
        {"noAnswer", [] { return failure(WebhookFailure::noAnswer()); }, "no answer within 15 seconds",
         "pas de réponse en 15 secondes"},
        {"offline", [] { return failure(WebhookFailure::offline()); }, "the PC had no internet",
         "le PC n'avait pas internet"},
        {"unreachable", [] { return failure(WebhookFailure::unreachable()); },
         "the address couldn’t be reached", "l'adresse n'a pas pu être jointe"},
        {"unreadable", [] { return failure(WebhookFailure::unreadable()); },
         "Keldra’s daily measurement couldn’t read the address in the protected storage; save it again here",
         "la mesure quotidienne d'Keldra n'a pas pu lire l'adresse dans le stockage protégé ; enregistre-la "
         "de "
         "nouveau ici"},
    });
}

}  // namespace WebhookSettingsTests
