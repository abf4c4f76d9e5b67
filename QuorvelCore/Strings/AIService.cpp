/*
 * Words what the user reads about the AI service: the proposals left in the quota, the problem
 * that stopped a request, and what to do before one can be sent. The quota texts and the
 * spent-quota problem share resetDay(), which gives either a printable day or nothing, so each of
 * them has a dated and an undated wording. Every text is handed to pick in English and in French,
 * and both forms must carry the same numbers, day or command.
 */
#include "QuorvelCore/Strings/AIService.h"

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Strings/ServiceToken.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::AIService {

namespace {

// The user's local day of the reset, "d MMMM"; absent when the quota has no reset or its instant is
// beyond what a calendar can place.
std::optional<std::string> resetDay(const AIQuota& quota) {
    // Without a reset instant there is nothing to convert, and the dereference below relies on
    // this check.
    if (!quota.resetsAt)
        return std::nullopt;
    // The day depends on the user's calendar as well as on the instant: a reset at 00:00 UTC on 1
    // May is still 30 April in New York. Conversion and formatting are both inside the try, so an
    // Error from either ends as "no day".
    try {
        return format(Day::of(*quota.resetsAt, Calendar::current()), "d MMMM");
    } catch (const Error&) {
        // A date that cannot be shown costs only the "more on" part of the message; the caller
        // still has a sentence to show.
        return std::nullopt;
    }
}

}  // namespace

// One and zero are handled before the general case: 1 needs the singular, 0 a sentence of its own
// that can name the reset day, and any other count, such as 12, gives "12 proposals left this
// month". These texts have no final full stop, unlike those of message().
std::string left(const AIQuota& quota) {
    if (quota.remaining == 1)
        return pick("1 proposal left this month", "Il te reste 1 proposition ce mois-ci");
    if (quota.remaining == 0) {
        // The day exists only inside this branch; when resetDay() gives nothing, control falls to
        // the undated sentence below.
        if (std::optional<std::string> day = resetDay(quota))
            return pick("No proposals left this month: more on " + *day,
                        "Plus de proposition ce mois-ci : les suivantes le " + *day);
        return pick("No proposals left this month", "Plus de proposition ce mois-ci");
    }
    const std::string n = std::to_string(quota.remaining);
    return pick(n + " proposals left this month", "Il te reste " + n + " propositions ce mois-ci");
}

// Each case returns, so none falls through to the next. Only quotaSpent and server read more of
// the error than its kind: the first its quota, the second its status.
std::string message(const AIServiceProblem& error) {
    switch (error.kind) {
        case AIServiceProblem::Kind::quotaSpent: {
            // The quota may be absent even when it is the quota that ran out, so it is tested
            // before it is dereferenced; a missing quota and a quota without a usable day end in
            // the same undated sentence.
            std::optional<std::string> day = error.quota ? resetDay(*error.quota) : std::nullopt;
            if (day)
                return pick(
                    "You’ve used this month’s proposals from the agent: more on " + *day + ".",
                    "Tu as utilisé les propositions de l'agent de ce mois : les suivantes le " + *day + ".");
            return pick("You’ve used this month’s proposals from the agent.",
                        "Tu as utilisé les propositions de l'agent de ce mois.");
        }
        // The braces keep the status text local to this case; without them the later case labels
        // would jump over its initialization, which C++ does not allow. A status of 503 reads
        // "error 503".
        case AIServiceProblem::Kind::server: {
            const std::string status = std::to_string(error.status);
            return pick("Keldra’s server answered with error " + status + ": try again later.",
                        "Le serveur d'Keldra a répondu une erreur " + status + " : réessaie plus tard.");
        }
        case AIServiceProblem::Kind::warmingUp:
            return pick("Your first proposal isn’t ready yet: try again in a minute.",
                        "Ta première proposition n'est pas encore prête : réessaie dans une minute.");
        case AIServiceProblem::Kind::tooManyRequests:
            return pick("Too many requests at once: try again in a minute.",
                        "Trop de demandes à la fois : réessaie dans une minute.");
        case AIServiceProblem::Kind::busy:
            return pick("The agent is busy right now: try again in a few minutes.",
                        "L'agent est très demandé en ce moment : réessaie dans quelques minutes.");
        case AIServiceProblem::Kind::upstream:
            return pick("Something went wrong on the agent’s side: try again.",
                        "Un problème est survenu du côté de l'agent : réessaie.");
        case AIServiceProblem::Kind::truncated:
            return pick("The agent’s answer was cut off before the end: nothing is kept. Try again.",
                        "La réponse de l'agent a été coupée avant la fin : rien n'est gardé. Réessaie.");
        case AIServiceProblem::Kind::refused:
            return pick(
                "The agent declined this request: nothing was proposed. Change what you ask (a frozen field, "
                "the "
                "words to keep), then try again.",
                "L'agent a décliné cette demande : rien n'a été proposé. Change ta demande (un champ figé, "
                "les mots "
                "à garder), puis réessaie.");
        case AIServiceProblem::Kind::badRequest:
            return pick(
                "Keldra’s server didn’t accept this request. Update Keldra, then try again.",
                "Le serveur d'Keldra n'a pas accepté cette demande. Mets Keldra à jour, puis réessaie.");
    }
    // Reached only when the kind matches no case above. The switch has no default, so a kind added
    // without a case gets this general text, the same as upstream's.
    return pick("Something went wrong on the agent’s side: try again.",
                "Un problème est survenu du côté de l'agent : réessaie.");
}

std::string thisMac() {
    return pick("(this PC’s code)", "(le code de ce PC)");
}

// A sentence to be read after another one: its "It" is the request that the user has just been
// told about.
std::string mayHaveCounted() {
    return pick(
        "It may have counted as one of your proposals: the count shows again with the next answer.",
        "Elle a peut-être compté parmi tes propositions : le compte revient avec la prochaine réponse.");
}

// Announces a wait still going on, whereas the warmingUp case of message() reports a request that
// ended without a proposal.
std::string warmingUp() {
    return pick("Your first proposal will be ready in a moment",
                "Ta première proposition sera prête dans un instant");
}

// The command's name comes from ServiceToken::command() in both languages, so a change made there
// reaches this instruction without an edit here.
std::string notConnected() {
    return pick(
        "Connect this computer to Keldra’s service to ask the agent: nothing was sent. In a terminal, run " +
            ServiceToken::command() + " and paste the service’s token.",
        "Connecte cet ordinateur au service de Keldra pour demander à l'agent : rien n'a été envoyé. Dans un "
        "terminal, lance " +
            ServiceToken::command() + " et colle le jeton du service.");
}

std::string noMachineCode() {
    return pick(
        "This computer has no machine id, so Keldra’s service can’t know it: nothing was sent to the agent.",
        "Cet ordinateur n'a pas d'identifiant de machine, le service de Keldra ne peut pas le reconnaître : "
        "rien n'a été envoyé à l'agent.");
}

}  // namespace quorvel::Strings::AIService
