#pragma once
// The App Store's public lookup: the request for a list of app ids in one country, and the reading
// of its JSON answer into one LookupReading per listed app. Also urlPart, the query-part encoder
// shared by the App Store request builders that keep commas literal.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Common/AppFace.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Web/HTTPMessage.h"

namespace quorvel {

// What the lookup says of one app.
struct LookupReading {
    std::string name;
    std::optional<std::string> version;
    std::string description;               // empty when the answer has none
    std::vector<std::string> screenshots;  // addresses, in answer order
    std::optional<double> rating;
    std::optional<int64_t> ratingCount;
    std::optional<std::string> icon;     // the 128-pixel icon address
    std::vector<std::string> languages;  // lower-cased codes, in answer order
    std::optional<std::string> kind;     // "software", "mac-software", ...
    bool runsOniPhone = false;
    bool runsOniPad = false;

    // {icon, rating, ratingCount} as they are.
    AppFace face() const;
    // mac for "mac-software"; iPad when it runs on iPad and not on iPhone; else appStore.
    Store appleStore() const;

    bool operator==(const LookupReading&) const = default;
};

// Percent-encodes every byte of the text's UTF-8 form except ASCII letters, digits and "-._~,".
// Answers "" when the text is not valid UTF-8.
std::string urlPart(std::string_view text);

namespace ITunesLookup {

// GET https://<lookup host>/lookup?id=<ids joined by ",">&country=<cc>&entity=software with the
// desktop Safari user agent. Ids and country go through urlPart (commas stay literal); the country
// is lower-cased first.
HTTPRequest request(const std::vector<std::string>& appIDs, std::string_view country);

// The readings by decimal track id. Throws ParseError: malformed("not JSON"), missing("root"),
// missing("results"). Elements without an integer trackId and a text trackName are skipped.
std::map<std::string, LookupReading> parse(std::string_view body);

}  // namespace ITunesLookup

}  // namespace quorvel
