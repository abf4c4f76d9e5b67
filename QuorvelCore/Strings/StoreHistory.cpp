#include "QuorvelCore/Strings/StoreHistory.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::StoreHistory {

std::string title() {
    return pick("Traffic", "Trafic");
}

std::string month() {
    return pick("Month", "Mois");
}

std::string searchImpressions() {
    return pick("Search Impressions", "Vues en recherche");
}

std::string pageViews() {
    return pick("Page Views", "Pages vues");
}

std::string firstDownloads() {
    return pick("First Downloads", "Premiers téléchargements");
}

std::string visitors() {
    return pick("Visitors", "Visiteurs");
}

std::string acquisitions() {
    return pick("Installs", "Installations");
}

std::string field() {
    return pick("Field", "Champ");
}

std::string before() {
    return pick("Before", "Avant");
}

std::string after() {
    return pick("After", "Après");
}

std::string competitorLead() {
    return pick(
        "Each version of this app's listing that the store and the Internet Archive kept, and when it "
        "changed.",
        "Chaque version de la fiche de cette app que le store et l'Internet Archive ont gardée, et quand "
        "elle a changé.");
}

}  // namespace quorvel::Strings::StoreHistory
