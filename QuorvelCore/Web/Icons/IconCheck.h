#pragma once
// The reading of one icon address for the daily check whether a competitor changed its icon: the print
// stored for the picture when the database has one, otherwise an attempt to fetch the picture.
//
// Holds only its database and fetcher, both safe to share, so one check may read from many threads.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Listings/IconPrint.h"

namespace quorvel {

class Fetcher;
class QuorvelDatabase;

class IconCheck {
  public:
    struct Reading {
        enum class Kind {
            print,       // `print` is the icon's print; `image` holds the bytes when they were downloaded
            unreadable,  // answered, but no print can be made of it (or the address is refused); final
            unanswered,  // no answer now; worth trying again another day
        };

        static Reading printed(IconPrint print, std::optional<std::string> image = std::nullopt) {
            return {Kind::print, std::move(print), std::move(image)};
        }
        static Reading unreadable() { return {Kind::unreadable, {}, {}}; }
        static Reading unanswered() { return {Kind::unanswered, {}, {}}; }

        Kind kind = Kind::unanswered;
        IconPrint print{};                   // print only
        std::optional<std::string> image{};  // print only

        bool operator==(const Reading&) const = default;
    };

    IconCheck(std::shared_ptr<QuorvelDatabase> db, std::shared_ptr<Fetcher> fetcher)
        : db_(std::move(db)), fetcher_(std::move(fetcher)) {}

    // The stored print of the address's picture (ListingHash::identity, so another size of the same
    // picture reads the same), else a background GET through the fetcher: an answer of which no print
    // can be made, or a refused one (failed(invalidResponse), such as a 404), is unreadable; any other
    // failure or offline is unanswered. An address that IconCache::isFetchable refuses is never
    // requested and reads unreadable. Never throws: a failed database read counts as no stored print.
    // Blocks the calling thread.
    Reading reading(Store store, std::string_view url) const;

  private:
    std::shared_ptr<QuorvelDatabase> db_;
    std::shared_ptr<Fetcher> fetcher_;
};

}  // namespace quorvel
