#pragma once
// The content of the name watch page: one other app that shows up on the searches of the user's app
// name. Made once per page load from the detail the name watch reader gathers, with every text and
// derived series the view needs already in the interface language. A plain value: making it reads
// nothing but its arguments and the interface texts, and two pages are compared field by field so
// that a reload that finds the same data announces nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Measurement/NameWatchDetail.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

struct NameWatchPage {
    // A half-open range of indexes [first, end).
    struct Range {
        int64_t first = 0;
        int64_t end = 0;
        bool operator==(const Range&) const = default;
    };

    // One search result of a country's latest search.
    struct Card {
        int64_t rank = 0;
        std::string storeID{};
        std::string name{};
        std::string ratings{};
        bool isYou = false;
        bool isNewcomer = false;
        std::optional<std::string> tag{};
        bool beyond = false;  // past the top the watch shows
        bool operator==(const Card&) const = default;
    };

    // One country's latest search.
    struct Strip {
        std::string id{};
        std::string country{};
        std::string countryName{};
        std::string note{};  // when it was last searched
        std::string term{};
        std::vector<Card> cards{};
        std::optional<std::string> absent{};  // only when the other app is not among the results
        bool operator==(const Strip&) const = default;
    };

    // One app's runs of days out of the top.
    struct Lane {
        std::string name{};
        bool isYou = false;
        std::vector<Range> out{};
        bool operator==(const Lane&) const = default;
    };

    // Where the other app first appeared on the chart.
    struct FirstSeen {
        int64_t index = 0;
        int64_t rank = 0;
        std::string label{};
        bool operator==(const FirstSeen&) const = default;
    };

    // One country's standings over the shown days.
    struct Chart {
        std::string id{};
        std::string countryName{};
        std::vector<NameWatchDetail::Point> days{};
        std::string start{};
        std::string end{};
        std::optional<FirstSeen> firstSeen{};
        bool yoursOut = false;
        std::vector<Lane> lanes{};  // the other app's, then the user's when yoursOut
        bool unsearched = false;
        std::string summary{};
        bool operator==(const Chart&) const = default;
    };

    NameWatchDetail detail{};
    std::string back{};
    std::string title{};
    std::string lead{};
    std::string follow{};
    std::optional<std::string> listing{};  // an absolute https address
    std::optional<std::string> dismiss{};
    std::vector<Strip> strips{};
    std::vector<Chart> charts{};
    std::string yourName{};
    std::string theirName{};
    std::optional<std::string> told{};
    std::optional<std::string> empty{};

    bool operator==(const NameWatchPage&) const = default;

    // `outside`: the host of the saved chat webhook, which also receives the day's summary; it only
    // reaches the told text. Never fails; any thread.
    static NameWatchPage make(const NameWatchDetail& detail, const std::optional<std::string>& outside);
    // The maximal runs of notInTop, in order.
    static std::vector<Range> out(const std::vector<NameWatchDetail::Standing>& standings);
    // The maximal runs of ranked days, in order.
    static std::vector<Range> lines(const std::vector<NameWatchDetail::Standing>& standings);
    // One sentence on the app's standing over the standings' days.
    static std::string summary(const std::vector<NameWatchDetail::Standing>& standings,
                               std::string_view name);
    // The other app's public store page, which `listing` holds; nothing when the address does not
    // read.
    static std::optional<std::string> listingAddress(Store store, std::string_view storeID,
                                                     std::string_view country);
};

}  // namespace quorvel
