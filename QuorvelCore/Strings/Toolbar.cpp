#include "QuorvelCore/Strings/Toolbar.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Toolbar {

std::string copyTable() {
    return pick("Copy Table", "Copier le tableau");
}

std::string saveForSpreadsheets() {
    return pick("Save for Excel, Numbers or Sheets…", "Enregistrer pour Excel, Numbers ou Sheets…");
}

std::string exportButton() {
    return pick("Export", "Exporter");
}

std::string exportHelp() {
    return pick("Take this page’s figures into a spreadsheet",
                "Reprendre les chiffres de cette page dans un tableur");
}

std::string measuring() {
    return pick("Measuring…", "Mesure en cours…");
}

std::string measureNow() {
    return pick("Measure Now", "Mesurer maintenant");
}

std::string measuringInBackground() {
    return pick("Measuring in the background: the results fill in as each search comes back.",
                "La mesure tourne en tâche de fond : les résultats arrivent à chaque recherche.");
}

std::string alreadyMeasuring() {
    return pick("A measurement is already running: its results fill in as it goes.",
                "Une mesure tourne déjà : ses résultats arrivent au fil de l'eau.");
}

std::string measuredOffline() {
    return pick(
        "No connection: the measurement stopped. It goes on by itself once the PC is back online.",
        "Pas de connexion : la mesure s'est arrêtée. Elle reprend toute seule une fois le PC reconnecté.");
}

std::string measureFailed(std::string_view error) {
    return pick(fmt::format("The measurement stopped: {}", error),
                fmt::format("La mesure s'est arrêtée : {}", error));
}

std::string measureHelp() {
    return pick("Runs the day’s measurement now; it picks up where it left off.",
                "Lance la mesure du jour maintenant ; elle reprend où elle en est.");
}

std::string exportHistory() {
    return pick("Export All History…", "Exporter tout l'historique…");
}

std::string notTracked(std::string_view store) {
    return pick(fmt::format("{}: not tracked for this app", store),
                fmt::format("{} : pas suivi pour cette app", store));
}

}  // namespace quorvel::Strings::Toolbar
