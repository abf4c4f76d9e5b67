/*
 * Composes the labels and lines of a proposal written out as text, each function giving an English
 * and a French wording to pick, which returns the one for the interface language. Most values
 * arrive as finished text and are joined by plain concatenation, so grouping digits or formatting
 * a price is up to the caller. No state is kept and most lines stand alone. The cost line is the
 * exception: it is joined from several functions, whose later pieces bring their own leading space
 * or colon.
 */
#include "QuorvelCore/Strings/ProposalText.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::ProposalText {

// Only the words before the day change with the language. The other values go in untouched, so a
// localized country name or day has to be passed in that form.
std::string header(const std::string& app, const std::string& store, const std::string& country,
                   const std::string& locale, const std::string& day) {
    return pick(app + " · " + store + " · " + country + " (" + locale + ") · measurements of " + day,
                app + " · " + store + " · " + country + " (" + locale + ") · mesures du " + day);
}

std::string live() {
    return pick("Live:", "En ligne :");
}

// Stands for a value that can't be known without the store connection, whereas neverRead() stands
// for one that hasn't been read.
std::string keywordsUnknown() {
    return pick("unknown (private: App Store Connect not connected)",
                "inconnu (privé : App Store Connect non connecté)");
}

std::string neverRead() {
    return pick("never read", "jamais lu");
}

std::string proposal() {
    return pick("Proposal:", "Proposition :");
}

std::string added(const std::string& words) {
    return pick("+ added: " + words, "+ ajoutés : " + words);
}

std::string removed(const std::string& words) {
    return pick("− removed: " + words, "− retirés : " + words);
}

std::string frozen(const std::string& fields) {
    return pick("Frozen fields: " + fields, "Champs figés : " + fields);
}

std::string targets() {
    return pick("Targeted keywords:", "Mots visés :");
}

std::string dropped() {
    return pick("Keywords left aside:", "Mots laissés de côté :");
}

std::string removedFromLive() {
    return pick("Keywords removed from the live text:", "Mots retirés du texte en ligne :");
}

std::string reasoning() {
    return pick("The agent’s reasoning (an opinion, not a measurement):",
                "Raisonnement de l'agent (un avis, pas une mesure) :");
}

std::string checks() {
    return pick("The code’s checks:", "Contrôles du code :");
}

std::string nothingToReport() {
    return pick("  ✓ nothing to report", "  ✓ rien à signaler");
}

std::string preparable() {
    return pick("Can be prepared in the store.", "Peut être préparée dans le store.");
}

std::string notPreparable() {
    return pick("Can’t be prepared: an issue is blocking.", "Ne peut pas être préparée : un point bloque.");
}

std::string suggested() {
    return pick("suggested by the store", "suggéré par le store");
}

std::string notMeasuredYet() {
    return pick("not measured yet", "pas encore mesuré");
}

std::string popularity(const std::string& value) {
    return pick("popularity " + value, "popularité " + value);
}

std::string unknownPopularity() {
    return pick("popularity unknown", "popularité inconnue");
}

std::string competition(const std::string& value) {
    return pick("competition " + value, "concurrence " + value);
}

std::string inDescription(int64_t n) {
    // Zero gets its own wording instead of "×0". Any other count follows the sign, which needs no
    // plural: 1 gives "long description ×1", 3 gives "long description ×3".
    if (n == 0)
        return pick("absent from the long description", "absent de la description longue");
    return pick("long description ×" + std::to_string(n), "description longue ×" + std::to_string(n));
}

std::string calls(int64_t n) {
    if (n == 1)
        return pick("1 call", "1 appel");
    return pick(std::to_string(n) + " calls", std::to_string(n) + " appels");
}

std::string proposedIn(const std::string& callsText) {
    return pick("Proposed in " + callsText, "Proposée en " + callsText);
}

// The leading space is part of the text, because this follows proposedIn() directly.
std::string otherModel() {
    return pick(" (another model answered)", " (un autre modèle a répondu)");
}

// All four parameters have the same type, so a swapped pair still compiles: `cached` is what was
// put into the cache, `fromCache` what was read back. With "1,200", "800", "300" and "450" the
// English text is ": 1,200 tokens sent (800 cached, 300 read from the cache) · 450 tokens
// written".
std::string usage(const std::string& sent, const std::string& cached, const std::string& fromCache,
                  const std::string& written) {
    return pick(": " + sent + " tokens sent (" + cached + " cached, " + fromCache +
                    " read from the cache) · " + written + " tokens written",
                " : " + sent + " jetons envoyés (" + cached + " mis en cache, " + fromCache +
                    " relus du cache) · " + written + " jetons écrits");
}

std::string tokens(const std::string& count) {
    return pick(count + " tokens", count + " jetons");
}

std::string estimate(const std::string& value) {
    return pick("≈ " + value + " (estimate)", "≈ " + value + " (estimation)");
}

// Opens with a space so that it can follow other text, unlike estimate(), which starts at the "≈"
// sign.
std::string estimateFrom(const std::string& value) {
    return pick(" ≈ " + value + " (estimate, from the published prices)",
                " ≈ " + value + " (estimation, d'après les tarifs publiés)");
}

// `countries` is already a joined list; `n` is not printed and only picks the ending, so it must
// agree with that list: 2 gives "for both", 3 gives "for all of them".
std::string shared(const std::string& countries, const std::string& locale, int64_t n) {
    if (n == 2)
        return pick("On Google Play, " + countries + " show the same listing (" + locale +
                        "): one proposal for both.",
                    "Sur Google Play, " + countries + " montrent la même fiche (" + locale +
                        ") : une seule proposition pour les deux.");
    return pick("On Google Play, " + countries + " show the same listing (" + locale +
                    "): one proposal for all of them.",
                "Sur Google Play, " + countries + " montrent la même fiche (" + locale +
                    ") : une seule proposition pour tous.");
}

}  // namespace quorvel::Strings::ProposalText
