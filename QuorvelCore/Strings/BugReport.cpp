/*
 * Writes the texts around a bug report as English and French pairs and lets pick answer with one
 * of them. The functions share no state and don't call one another, so the caller decides the
 * order of the questions and context lines in the e-mail. Values passed in, such as a version or a
 * page name, go into both languages unchanged and must already read well in the user's language.
 * The support address is read from MakerAddresses wherever it appears, which keeps the button's
 * help and the notices in agreement.
 */
#include "QuorvelCore/Strings/BugReport.h"

#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/MakerAddresses.h"

namespace quorvel::Strings::BugReport {

std::string subject(std::string_view version) {
    // A string_view can't be joined to a literal with +, so it is copied into a string first.
    const std::string text(version);
    return pick("Bug in Keldra " + text, "Bug dans Keldra " + text);
}

std::string happened() {
    return pick("What happened?", "Que s'est-il pass\u00e9 ?");
}

std::string expected() {
    return pick("What did you expect?", "Qu'est-ce que tu attendais ?");
}

std::string steps() {
    return pick("Steps to reproduce (if you know them):",
                "\u00c9tapes pour le reproduire (si tu les connais) :");
}

std::string contextHeader() {
    return pick(
        "Added by Keldra to help us understand (change or delete anything):",
        "Ajout\u00e9 par Keldra pour nous aider \u00e0 comprendre (modifie ou efface ce que tu veux) :");
}

std::string interface(std::string_view interface, const std::optional<std::string>& region) {
    std::string text = pick("Interface: ", "Interface : ") + std::string(interface);
    // Tests that a region was given, not that it has text: an empty string would still add the
    // label. Label and region come from separate pick calls, so the language must not change in
    // between.
    if (region)
        text += pick(" \u00b7 region ", " \u00b7 r\u00e9gion ") + *region;
    return text;
}

// All four parameters have the same type, so swapped arguments compile without a word. The numbers
// are plain digits with no grouping: 12000 keywords reads "12000 keywords".
std::string apps(int64_t mine, int64_t others, int64_t keywords, int64_t countries) {
    const std::string m = std::to_string(mine);
    const std::string o = std::to_string(others);
    const std::string k = std::to_string(keywords);
    const std::string c = std::to_string(countries);
    return pick(
        "Apps: " + m + " yours, " + o + " followed \u00b7 " + k + " keywords \u00b7 " + c + " countries",
        "Applis : " + m + " \u00e0 toi, " + o + " suivies \u00b7 " + k + " mots-cl\u00e9s \u00b7 " + c +
            " pays");
}

std::string lastMeasurement(std::string_view text) {
    const std::string value(text);
    return pick("Last measurement: " + value, "Derni\u00e8re mesure : " + value);
}

std::string page(std::string_view name) {
    const std::string value(name);
    return pick("Page on screen: " + value, "Page \u00e0 l'\u00e9cran : " + value);
}

std::string button() {
    return pick("Report a Bug", "Signaler un bug");
}

std::string buttonHelp() {
    const std::string address(MakerAddresses::support);
    return pick("Opens an email to " + address +
                    " with what Keldra knows of this PC, for context. You read it "
                    "before sending.",
                "Ouvre un e-mail à " + address +
                    " avec ce qu'Keldra sait de ce PC, pour le contexte. Tu le relis "
                    "avant d'envoyer.");
}

std::string opened() {
    return pick("Your mail app opens with the report: say what happened, then send it.",
                "Ton app de mail s'ouvre avec le rapport : dis ce qui s'est passé, puis envoie-le.");
}

// The address is spelled out because the user has to start the e-mail by hand in this case.
std::string copied() {
    const std::string address(MakerAddresses::support);
    return pick("No mail app opened: the report is copied. Paste it into an email to " + address + ".",
                "Aucune app de mail ne s'est ouverte : le rapport est copié. Colle-le dans un e-mail à " +
                    address + ".");
}

std::string notCopied() {
    const std::string address(MakerAddresses::support);
    return pick("No mail app opened and the report couldn\u2019t be copied. Write to " + address +
                    " and say what happened.",
                "Aucune app de mail ne s'est ouverte et le rapport n'a pas pu être copié. Écris à " +
                    address + " et dis ce qui s'est passé.");
}

}  // namespace quorvel::Strings::BugReport
