#pragma once
// Texts of the niche finder: its progress, how a run ended, and the names of the categories it reads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Catalogue/NicheProgress.h"

namespace quorvel::Strings::Niche {

// The game genres by their own names; every other id as the charts name it.
std::string category(int64_t genre);
std::string title();
std::string lead();
std::string oncePerDay();
std::string country();
std::string category();
std::string kindsOfGames();
std::string find();
std::string goOn();
std::string stop();
// The step under way (done + 1), never past the total nor below 1; the total as given.
std::string progress(const NicheProgress& progress);
// Nothing for a run that finished.
std::optional<std::string> ending(NicheEnding ending, int64_t searched);
std::string notKept(std::string_view reason);
std::string lastRuns();
std::string noRunYet();
std::string nothingFound();
std::string phrase();
std::string sharedBy();
std::string sharedByHelp();
std::string fromNames();
std::string suggested();
std::string popularity();
std::string applesFigure();
std::string estimate();
std::string difficulty();
std::string withinReach();
std::string withinReachHelp();
std::string medianRatings();
std::string medianRatingsHelp();
std::string averageRating();
std::string averageRatingHelp();
std::string score();
std::string formula();
std::string noScore();
std::string corrected(std::string_view term);
std::string counts(int64_t searched, int64_t scored);

}  // namespace quorvel::Strings::Niche
