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

}  // namespace quorvel::Strings::StoreHistory
