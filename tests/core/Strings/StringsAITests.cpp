// The texts of the AI service and of one AI request, in both languages, byte for byte.
#include <gtest/gtest.h>

#include <optional>

#include "QuorvelCore/AI/AIError.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Strings/AI.h"
#include "QuorvelCore/Strings/AIService.h"
#include "support/TextCases.h"
#include "support/Values.h"

namespace quorvel {
namespace StringsAITests {

using testvalues::at;
using textcases::expectBothLanguages;

// Leaving out `resetsAt` gives a quota with no known reset, which the texts must word differently
// from one with a date.
AIQuota quota(int64_t remaining, std::optional<Instant> resetsAt = std::nullopt) {
    return AIQuota{remaining, resetsAt};
}

// The tests run in Paris time: 23:30 UTC on 3 March is already 4 March for the user.
const Instant lateEvening = at("2025-03-03 23:30:00.000");

// The singular is for exactly 1, and 0 has a sentence of its own. Other counts take the plural
// with the number as it is, so -1 reads "-1 proposals". The reset date appears once nothing is
// left: with 2 remaining, the same `lateEvening` is not mentioned.
TEST(StringsAIService, ProposalsLeftByCount) {
    // Paris is one hour ahead of UTC in early March, so `lateEvening` falls at 00:30 on 4 March
    // there. A date taken from UTC would read 3 March and fail this table.
    expectBothLanguages({
        {"one", [] { return Strings::AIService::left(quota(1)); }, "1 proposal left this month",
         "Il te reste 1 proposition ce mois-ci"},
        {"none, no reset", [] { return Strings::AIService::left(quota(0)); }, "No proposals left this month",
         "Plus de proposition ce mois-ci"},
        {"none, reset in the user's day", [] { return Strings::AIService::left(quota(0, lateEvening)); },
         "No proposals left this month: more on 4 March",
         "Plus de proposition ce mois-ci : les suivantes le 4 mars"},
        {"two", [] { return Strings::AIService::left(quota(2, lateEvening)); }, "2 proposals left this month",
         "Il te reste 2 propositions ce mois-ci"},
        {"negative", [] { return Strings::AIService::left(quota(-1)); }, "-1 proposals left this month",
         "Il te reste -1 propositions ce mois-ci"},
    });
}

// These messages are full sentences that end with a full stop, unlike the short texts of left().
// The reset wording is the same in both, so the stop has to come after the date when there is one
// and after the sentence when there isn't.
TEST(StringsAIService, ServiceErrors) {
    using Strings::AIService::message;
    // quotaSpent() takes its wording from the reset date and not from the count: a quota with 3
    // remaining still reads as used up. The English texts have curly apostrophes and the French
    // ones straight apostrophes; as the comparison is exact, swapping one for the other fails.
    expectBothLanguages({
        {"quota spent, no reset", [] { return message(AIServiceError::quotaSpent(quota(0))); },
         "You’ve used this month’s proposals from the agent.",
         "Tu as utilisé les propositions de l'agent de ce mois."},
        {"quota spent, reset ends with a full stop",
         [] { return message(AIServiceError::quotaSpent(quota(3, lateEvening))); },
         "You’ve used this month’s proposals from the agent: more on 4 March.",
         "Tu as utilisé les propositions de l'agent de ce mois : les suivantes le 4 mars."},
        {"server", [] { return message(AIServiceError::server(502)); },
         "Keldra’s server answered with error 502: try again later.",
         "Le serveur d'Keldra a répondu une erreur 502 : réessaie plus tard."},
        {"refused", [] { return message(AIServiceError::refused()); },
         "The agent declined this request: nothing was proposed. Change what you ask (a frozen field, the "
         "words "
         "to keep), then try again.",
         "L'agent a décliné cette demande : rien n'a été proposé. Change ta demande (un champ figé, les mots "
         "à "
         "garder), puis réessaie."},
        {"bad request", [] { return message(AIServiceError::badRequest()); },
         "Keldra’s server didn’t accept this request. Update Keldra, then try again.",
         "Le serveur d'Keldra n'a pas accepté cette demande. Mets Keldra à jour, puis réessaie."},
        {"warming up", [] { return message(AIServiceError::warmingUp()); },
         "Your first proposal isn’t ready yet: try again in a minute.",
         "Ta première proposition n'est pas encore prête : réessaie dans une minute."},
    });
}

// Several errors wrap a detail in a sentence: network() and unreadable() put it after a colon,
// refused() in parentheses, server() as a number. service() adds nothing around the text of the
// AIServiceError it carries.
TEST(StringsAI, MessageOfEachRequestError) {
    // Details such as notJSON() are themselves translated, so they are built inside the function,
    // along with the message around them. Built once outside, "not JSON" would stay in one
    // language for both checks. Plain details such as "timed out", "ideas" and "policy" pass
    // through unchanged in French. For refused(), what counts is whether a reason was given, not
    // whether it has any text: "" keeps the empty parentheses, and no argument drops them.
    expectBothLanguages({
        {"network", [] { return AIError::network("timed out").message(); }, "Network: timed out",
         "Réseau : timed out"},
        {"unreadable, not JSON", [] { return AIError::unreadable(Strings::AI::notJSON()).message(); },
         "The agent’s answer can’t be read: not JSON", "Réponse de l'agent illisible : pas du JSON"},
        {"unreadable list",
         [] { return AIError::unreadable(Strings::AI::listUnreadable("ideas")).message(); },
         "The agent’s answer can’t be read: list ideas unreadable",
         "Réponse de l'agent illisible : liste ideas illisible"},
        {"refused with a reason", [] { return AIError::refused("policy").message(); },
         "The agent declined the request (policy): nothing was proposed.",
         "L'agent a décliné la demande (policy) : rien n'a été proposé."},
        {"refused with an empty reason keeps its parentheses", [] { return AIError::refused("").message(); },
         "The agent declined the request (): nothing was proposed.",
         "L'agent a décliné la demande () : rien n'a été proposé."},
        {"refused without a reason", [] { return AIError::refused().message(); },
         "The agent declined the request: nothing was proposed.",
         "L'agent a décliné la demande : rien n'a été proposé."},
        {"server", [] { return AIError::server(500).message(); },
         "The agent answered with error 500: try again later.",
         "L'agent a répondu une erreur 500 : réessaie plus tard."},
        {"invalid request", [] { return AIError::invalidRequest(Strings::AI::unreadableSchema()).message(); },
         "The agent refused the request: unreadable JSON schema",
         "L'agent a refusé la demande : schéma JSON illisible"},
        {"service", [] { return AIError::service(AIServiceError::tooManyRequests()).message(); },
         "Too many requests at once: try again in a minute.",
         "Trop de demandes à la fois : réessaie dans une minute."},
        {"no text", [] { return AIError::noText().message(); }, "The agent answered without any text.",
         "L'agent a répondu sans texte."},
        {"truncated", [] { return AIError::truncated().message(); },
         "The agent’s answer was cut off before the end: nothing is kept.",
         "La réponse de l'agent a été coupée avant la fin : rien n'est gardé."},
        {"busy", [] { return AIError::busy().message(); },
         "The agent is overloaded: try again in a few minutes.",
         "L'agent est surchargé : réessaie dans quelques minutes."},
        {"too large", [] { return AIError::tooLarge().message(); },
         "The request is too long for the agent: nothing was sent.",
         "La demande est trop longue pour l'agent : rien n'a été envoyé."},
        {"field missing", [] { return Strings::AI::fieldMissing("description"); },
         "field description missing", "champ description absent"},
    });
}

// Texts that no table above covers. warmingUp() here is a notice that the first proposal is
// coming, with no full stop; the error of the same name in ServiceErrors asks the user to try
// again.
TEST(StringsAIService, SpotCheck) {
    // proposalNotJSON() is a fragment like notJSON(), in lower case and without a full stop, but
    // it names the proposal as what couldn't be read. The two have to stay separate texts.
    expectBothLanguages({
        {"this PC", [] { return Strings::AIService::thisMac(); }, "(this PC’s code)", "(le code de ce PC)"},
        {"may have counted", [] { return Strings::AIService::mayHaveCounted(); },
         "It may have counted as one of your proposals: the count shows again with the next answer.",
         "Elle a peut-être compté parmi tes propositions : le compte revient avec la prochaine réponse."},
        {"warming up", [] { return Strings::AIService::warmingUp(); },
         "Your first proposal will be ready in a moment",
         "Ta première proposition sera prête dans un instant"},
        {"proposal not JSON", [] { return Strings::AI::proposalNotJSON(); }, "the proposal is not JSON",
         "la proposition n'est pas du JSON"},
    });
}

}  // namespace StringsAITests
}  // namespace quorvel
