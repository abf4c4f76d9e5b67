/*
 * Returns finished interface texts by value: a function fills in its arguments, if it has any, and
 * hands pick the English wording first and the French second. A word spelled alike in both
 * languages, such as "Google Play" or "Store", is returned without pick. No state is kept and no
 * function here calls another, so they can be used in any order. A change of meaning has to be
 * made in both wordings together.
 */
#include "QuorvelCore/Strings/Devices.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Count.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Devices {

// The switch has no default, so a compiler that checks enum switches can point out a store added
// later without a badge.
std::string alsoOn(Store store) {
    switch (store) {
        case Store::appStore:
            return pick("Also on iPhone", "Aussi sur iPhone");
        case Store::iPad:
            return pick("Also on iPad", "Aussi sur iPad");
        case Store::mac:
            return pick("Also on the Mac", "Aussi sur Mac");
        case Store::googlePlay:
            return "Google Play";
    }
    // Reached for a value that is none of the stores named above; running off the end instead
    // would be undefined behaviour.
    return "Google Play";
}

std::string nowAlsoOn(std::string_view name, Store store, int64_t keywords) {
    // Copied because a string_view can't be joined to a literal with +.
    const std::string who(name);
    const std::string where = device(store);
    // No noun follows the count in either sentence, so this text has to bring its own, as in "its
    // 12 keywords from today".
    const std::string count = Count::keywords(keywords);
    return pick(who + " is measured on the " + where + " too, its " + count + " from today.",
                who + " est aussi mesurée sur " + where + ", ses " + count + " dès aujourd'hui.");
}

std::string notOutTitle() {
    return pick("An App Not Out Yet", "Une app pas encore sortie");
}

std::string notOutNote() {
    return pick(
        "Its keywords are measured from today: who holds them, how hard they are, what the store suggests. "
        "Its own ranks start the day the store shows it.",
        "Ses mots-clés sont mesurés dès aujourd'hui : qui les tient, leur difficulté, ce que le store "
        "suggère. Ses propres rangs commencent le jour où le store la montre.");
}

// The parameters called name in nowAlsoOn, linked and addedNotOut hide this function inside their
// bodies, just as the store parameters hide store().
std::string name() {
    return pick("Its name", "Son nom");
}

std::string storeID() {
    return pick("Its id, if you have one", "Son identifiant, si tu en as un");
}

std::string storeIDHelp() {
    return pick(
        "The Apple ID App Store Connect gave it, or its Google Play package. Without one, link it the day "
        "it's out.",
        "L'identifiant Apple qu'App Store Connect lui a donné, ou son package Google Play. Sans, relie-la le "
        "jour où elle sort.");
}

std::string notAStoreID(Store store) {
    // Any other store gets the App Store wording below. Both texts start in lower case and have no
    // full stop, so they fit as a clause in a longer sentence.
    if (store == Store::googlePlay)
        return pick("its id isn’t a Google Play package name, such as com.example.app",
                    "son identifiant n'est pas un nom de package Google Play, comme com.example.app");
    return pick(
        "its id isn’t an App Store id: the Apple ID App Store Connect gave it is only digits",
        "son identifiant n'est pas un identifiant App Store : l'identifiant Apple qu'App Store Connect "
        "lui a donné n'a que des chiffres");
}

std::string store() {
    return "Store";
}

std::string notOut() {
    return pick("Not out yet", "Pas encore sortie");
}

std::string itsOut() {
    return pick("It's Out: Link It", "Elle est sortie : la relier");
}

std::string linkPlaceholder() {
    return pick("Its store link or id", "Son lien ou son identifiant");
}

std::string link() {
    return pick("Link", "Relier");
}

// Both parameters are string_views, so swapping them still compiles: the name comes first, then
// the id it is now linked to.
std::string linked(std::string_view name, std::string_view id) {
    return pick(fmt::format("{} is now {}: its keywords and history stay.", name, id),
                fmt::format("{} est maintenant {} : ses mots-clés et son historique restent.", name, id));
}

std::string addedNotOut(std::string_view name) {
    return pick(fmt::format("{} added, not out yet: track its keywords below.", name),
                fmt::format("{} ajoutée, pas encore sortie : suis ses mots-clés plus bas.", name));
}

std::string nameNeeded() {
    return pick("Give it a name.", "Donne-lui un nom.");
}

std::string overviewNotOut() {
    return pick("Not out yet: its keywords are measured, its own ranks start the day the store shows it.",
                "Pas encore sortie : ses mots-clés sont mesurés, ses propres rangs commencent le jour où le "
                "store la montre.");
}

}  // namespace quorvel::Strings::Devices
