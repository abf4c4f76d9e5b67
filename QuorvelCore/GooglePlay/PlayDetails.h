#pragma once
// An app's public details page on Google Play: the request for it and the three readings taken from
// its "ds:5" data block, whose element (1, 2) is the app's block: the listing snapshot, the app's face
// (icon, rating, rating count) and the full description as plain text. The functions are pure and
// never touch the network.
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Records/Common/AppFace.h"
#include "QuorvelCore/Records/Listings/ListingSnapshot.h"
#include "QuorvelCore/Web/HTTPMessage.h"

namespace quorvel::PlayDetails {

// GET /store/apps/details?id=<package>&hl=<language>&gl=<COUNTRY> on the Play web host with the
// desktop Chrome user agent. The language goes as given, the country upper-cased; every value is
// percent-encoded, so no package or language text can change the query.
HTTPRequest request(std::string_view package, std::string_view language, std::string_view country);

// The listing as a snapshot: name, shortDescription, descriptionHash, screenshotsHash, rating (one
// decimal, point separator), ratingCount, installs and version; only the name is required.
// Throws ParseError: what PlayPage::dataBlock throws for "ds:5" (serverError, missing "ds:5",
// malformed "not JSON"), missing("ds:5[1][2]") without an app block, missing("ds:5[1][2][0][0]")
// without a name.
ListingSnapshot parse(std::string_view body);

// The app's face from the page. Throws as parse() does, except that a page without a name reads.
AppFace face(std::string_view body);

// The face of an app block: the 128-pixel icon, the rating and the rating count, each absent when the
// block lacks it. Never fails; a null or non-array block gives the empty face. Search pages carry app
// blocks of the same layout in their featured cards.
AppFace faceOf(const AnswerJSON::Value* appBlock);

// The full description with line breaks for <br>, other tags turned into spaces and entities
// decoded; not trimmed. Nothing when the page has no app block or no description. Throws only what
// PlayPage::dataBlock throws.
std::optional<std::string> description(std::string_view body);

// A details page parsed once, for a read that takes more than one of the readings above: each
// answers (and throws) as its function of the same name does on the body.
class Page {
  public:
    // Throws what PlayPage::dataBlock throws for "ds:5".
    explicit Page(std::string_view body);

    ListingSnapshot parse() const;
    AppFace face() const;
    std::optional<std::string> description() const;

  private:
    AnswerJSON::Value data_;
};

}  // namespace quorvel::PlayDetails
