// The alert e-mail address set-up: the stored records, the text rules, and the state machine over a
// scripted relay.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Alerts/AlertEmailSetup.h"
#include "QuorvelCore/Base/Version.h"
#include "support/MemoryHealthMarks.h"
#include "support/ScriptedTransport.h"
#include "support/Values.h"

namespace AlertEmailSetupTests {

using namespace quorvel;
using quorvel::testing::MemoryHealthMarks;
using quorvel::testing::ScriptedReply;
using quorvel::testing::ScriptedTransport;
using testvalues::at;
using Kind = AlertEmailError::Kind;
using Answer = std::pair<int64_t, std::string>;

// The one time that the client and the set-up both get as their clock, so expiry and confirmation
// times can be compared exactly.
const Instant nowAt = at("2026-03-05 14:07:09.000");
const Instant later = nowAt + std::chrono::minutes(10);

// The set-up over an in-memory store and a relay with prepared answers. Members are initialised in
// the order they are declared, so marks and relay must stay above setup, which is built from them.
// The tests use the same two objects to look at the stored text and the sent requests.
struct Rig {
    std::shared_ptr<MemoryHealthMarks> marks = std::make_shared<MemoryHealthMarks>();
    std::shared_ptr<ScriptedTransport> relay = std::make_shared<ScriptedTransport>();
    AlertEmailSetup setup{
        AlertEmailClient{[] { return std::optional<std::string>("t"); }, std::string(64, '0'), relay,
                         Quorvel::version, Quorvel::userAgent(), [] { return nowAt; }},
        AlertEmailSettings{marks}, [] { return nowAt; }};

    // Reads the record back through the settings, so each comparison also covers writing and
    // parsing it.
    AlertEmailState state() const { return setup.settings.state(); }
    void save(const AlertEmailState& state) const { setup.settings.save(state); }
    // Adds one reply to the queue. Replies are used in the order they were added, which matters
    // when one call sends two requests.
    void answer(int64_t status, std::string body) { relay->queue({ScriptedReply(status, std::move(body))}); }
};

// The code is valid for ten more minutes unless a test gives another expiry.
AlertEmailState::Pending pending(std::string address, int64_t tries, Instant expires = later) {
    return AlertEmailState::Pending{std::move(address), expires, tries};
}

// Confirmed a day before nowAt, so a state that keeps the old confirmation differs from one
// confirmed during the test. The on switch keeps its default, which is true.
AlertEmailState confirmed(std::string address) {
    AlertEmailState state;
    state.address = std::move(address);
    state.verifiedAt = nowAt - std::chrono::hours(24);
    return state;
}

TEST(AlertEmailSettings, RecordsAreCompactJSONAndUnreadableOnesAreDefaults) {
    Rig rig;
    AlertEmailState state = confirmed("a@b.co");
    state.pending = pending("c@d.co", 3);
    rig.save(state);
    // The text is compared as a whole, so the order of the members, the UTC times in whole seconds
    // and the lack of spaces all belong to the stored format.
    EXPECT_EQ(
        rig.marks->marks.at("alertEmail.state"),
        R"({"address":"a@b.co","verifiedAt":"2026-03-04T14:07:09Z","on":true,)"
        R"("pending":{"address":"c@d.co","expiresAt":"2026-03-05T14:17:09Z","triesLeft":3},"removalPending":false})");
    EXPECT_EQ(rig.state(), state);
    // The second and third texts each lack one of the two switches, so both are required. In the
    // last two only the pending code or the time is bad, yet the whole record falls back to
    // defaults, not just that part.
    for (const char* damaged : {"not json", R"({"on":true})", R"({"removalPending":false})",
                                R"({"on":true,"removalPending":false,"pending":{"address":"x"}})",
                                R"({"on":true,"removalPending":false,"verifiedAt":"yesterday"})"}) {
        // Written straight into the store, since save() could not produce such a text.
        rig.marks->marks["alertEmail.state"] = damaged;
        EXPECT_EQ(rig.state(), AlertEmailState{}) << damaged;
        EXPECT_TRUE(std::holds_alternative<AlertEmailSetup::NoAddress>(rig.setup.phase()));
    }
    // A null address and an unknown member do not make the record unreadable. Both switches hold
    // the opposite of their defaults, so falling back to defaults would fail the next two checks.
    rig.marks->marks["alertEmail.state"] = R"({"on":false,"removalPending":true,"address":null,"x":1})";
    EXPECT_FALSE(rig.state().on);
    EXPECT_TRUE(rig.state().removalPending);

    AlertEmailStatus status;
    // A problem that carries a value is stored as an object named after its kind, with the value
    // inside. problemAt stays unset here and leaves no member in the text.
    status.problem = AlertEmailError::busy(at("2025-03-01 00:00:00.000"));
    status.sendsLeft = 3;
    status.sendsDay = "2026-03-05";
    rig.setup.settings.save(status);
    EXPECT_EQ(
        rig.marks->marks.at("alertEmail.status"),
        R"({"problem":{"busy":{"until":"2025-03-01T00:00:00Z"}},"sendsLeft":3,"sendsDay":"2026-03-05"})");
    EXPECT_EQ(rig.setup.settings.status(), status);
}

TEST(AlertEmailSettings, MaskPlausibilityAndDigits) {
    EXPECT_EQ(AlertEmailSettings::masked("plain"), "•••");
    EXPECT_EQ(AlertEmailSettings::masked("@b.co"), "•••");
    EXPECT_EQ(AlertEmailSettings::masked(""), "•••");
    EXPECT_EQ(AlertEmailSettings::masked("a@b.co"), "a•••@b.co");
    EXPECT_EQ(AlertEmailSettings::masked("anna@x@b.co"), "a•••@b.co");
    // The letter and its combining accent count as one character; cutting after the first code
    // point would lose the accent.
    EXPECT_EQ(AlertEmailSettings::masked("e\u0301mile@b.co"), "e\u0301•••@b.co");

    const std::string local64(64, 'l');
    // 64 + 1 + 186 + 3 characters make 254, the longest address accepted. Adding "m" below turns
    // ".co" into ".com", so that row can fail only for its length of 255.
    const std::string at254 = local64 + "@" + std::string(186, 'd') + ".co";
    ASSERT_EQ(at254.size(), 254u);
    struct Case {
        std::string typed;
        std::optional<std::string> plausible;
    };
    // Spaces around the address are trimmed, but one inside refuses it, and capitals are kept as
    // typed. The part before the @ may have 64 characters but not 65. The domain needs a dot, no
    // empty label, and more than one letter after the last dot.
    const std::vector<Case> cases = {
        {"  a@b.co \n", "a@b.co"},
        {at254, at254},
        {at254 + "m", std::nullopt},
        {local64 + "@b.co", local64 + "@b.co"},
        {local64 + "l@b.co", std::nullopt},
        {"a b@c.co", std::nullopt},
        {"a@b@c.co", std::nullopt},
        {"@b.co", std::nullopt},
        {"a@bco", std::nullopt},
        {"a@b..co", std::nullopt},
        {"a@.b.co", std::nullopt},
        {"a@b.co.", std::nullopt},
        {"a@b.c", std::nullopt},
        {"Anna@Example.COM", "Anna@Example.COM"},
    };
    for (const Case& one : cases)
        EXPECT_EQ(AlertEmailSettings::plausible(one.typed), one.plausible) << one.typed;

    EXPECT_EQ(AlertEmailSettings::digits("123 456"), "123456");
    // Separators go first and the cut to six comes after, so seven digits lose only the last one.
    EXPECT_EQ(AlertEmailSettings::digits("12-34-56-7"), "123456");
    EXPECT_EQ(AlertEmailSettings::digits("1a2b3c"), "123");
    // Only the digits 0 to 9 count; Arabic-Indic digits are dropped like letters.
    EXPECT_EQ(AlertEmailSettings::digits("١٢٣"), "");
}

// Each row: the stored state before, the relay's answer (none: the relay is not asked), the call,
// the result, and the state after.
TEST(AlertEmailSetup, StateMachine) {
    // An empty result means that the call succeeded. The calls take a const set-up, so what they
    // change shows in the stored record that is read afterwards.
    struct Row {
        const char* what;
        AlertEmailState before;
        std::optional<Answer> relay;
        std::function<std::optional<AlertEmailError>(const AlertEmailSetup&)> call;
        std::optional<AlertEmailError> result;
        AlertEmailState after;
    };
    // The text is captured by value because the returned call runs in the loop below, long after
    // sendTo has ended.
    const auto sendTo = [](std::string typed) {
        return [typed](const AlertEmailSetup& s) { return s.sendCode(typed); };
    };
    const auto verify = [](std::string typed) {
        return [typed](const AlertEmailSetup& s) { return s.verify(typed); };
    };
    // Takes the state by value, so a shared start such as waiting is not altered by the rows that
    // derive from it.
    const auto with = [](AlertEmailState state, auto change) {
        change(state);
        return state;
    };
    // expires_at is in Unix seconds: 1772720229 is 14:17:09 UTC on 5 March 2026, the expiry below.
    const std::string codeSent = R"({"status":"code_sent","expires_at":1772720229,"tries":5})";
    const Instant expiry = at("2026-03-05 14:17:09.000");
    const AlertEmailState none;
    // Three tries differ from the relay's 5 and 4 in the rows, so a count taken from an answer can
    // be told from one left alone.
    const AlertEmailState waiting = with(none, [&](auto& s) { s.pending = pending("new@b.co", 3); });
    const AlertEmailState confirmedWaiting =
        with(confirmed("old@b.co"), [&](auto& s) { s.pending = pending("new@b.co", 3); });
    // A refused or failed request leaves the waiting code as it was. A code that is expired, out
    // of tries or unknown to the relay stays in the record with zero tries. Expiry includes the
    // exact time: a code that ends at nowAt is refused without asking the relay.
    const std::vector<Row> rows = {
        {"implausible address", none, std::nullopt, sendTo("nope"), AlertEmailError::of(Kind::badEmail),
         none},
        {"code sent", none, Answer{200, codeSent}, sendTo(" new@b.co "), std::nullopt,
         with(none, [&](auto& s) { s.pending = pending("new@b.co", 5, expiry); })},
        {"code for another address keeps the confirmed one", confirmed("old@b.co"), Answer{200, codeSent},
         sendTo("new@b.co"), std::nullopt,
         with(confirmed("old@b.co"), [&](auto& s) { s.pending = pending("new@b.co", 5, expiry); })},
        {"code refused", waiting, Answer{429, R"({"error":"start_limit","resets_at":1772755200})"},
         sendTo("other@b.co"), AlertEmailError::startLimit(at("2026-03-06 00:00:00.000")), waiting},
        {"no code to check", none, std::nullopt, verify("123456"), AlertEmailError::of(Kind::noCode), none},
        {"five digits", waiting, std::nullopt, verify("12 345"), AlertEmailError::of(Kind::codeIncomplete),
         waiting},
        {"expired at the exact time", with(none, [&](auto& s) { s.pending = pending("new@b.co", 3, nowAt); }),
         std::nullopt, verify("123456"), AlertEmailError::of(Kind::codeExpired),
         with(none, [&](auto& s) { s.pending = pending("new@b.co", 0, nowAt); })},
        {"no tries left", with(none, [&](auto& s) { s.pending = pending("new@b.co", 0); }), std::nullopt,
         verify("123456"), AlertEmailError::of(Kind::codeExpired),
         with(none, [&](auto& s) { s.pending = pending("new@b.co", 0); })},
        {"confirmed", with(confirmedWaiting, [](auto& s) { s.on = false; }),
         Answer{200, R"({"status":"verified"})"}, verify("123-4567"), std::nullopt,
         with(none,
              [&](auto& s) {
                  // Confirming moves the pending address into place of the old one and clears the
                  // pending code. It also turns the e-mails on again, since this row starts with
                  // them off.
                  s.address = "new@b.co";
                  s.verifiedAt = nowAt;
              })},
        {"wrong code takes the relay's count", waiting,
         Answer{422, R"({"error":"wrong_code","tries_left":4})"}, verify("123456"),
         AlertEmailError::wrongCode(4), with(none, [&](auto& s) { s.pending = pending("new@b.co", 4); })},
        {"relay lost the code", waiting, Answer{404, R"({"error":"no_code"})"}, verify("123456"),
         AlertEmailError::of(Kind::noCode), with(none, [&](auto& s) { s.pending = pending("new@b.co", 0); })},
        {"relay unavailable", waiting, Answer{503, "{}"}, verify("123456"),
         AlertEmailError::of(Kind::unavailable), waiting},
        {"code dropped", confirmedWaiting, std::nullopt,
         [](const AlertEmailSetup& s) {
             // Drops only the waiting code; the confirmed address stays. cancelCode() gives no
             // result, so the row supplies an empty one.
             s.cancelCode();
             return std::optional<AlertEmailError>();
         },
         std::nullopt, confirmed("old@b.co")},
        {"switched off", confirmed("old@b.co"), std::nullopt,
         [](const AlertEmailSetup& s) {
             // Switching off keeps the address and its confirmation time, so only the switch
             // differs afterwards.
             s.setOn(false);
             return std::optional<AlertEmailError>();
         },
         std::nullopt, with(confirmed("old@b.co"), [](auto& s) { s.on = false; })},
        {"removed", with(confirmedWaiting, [](auto& s) { s.on = false; }),
         Answer{200, R"({"status":"removed"})"}, [](const AlertEmailSetup& s) { return s.remove(); },
         std::nullopt, with(none, [](auto& s) { s.on = false; })},
        {"removal failed", confirmed("old@b.co"), Answer{500, "{}"},
         [](const AlertEmailSetup& s) { return s.remove(); }, AlertEmailError::server(500),
         with(none, [](auto& s) { s.removalPending = true; })},
        {"a pending removal fails again before a code", with(none, [](auto& s) { s.removalPending = true; }),
         Answer{500, "{}"}, sendTo("new@b.co"), AlertEmailError::server(500),
         with(none, [](auto& s) { s.removalPending = true; })},
    };
    for (const Row& row : rows) {
        // A new rig for each row, so that stored state, queued replies and the request count start
        // from nothing.
        Rig rig;
        rig.save(row.before);
        if (row.relay)
            rig.answer(row.relay->first, row.relay->second);
        EXPECT_EQ(row.call(rig.setup), row.result) << row.what;
        EXPECT_EQ(rig.state(), row.after) << row.what;
        // In the last row the count of one shows that sendCode() stops at the failed removal and
        // does not go on to ask for a code.
        EXPECT_EQ(rig.relay->sends(), row.relay ? 1u : 0u) << row.what;
    }
}

TEST(AlertEmailSetup, SevenDigitsAreCutAndAConfirmationClearsTheProblem) {
    Rig rig;
    AlertEmailState state;
    state.pending = pending("new@b.co", 3);
    rig.save(state);
    AlertEmailStatus status;
    // Both the problem and its time are set, so the test can see that confirming clears the two
    // together.
    status.problem = AlertEmailError::of(Kind::notVerified);
    status.problemAt = nowAt;
    status.sendsLeft = 2;
    rig.setup.settings.save(status);
    rig.answer(200, R"({"status":"verified"})");
    EXPECT_EQ(rig.setup.verify("1234567"), std::nullopt);
    // The closing quote in the searched text matters: without it a body with all seven digits
    // would match too.
    EXPECT_NE(rig.relay->sent().at(0).body->find(R"("code":"123456")"), std::string::npos);
    // Only the count of sends left survives the confirmation; the fields not named here have their
    // defaults, with no problem and no time.
    EXPECT_EQ(rig.setup.settings.status(), (AlertEmailStatus{.sendsLeft = 2}));
    EXPECT_EQ(rig.setup.phase(), (AlertEmailSetup::Phase{AlertEmailSetup::Verified{"new@b.co", nowAt}}));
}

TEST(AlertEmailSetup, RemovalAskedAgainBeforeTheNextCode) {
    Rig rig;
    AlertEmailState state;
    // The state that a failed removal leaves: the address is already forgotten here, but the relay
    // has not yet confirmed its removal.
    state.removalPending = true;
    rig.save(state);
    rig.answer(200, R"({"status":"removed"})");
    // This answer has no tries member, and the code still counts as sent.
    rig.answer(200, R"({"status":"code_sent","expires_at":1772720229})");
    EXPECT_EQ(rig.setup.sendCode("new@b.co"), std::nullopt);
    const std::vector<std::string> urls = rig.relay->sentURLs();
    // The assertion stops the test before urls[1] is read from a shorter list.
    ASSERT_EQ(urls.size(), 2u);
    // The removal has to go out first; only after its success is the new code asked for and the
    // mark cleared.
    EXPECT_TRUE(urls[0].ends_with("/remove"));
    EXPECT_TRUE(urls[1].ends_with("/start"));
    EXPECT_FALSE(rig.state().removalPending);
    EXPECT_TRUE(rig.state().pending.has_value());
}

}  // namespace AlertEmailSetupTests
