/*
 * Supplies the question, the buttons and the outcomes for moving the application into
 * Applications. detail() chooses its text from the placement, refused() from the kind of refusal,
 * and failed() wraps a reason given by the caller. The refusal and failure texts all end by asking
 * the user to drag the application there from the Finder, so a failed move still leaves a way
 * forward. move() is also quoted in the measuring texts, so its wording has to work inside a
 * sentence.
 */
#include "QuorvelCore/Strings/Move.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Move {

std::string title() {
    return pick("Move Keldra to Applications?", "Déplacer Keldra dans Applications ?");
}

std::string detail(const AppPlacement& placement) {
    // Only this kind has a folder worth showing.
    if (placement.kind() == AppPlacement::Kind::elsewhere)
        return pick("Keldra is running from “" + placement.folder() +
                        "”. It measures every day in the background only from your Applications folder. "
                        "Moved there, it opens again by itself; your data stays where it is.",
                    "Keldra tourne depuis « " + placement.folder() +
                        " ». Il ne mesure chaque jour, même fenêtre fermée, que depuis ton dossier "
                        "Applications. Une fois déplacé, il se rouvre tout seul ; tes données restent où "
                        "elles sont.");
    // Every other kind of placement gets this text, which covers both a disk image and a download
    // without telling them apart.
    return pick(
        "Keldra is running straight from its disk image or from a download. It measures every day in the "
        "background only from your Applications folder. Moved there, it opens again by itself; your data "
        "stays where it is.",
        "Keldra tourne directement depuis son image disque ou depuis un téléchargement. Il ne mesure "
        "chaque jour, même fenêtre fermée, que depuis ton dossier Applications. Une fois déplacé, il se "
        "rouvre tout seul ; tes données restent où elles sont.");
}

// Other texts name this button by calling this function; a copy of the wording elsewhere would
// drift from it.
std::string move() {
    return pick("Move to Applications", "Déplacer dans Applications");
}

std::string openItYourself() {
    return pick(
        "Keldra is now in Applications but couldn’t open again by itself: quit this window, then open it "
        "from Applications.",
        "Keldra est maintenant dans Applications mais n'a pas pu se rouvrir tout seul : quitte cette "
        "fenêtre, puis ouvre-le depuis Applications.");
}

std::string notNow() {
    return pick("Not Now", "Plus tard");
}

// Any kind other than nowhereToWrite is treated as an item already in the way, and its url is then
// read for the name.
std::string refused(const AppMove::Refusal& refusal) {
    if (refusal.kind == AppMove::Refusal::Kind::nowhereToWrite)
        return pick(
            "Neither Applications folder can be written to: drag Keldra into Applications from the Finder.",
            "Aucun dossier Applications n'accepte l'écriture : fais glisser Keldra dans Applications depuis "
            "le Finder.");
    std::string_view path = refusal.url;
    // An application is a folder, so its url may end in a slash; left there, the search below
    // would find that slash and give an empty name. ".../Applications/Keldra.app/" becomes
    // ".../Applications/Keldra.app", and then "Keldra.app". The size test stops the loop at a lone
    // "/".
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    // Without any slash the whole text is the name. Otherwise slash + 1 is at most the size, which
    // substr accepts.
    const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    return pick("Another app named “" + name +
                    "” is already in Applications, and Keldra leaves it alone: drag Keldra into "
                    "Applications from the Finder.",
                "Une autre app nommée « " + name +
                    " » est déjà dans Applications, et Keldra n'y touche pas : fais glisser Keldra dans "
                    "Applications depuis le Finder.");
}

// The reason sits in brackets in mid-sentence, so a short phrase without a full stop fits best.
std::string failed(std::string_view reason) {
    return pick(
        fmt::format("Couldn’t move Keldra ({}): drag it into Applications from the Finder.", reason),
        fmt::format(
            "Impossible de déplacer Keldra ({}) : fais-le glisser dans Applications depuis le Finder.",
            reason));
}

}  // namespace quorvel::Strings::Move
