// The reviews export table of one app.
#include <fmt/format.h>

#include "QuorvelCore/DeveloperAccounts/DataTables+Accounts.h"
#include "QuorvelCore/DeveloperAccounts/ReviewFilter.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Strings/Export.h"
#include "QuorvelCore/Strings/Reviews.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::DataTables {

// Writes seven cells per review in the order of the headings. The fifth heading and its cell both
// hang on the same flag, so they must change together.
DataTable reviews(const TrackedApp& app, const std::vector<StoreReview>& reviews, const Calendar& calendar) {
    // Any store other than Google Play is treated as an Apple store.
    const bool apple = app.store != Store::googlePlay;
    DataTable table;
    table.name =
        app.displayName() + " · " + std::string(displayName(app.store)) + " · " + Strings::Reviews::title();
    table.columns = {Strings::Reviews::dateColumn(),
                     Strings::Reviews::starsColumn(),
                     Strings::Reviews::titleColumn(),
                     Strings::Reviews::reviewColumn(),
                     apple ? Strings::Export::country() : Strings::Reviews::languageColumn(),
                     Strings::Reviews::authorColumn(),
                     Strings::Reviews::yourReplyColumn()};

    // The caller's list is const, so a copy is sorted.
    std::vector<StoreReview> ordered = reviews;
    ReviewFilter::sortNewestFirst(ordered);
    for (const StoreReview& review : ordered) {
        // The calendar decides the day: 23:30 UTC on 5 March is written as 6 March in a zone one
        // hour ahead.
        const CivilTime written = calendar.civil(review.date);
        std::string place;
        // The place stays an empty text when an Apple review has no country or a Google Play
        // review gives no key.
        if (apple && review.country)
            place = Strings::countryName(*review.country);
        else if (!apple)
            if (const std::optional<std::string> key = review.place())
                place = Strings::Reviews::language(*key);
        // A review without a reply still gets an empty last cell, so each row has seven.
        table.rows.push_back({fmt::format("{:04d}-{:02d}-{:02d}", written.year, written.month, written.day),
                              std::to_string(review.rating), review.title, review.body, place, review.author,
                              review.reply ? review.reply->body : std::string()});
    }
    return table;
}

}  // namespace quorvel::DataTables
