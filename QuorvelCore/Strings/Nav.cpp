/*
 * Returns the navigation labels in the user's language, mostly by handing an English and a French
 * text to pick(). The functions keep no state and can be called in any order. The counted helps
 * handle one separately, because the noun changes with the number.
 */
#include "QuorvelCore/Strings/Nav.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Keywords.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Nav {

std::string overview() {
    return pick("Overview", "Vue d'ensemble");
}

// Taken from the keywords texts, so the sidebar item and that title can't drift apart.
std::string keywords() {
    return Strings::Keywords::title();
}

std::string competitors() {
    return pick("Competitors", "Concurrents");
}

std::string traffic() {
    return pick("Traffic", "Trafic");
}

std::string improve() {
    return pick("Improve", "Améliorer");
}

std::string toDo() {
    return pick("To Do", "À faire");
}

std::string findKeywords() {
    return pick("Find Keywords", "Trouver des mots-clés");
}

std::string yourListing() {
    return pick("Your Listing", "Ta fiche");
}

std::string settings() {
    return pick("Settings", "Réglages");
}

std::string addOrRemoveApps() {
    return pick("Add or Remove Apps…", "Ajouter ou retirer des apps…");
}

std::string switchApp() {
    return pick("Switch to another app", "Passer à une autre app");
}

std::string yourApps() {
    return pick("Your Apps", "Tes apps");
}

std::string competitor() {
    return pick("Competitor", "Concurrent");
}

// Both flags give "App Store · Google Play". The names are the same in both languages, so pick()
// isn't needed.
std::string platforms(bool appStore, bool googlePlay) {
    if (!appStore)
        return "Google Play";
    return googlePlay ? "App Store · Google Play" : "App Store";
}

// Zero takes the plural form: "0 keywords tracked".
std::string keywordsHelp(int64_t n) {
    if (n == 1)
        return pick("1 keyword tracked", "1 mot-clé suivi");
    return pick(fmt::format("{} keywords tracked", n), fmt::format("{} mots-clés suivis", n));
}

// Same rule as keywordsHelp(); in French the participle changes along with the noun.
std::string toDoHelp(int64_t n) {
    if (n == 1)
        return pick("1 change suggested by your measurements", "1 changement suggéré par tes mesures");
    return pick(fmt::format("{} changes suggested by your measurements", n),
                fmt::format("{} changements suggérés par tes mesures", n));
}

}  // namespace quorvel::Strings::Nav
