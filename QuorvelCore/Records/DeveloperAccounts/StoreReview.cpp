/*
 * Derives the place a review comes from and prints reviews and replies as text. Printing a review
 * hands its reply to the reply's own operator, and absent optional fields go through one shared
 * helper.
 */
#include "QuorvelCore/Records/DeveloperAccounts/StoreReview.h"

#include <algorithm>
#include <ostream>

#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel {

namespace {

// The callers put text values in quotes, so an absent id prints as none and an id with that very
// text as "none".
template <typename T, typename Write>
void optional(std::ostream& out, const std::optional<T>& value, Write write) {
    if (value)
        write(*value);
    else
        out << "none";
}

}  // namespace

std::optional<std::string> StoreReview::place() const {
    // A country that is present wins even if it is an empty string; the language is then not
    // consulted.
    if (country)
        return country;
    if (!language)
        return std::nullopt;
    const std::string lowered = lowercased(*language);
    size_t start = 0;
    while (start < lowered.size()) {
        // Without a further separator the piece runs to the end of the text. "pt-BR" is cut at 2
        // and gives "pt".
        const size_t cut = std::min(lowered.find_first_of("-_", start), lowered.size());
        if (cut > start)
            return lowered.substr(start, cut - start);
        // Steps over an empty piece: "_en" has its cut at 0, goes on from 1 and gives "en", while
        // "-_" runs out and gives nothing.
        start = cut + 1;
    }
    return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, const ReviewReply& reply) {
    out << "ReviewReply{id ";
    optional(out, reply.id, [&](const std::string& id) { out << '"' << id << '"'; });
    out << ", body \"" << reply.body << "\", date ";
    optional(out, reply.date, [&](Instant date) { out << databaseStamp(date); });
    return out << ", pending " << (reply.pending ? "true" : "false") << "}";
}

std::ostream& operator<<(std::ostream& out, const StoreReview& review) {
    out << "StoreReview{id \"" << review.id << "\", rating " << review.rating << ", title \"" << review.title
        << "\", body \"" << review.body << "\", author \"" << review.author << "\", date "
        << databaseStamp(review.date) << ", country ";
    optional(out, review.country, [&](const std::string& country) { out << '"' << country << '"'; });
    out << ", language ";
    optional(out, review.language, [&](const std::string& language) { out << '"' << language << '"'; });
    out << ", reply ";
    optional(out, review.reply, [&](const ReviewReply& reply) { out << reply; });
    return out << "}";
}

}  // namespace quorvel
