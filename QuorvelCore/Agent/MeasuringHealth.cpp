/*
 * Reduces the state of the background agent to at most one problem with its fix.
 * MeasuringFacts::from flattens what was read from the system into a snapshot, and problem tests
 * that snapshot in a fixed order: placement, installation, the last report, then exit status and
 * silence, and finally refused accounts. The first match wins, so moving a test changes which
 * problem is shown when several apply.
 */
#include "QuorvelCore/Agent/MeasuringHealth.h"

#include <algorithm>

namespace quorvel {

MeasuringFacts MeasuringFacts::from(const LaunchAgent::Facts& launchd, AppPlacement placement,
                                    std::optional<std::string> expectedProgram,
                                    std::optional<AgentReport> report, std::optional<Instant> lastRun,
                                    Instant now) {
    MeasuringFacts facts;
    facts.placement = std::move(placement);
    if (launchd.installed)
        facts.installedProgram = launchd.installed->program;
    facts.expectedProgram = std::move(expectedProgram);
    facts.programExists = launchd.programExists;
    // The mere presence of a status means loaded. Without one, running is false and lastExit stays
    // empty.
    facts.loaded = launchd.status.has_value();
    facts.running = launchd.status && launchd.status->running;
    if (launchd.status)
        facts.lastExit = launchd.status->lastExit;
    facts.approval = launchd.approval;
    facts.report = std::move(report);
    facts.lastRun = lastRun;
    facts.now = now;
    return facts;
}

namespace MeasuringHealth {

namespace {

// Takes the later of the last run's end and the report's own time, or whichever exists. Both
// absent gives nothing.
std::optional<Instant> latestMeasurement(const MeasuringFacts& facts) {
    std::optional<Instant> latest = facts.lastRun;
    if (facts.report && facts.report->lastMeasured)
        latest = latest ? std::max(*latest, *facts.report->lastMeasured) : *facts.report->lastMeasured;
    return latest;
}

}  // namespace

std::optional<MeasuringProblem> problem(const MeasuringFacts& facts) {
    const std::optional<Instant> lastMeasured = latestMeasurement(facts);
    // Attaches the same last measurement time to whichever problem is returned.
    auto found = [&](MeasuringProblem::Kind kind, MeasuringFix fix) {
        return std::optional<MeasuringProblem>(
            MeasuringProblem{std::move(kind), lastMeasured, std::move(fix)});
    };
    using Kind = MeasuringProblem::Kind;

    switch (facts.placement.kind()) {
        case AppPlacement::Kind::applications:
            break;
        case AppPlacement::Kind::unbundled:
            // Ends the check before any other fact is looked at, so an unbundled program shows no
            // problem even with no agent installed.
            return std::nullopt;
        case AppPlacement::Kind::elsewhere:
        case AppPlacement::Kind::translocated:
            return found(Kind::outsideApplications(), MeasuringFix::moveToApplications());
    }

    // Tested before the missing installation, so a withheld approval leads to the login items and
    // not to a reinstall. An agent that is loaded passes whatever the approval says.
    if (!facts.loaded && facts.approval == BackgroundApproval::requiresApproval)
        return found(Kind::backgroundOff(), MeasuringFix::openLoginItems());
    if (!facts.installedProgram)
        return found(Kind::notInstalled(), MeasuringFix::reinstall());
    // The test above guarantees an installed program here, and the order within this condition
    // guards the expected one before it is dereferenced.
    if (!facts.expectedProgram || *facts.installedProgram != *facts.expectedProgram || !facts.programExists)
        return found(Kind::programMissing(), MeasuringFix::reinstall());
    if (!facts.loaded)
        return found(Kind::notLoaded(), MeasuringFix::reinstall());

    // The limit itself is not yet silent: 93,600 seconds pass, 93,601 do not. With no measurement
    // known this is false, so an agent that has yet to measure is not called silent.
    const bool silent = lastMeasured && facts.now - *lastMeasured > silentAfter;

    if (facts.report) {
        const AgentReport::Outcome& outcome = facts.report->outcome;
        switch (outcome.kind()) {
            case AgentReport::Outcome::Kind::keychain: {
                const AgentReport::Outcome::KeychainRefused* refusal = outcome.keychainRefusal();
                return found(Kind::keychain(refusal->accounts, refusal->locked, true),
                             MeasuringFix::resaveKeys(refusal->accounts));
            }
            case AgentReport::Outcome::Kind::failed:
                return found(Kind::failed(outcome.failure()), MeasuringFix::measureNow());
            case AgentReport::Outcome::Kind::offline:
                // Being offline counts only once measurements are overdue; until then the tests
                // below still apply.
                if (silent)
                    return found(Kind::offline(), MeasuringFix::measureNow());
                break;
            case AgentReport::Outcome::Kind::started:
            case AgentReport::Outcome::Kind::measured:
            case AgentReport::Outcome::Kind::busy:
                break;
        }
    }

    // During a run the earlier exit status and the silence are both passed over. Otherwise a
    // non-zero exit wins over silence: status 1 with the last measurement 30 hours ago is reported
    // as failed.
    if (!facts.running) {
        if (facts.lastExit && *facts.lastExit != 0)
            return found(Kind::failed(std::nullopt), MeasuringFix::measureNow());
        if (silent)
            return found(Kind::silent(), MeasuringFix::measureNow());
    }

    // Reached only when nothing above returned, so refused accounts never hide a failure or
    // silence.
    if (facts.report && !facts.report->refused.empty())
        return found(Kind::keychain(facts.report->refused, false, false),
                     MeasuringFix::resaveKeys(facts.report->refused));
    return std::nullopt;
}

}  // namespace MeasuringHealth

}  // namespace quorvel
