/*
 * Prints the three traffic records as their type name and field values in braces, so that a failed
 * comparison shows what differed.
 */
#include "QuorvelCore/Records/DeveloperAccounts/PlayListingTraffic.h"

#include <ostream>

namespace quorvel {

// A present term is printed in quotes and an absent one as bare words, so an empty term ("") still
// looks different from none.
std::ostream& operator<<(std::ostream& out, const PlayListingRow& row) {
    return out << "PlayListingRow{" << row.day << ", \"" << row.trafficSource << "\", "
               << (row.searchTerm ? "\"" + *row.searchTerm + "\"" : std::string("no term")) << ", "
               << row.visitors << ", " << row.acquisitions << "}";
}

std::ostream& operator<<(std::ostream& out, const PlayListingTotal& total) {
    return out << "PlayListingTotal{" << total.day << ", " << total.visitors << ", " << total.acquisitions
               << "}";
}

std::ostream& operator<<(std::ostream& out, const PlaySearchTerm& term) {
    return out << "PlaySearchTerm{\"" << term.term << "\", " << term.visitors << ", " << term.acquisitions
               << "}";
}

}  // namespace quorvel
