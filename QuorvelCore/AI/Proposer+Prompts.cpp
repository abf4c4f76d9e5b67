// The exact French texts the proposer sends: the system prompt, the user prompt with the facts and
// the repair section, and the answer schema.
#include "QuorvelCore/AI/Proposer.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Proposer {

namespace {

// The prompt pieces are joined with nothing between them, so each carries its own spaces and line
// feeds. This one stops in the middle of a sentence, on a space, and the quoted name of the
// estimate completes it. Its sentence starting with "Tu proposes la fiche" is also a search text
// in notOutChanges, so the two must change together.
constexpr std::string_view opening =
    "Tu es l'assistant d'Keldra, un outil qui mesure chaque jour la place d'une app dans les recherches de "
    "l'App Store et de Google Play. Tu proposes la fiche d'une app pour une langue d'un store, à partir des "
    "seules mesures qu'Keldra te donne en JSON.\n\nRègles absolues :\n- N'invente aucun chiffre : ni volume "
    "de recherche, ni popularité, ni position. popularity est le chiffre d'Apple : null, il est inconnu, ne "
    "le devine pas, ne l'estime pas.\n- estimate est l'estimation de demande d'Keldra, de 5 à 95, tirée des "
    "suggestions du store (basis dit comment) : moins il faut taper de lettres avant que le store suggère la "
    "recherche, et plus elle y monte haut, plus elle est cherchée ; 5 : jamais suggérée. Dans les "
    "explications, appelle-la ";
// The instructions are French in both cases; only the term the model is told to use in its
// explanations follows the language of those explanations.
constexpr std::string_view estimateFrench = "« estimation de demande »";
constexpr std::string_view estimateEnglish = "« demand estimate »";
// Starts with the comma that continues the sentence after the quoted term, and ends on a space so
// that the store's limits follow in the same bullet. The bullets on the live text and on the brand
// are search texts of notOutChanges and must match it to the character.
constexpr std::string_view afterEstimate =
    ", jamais comme la popularité d'Apple ni comme un volume de recherche. Quand popularity existe, elle "
    "passe avant.\n- Le texte en ligne (live, et le champ mots-clés quand il est connu) est le point de "
    "départ. Préfère ajouter que retirer. Un mot en ligne n'est retiré que pour une raison mesurée : mets-le "
    "dans removed, avec le factId d'une mesure qui le concerne et la raison tirée de cette mesure. Un mot "
    "qu'Keldra ne mesure pas est inconnu, pas inutile : garde-le.\n- suggestions : pour chaque début de "
    "recherche (prefix), les complétions que le store montre quand on le tape, dans son ordre. C'est ce que "
    "les gens voient en tapant ; ce n'est pas un volume de recherche, ne l'appelle jamais ainsi. suggested "
    "dit si le store suggère un mot suivi. Préfère les mots que le store suggère ; un mot visé que le store "
    "ne suggère pour aucun de ses débuts est une cible faible : dis-le.\n- Chaque mot visé (targets) et "
    "chaque mot abandonné (dropped) cite l'id de sa mesure dans factId. Un mot qu'Keldra ne mesure pas "
    "encore a factId 0, et tu dis pourquoi tu le proposes sans mesure.\n- Un mot visé doit apparaître en "
    "entier dans le texte proposé.\n- Garde la marque (le champ app) au début du nom ou du titre.\n- Écris "
    "la fiche dans la langue de la fiche (locale), naturellement.\n- Limites en caractères, comptées par le "
    "code, qui refuse tout dépassement. ";
// The closing line feed is needed because the rules that follow begin directly with their bullet.
constexpr std::string_view playLimits = "Google Play : titre 30, description courte 80 caractères.\n";
constexpr std::string_view appleLimits =
    "App Store : nom 30, sous-titre 30, champ mots-clés 100 caractères.\n";
// Ends without a line feed, as appleRules does, because beforeLanguage opens with one.
constexpr std::string_view playRules =
    "- Titre : pas d'emoji, pas de capitales sauf la marque, aucun mot de classement, de prix ou de "
    "promotion (meilleur, n°1, gratuit, best, top, free…).\n- La description courte se lit comme une phrase "
    "pour un humain, pas comme une liste de mots-clés.\n- Le titre pèse le plus dans la recherche, puis la "
    "description courte. Une bonne place ne vaut que par la demande de sa recherche : quand le titre tient "
    "un mot dont la demande est au plancher et qu'un mot mesuré à plus forte demande est atteignable "
    "(concurrence faible ou moyenne), le titre peut changer pour lui ; dis-le dans why avec les deux "
    "mesures.\n- descriptionLength et inDescription : Google lit aussi la description longue en ligne, sa "
    "longueur en caractères et, pour chaque mot suivi, combien de fois il y figure (0 : absent ; null : pas "
    "lue). Tu ne proposes que le titre et la description courte : dans why, nomme les mots visés absents de "
    "la description longue, à y ajouter dans des phrases naturelles.";
// The keep list in this text asks for each of its words as a separate term of the keyword field,
// and they use up part of its 100 characters.
constexpr std::string_view appleRules =
    "- Champ mots-clés (invisible pour les clients) : des termes séparés par des virgules, sans espace "
    "autour des virgules ; des espaces sont permis à l'intérieur d'une expression. Pas de mot répété, pas le "
    "pluriel d'un mot déjà présent, pas le mot « app », jamais le nom d'une app concurrente (les apps du top "
    "10 fourni).\n- Les mots de la liste keep restent dans le champ mots-clés, chacun comme un terme à part "
    ": des pages produit personnalisées s'en servent. Ils comptent dans les 100 caractères.\n- Le nom et le "
    "sous-titre se lisent comme une phrase pour un humain, pas comme une liste de mots-clés.\n- Le nom pèse "
    "le plus dans la recherche, puis le sous-titre, puis le champ mots-clés. Une bonne place ne vaut que par "
    "la demande de sa recherche : quand le nom tient un mot dont la demande est au plancher et qu'un mot "
    "mesuré à plus forte demande est atteignable (concurrence faible ou moyenne), le nom peut changer pour "
    "lui ; dis-le dans why avec les deux mesures.";
// Ends on "en " so that the language name completes the sentence, which closing then continues
// with a comma.
constexpr std::string_view beforeLanguage =
    "\n- why : trois à cinq phrases courtes qui citent les mesures (position, mouvement sur 7 jours, "
    "concurrence, popularité ou estimation de demande quand elle est connue) pour expliquer les choix. Pas "
    "de promesse de résultat.\n- Toutes les explications sont en ";
constexpr std::string_view languageFrench = "français";
constexpr std::string_view languageEnglish = "anglais";
// Holds two search texts of notOutChanges: the end of the sentence on close synonyms, and the last
// two bullets, taken together with the line feed between them. The promise to send the refusals
// back once fits ProposalText, which counts two calls for a repaired proposal.
constexpr std::string_view closing =
    ", quelle que soit la langue de la fiche : why, et le why de chaque mot visé ou abandonné. Seuls les "
    "textes de la fiche sont dans sa langue.\n- Les champs de frozen sont figés : recopie-les tels qu'ils "
    "sont en ligne, au caractère près, et optimise les autres champs autour d'eux.\n- Les caractères "
    "inutilisés sont perdus : remplis chaque champ près de sa limite, d'abord avec des mots mesurés et "
    "pertinents, puis avec des synonymes proches des mots déjà en ligne. N'invente jamais de mesure.\n- "
    "Garde ce qui marche : un mot où l'app est déjà bien placée peut rester où il est.\n- Ne change pas tout "
    "pour changer : chaque modification doit servir un mot mesuré.\n\nLe code vérifie ta réponse. S'il "
    "refuse quelque chose, il te renvoie la liste une fois : corrige ces points-là sans rien inventer.";
// With country "fr" and locale "fr-FR", these pieces give "Fiche à proposer : ", the store's name,
// " · pays FR · langue fr-FR." and then the facts.
constexpr std::string_view userOpening = "Fiche à proposer : ";
constexpr std::string_view userCountry = " · pays ";
constexpr std::string_view userLocale = " · langue ";
constexpr std::string_view userFacts = ".\n\nMesures d'Keldra (JSON) :\n";
// The pieces from here to correct appear only in a repair request.
constexpr std::string_view previousHead = "\n\nTa proposition précédente : ";
constexpr std::string_view refusedHead = "\nLe code l'a refusée pour ces raisons :\n";
constexpr std::string_view correct = "\nCorrige ces points sans rien inventer.";

// Resumes the search after the inserted text, so a replacement that contains the search text is
// not replaced again. `from` must not be empty, since an empty text is found at every position and
// the loop would go on inserting. A text that is not found leaves the prompt as it was, without
// any error.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

JSON stringType() {
    JSON type = JSON::object();
    type["type"] = "string";
    return type;
}

// One entry about a word: the word, the id of the measure behind it and the reason. factId is
// required even for a word without a measure, for which the system prompt asks for 0. Other keys
// are ruled out by additionalProperties.
JSON targetItem() {
    JSON properties = JSON::object();
    properties["word"] = stringType();
    JSON integer = JSON::object();
    integer["type"] = "integer";
    properties["factId"] = std::move(integer);
    properties["why"] = stringType();
    JSON item = JSON::object();
    item["type"] = "object";
    item["properties"] = std::move(properties);
    item["required"] = JSON::array({"word", "factId", "why"});
    item["additionalProperties"] = false;
    return item;
}

JSON arrayOf(JSON items) {
    JSON array = JSON::object();
    array["type"] = "array";
    array["items"] = std::move(items);
    return array;
}

}  // namespace

// Pairs of a sentence in the system prompt and its wording for an app that is not out yet. The
// first text must equal the prompt's to the character, spaces and line feeds included, or the pair
// does nothing. The five search texts come from opening, afterEstimate and closing, which both
// stores share, so one list serves both.
const std::vector<std::pair<std::string, std::string>>& notOutChanges() {
    static const std::vector<std::pair<std::string, std::string>> pairs = {
        {"Tu proposes la fiche d'une app pour une langue d'un store, à partir des seules mesures qu'Keldra "
         "te donne en JSON.",
         "Tu proposes la fiche d'une app pas encore sortie pour une langue d'un store, à partir de ce "
         "qu'elle fait (brief, les mots de son auteur) et des seules mesures qu'Keldra te donne en JSON."},
        {"- Le texte en ligne (live, et le champ mots-clés quand il est connu) est le point de départ. "
         "Préfère ajouter que retirer. Un mot en ligne n'est retiré que pour une raison mesurée : mets-le "
         "dans removed, avec le factId d'une mesure qui le concerne et la raison tirée de cette mesure. Un "
         "mot qu'Keldra ne mesure pas est inconnu, pas inutile : garde-le.",
         "- L'app n'est pas encore sortie : il n'y a pas de fiche en ligne (live est vide) ni rien à retirer "
         "(removed reste vide). brief dit ce que fait l'app : la fiche le dit, sans rien promettre ni "
         "affirmer qu'il ne dise."},
        {"- Garde la marque (le champ app) au début du nom ou du titre.",
         "- Le champ app est un nom de travail, que personne ne cherche encore : garde-le dans le nom ou le "
         "titre s'il sert, sinon propose mieux ; il n'a pas à venir en premier."},
        {"puis avec des synonymes proches des mots déjà en ligne.",
         "puis avec des mots proches de ce que fait l'app (brief)."},
        {"- Garde ce qui marche : un mot où l'app est déjà bien placée peut rester où il est.\n- Ne change "
         "pas tout pour changer : chaque modification doit servir un mot mesuré.",
         "- description : la description longue de la fiche, dans sa langue, 4000 caractères au plus. Elle "
         "dit ce que fait l'app d'après brief, en paragraphes courts écrits pour un humain ; les mots visés "
         "y figurent dans des phrases naturelles, jamais en liste de mots-clés ; aucune promesse de "
         "résultat, aucun chiffre inventé."},
    };
    return pairs;
}

// Joins the pieces in a fixed order, each choice resting on the store or on the language of the
// explanations. The order matters because several sentences run across two or three pieces.
std::string system(Store store, UILanguage explanations, bool notOut) {
    const bool play = store == Store::googlePlay;
    const bool english = explanations == UILanguage::en;
    std::string prompt;
    prompt += opening;
    prompt += english ? estimateEnglish : estimateFrench;
    prompt += afterEstimate;
    prompt += play ? playLimits : appleLimits;
    prompt += play ? playRules : appleRules;
    prompt += beforeLanguage;
    prompt += english ? languageEnglish : languageFrench;
    prompt += closing;
    // Runs on the joined text, so a pair applies whichever piece holds its sentence. The pairs run
    // in list order, and a later one also searches the text an earlier one put in.
    if (notOut) {
        for (const auto& [from, to] : notOutChanges())
            replaceAll(prompt, from, to);
    }
    return prompt;
}

// Builds both requests: the first with the facts alone, the second with the same facts followed by
// the refused texts and the reasons.
std::string user(const FactsPack& pack, const std::optional<Answer>& previous,
                 const std::vector<RuleFinding>& findings) {
    std::string prompt;
    prompt += userOpening;
    prompt += displayName(pack.store);
    prompt += userCountry;
    prompt += uppercased(pack.country);
    prompt += userLocale;
    prompt += pack.locale;
    prompt += userFacts;
    // Sorted keys keep the order of the fields the same from one request to the next.
    prompt += writeJSON(JSON(pack.forAI()), JSONStyle::sortedKeys());
    // A first request ends here, and findings is not read for it.
    if (!previous)
        return prompt;
    // Only the slot texts of the previous answer go back, under the same keys as in the answer
    // schema; its targets, lists and reasons are left out.
    JSON texts = JSON::object();
    for (ListingSlot slot : slotsFor(pack.store))
        texts[std::string(storedValue(slot))] = previous->text.text(slot);
    prompt += previousHead;
    prompt += writeJSON(texts, JSONStyle::sortedKeys());
    prompt += refusedHead;
    // The messages are built under a French override, so the reasons match the rest of the prompt
    // whatever language the interface uses.
    Strings::scoped.withValue(std::optional<UILanguage>(UILanguage::fr), [&] {
        bool first = true;
        for (const RuleFinding& finding : findings) {
            // Advice does not refuse an answer, so it is kept out of the list of reasons.
            if (finding.severity == Severity::advice)
                continue;
            if (!first)
                prompt += "\n";
            // Cleared only after the advice test, so skipped findings at the start leave no blank
            // line before the first reason.
            first = false;
            prompt += "- " + finding.message();
        }
    });
    prompt += correct;
    return prompt;
}

// Describes the answer as one object in which every property is also required. A new property has
// to be added both to properties and to required to keep that rule. Slot keys come from
// storedValue, so Google Play and the Apple stores get different ones.
std::string schema(Store store, bool describes) {
    JSON properties = JSON::object();
    JSON required = JSON::array();
    for (ListingSlot slot : slotsFor(store)) {
        properties[std::string(storedValue(slot))] = stringType();
        required.push_back(std::string(storedValue(slot)));
    }
    // This key matches the description bullet that notOutChanges puts into the system prompt, the
    // only place where the prompt asks for that text.
    if (describes) {
        properties["description"] = stringType();
        required.push_back("description");
    }
    // The three lists share one entry shape and are required even when there is nothing to say, in
    // which case the model sends an empty array. That is how removed stays empty for an app that
    // is not out.
    for (const char* list : {"targets", "dropped", "removed"}) {
        properties[list] = arrayOf(targetItem());
        required.push_back(list);
    }
    // The overall why is a list of plain sentences, unlike the why inside each entry, which is a
    // single string.
    properties["why"] = arrayOf(stringType());
    required.push_back("why");
    JSON root = JSON::object();
    root["type"] = "object";
    root["properties"] = std::move(properties);
    root["required"] = std::move(required);
    root["additionalProperties"] = false;
    // A JSONError does not reach the caller, who gets an empty string in place of a schema.
    try {
        return writeJSON(root, JSONStyle::sortedKeys());
    } catch (const JSONError&) {
        return {};
    }
}

}  // namespace quorvel::Proposer
