#pragma once
// The screen the window shows: one case per screen, some carrying the product, app, phrase, country
// or store id they show. Two pages are equal when they are the same case with equal values.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace quorvel {

struct Page {
    struct Today {
        std::string productID;
        bool operator==(const Today&) const = default;
    };
    struct KeywordTable {
        bool operator==(const KeywordTable&) const = default;
    };
    struct Keyword {
        int64_t appID = 0;
        int64_t phraseID = 0;
        bool operator==(const Keyword&) const = default;
    };
    struct Market {
        int64_t appID = 0;
        std::string country;
        bool operator==(const Market&) const = default;
    };
    struct NameWatch {
        int64_t appID = 0;
        std::string storeID;  // the other app found on the searches for the app's name
        bool operator==(const NameWatch&) const = default;
    };
    // The pages without values, in the order of their place among the cases.
    enum class Screen {
        ideas,
        nextSteps,
        proposer,
        storeHistory,
        competitors,
        apps,
        settings,
        reviews,
        launchPlan,
        niche
    };
    struct Experiment {
        std::string productID;
        int64_t experimentID = 0;
        bool operator==(const Experiment&) const = default;
    };

    std::variant<Today, KeywordTable, Keyword, Market, NameWatch, Screen, Experiment> value;

    static Page today(std::string productID) { return {Today{std::move(productID)}}; }
    static Page keywordTable() { return {KeywordTable{}}; }
    static Page keyword(int64_t appID, int64_t phraseID) { return {Keyword{appID, phraseID}}; }
    static Page market(int64_t appID, std::string country) { return {Market{appID, std::move(country)}}; }
    static Page nameWatch(int64_t appID, std::string storeID) {
        return {NameWatch{appID, std::move(storeID)}};
    }
    static Page experiment(std::string productID, int64_t experimentID) {
        return {Experiment{std::move(productID), experimentID}};
    }
    static Page ideas() { return {Screen::ideas}; }
    static Page nextSteps() { return {Screen::nextSteps}; }
    static Page proposer() { return {Screen::proposer}; }
    static Page storeHistory() { return {Screen::storeHistory}; }
    static Page competitors() { return {Screen::competitors}; }
    static Page apps() { return {Screen::apps}; }
    static Page settings() { return {Screen::settings}; }
    static Page reviews() { return {Screen::reviews}; }
    static Page launchPlan() { return {Screen::launchPlan}; }
    static Page niche() { return {Screen::niche}; }

    // The case of a page without values, or nothing for the others.
    std::optional<Screen> screen() const;
    // The keyword, market and name-watch pages, which keep the page to return to.
    bool isUnderDayPage() const;
    // The app a keyword, market or name-watch page shows; none for the other pages.
    std::optional<int64_t> dayPageApp() const;
    // Whether the page shows an app's data: every page but the window's own (apps, settings, niche).
    bool showsApp() const;

    bool operator==(const Page&) const = default;
};

}  // namespace quorvel

template <>
struct std::hash<quorvel::Page> {
    size_t operator()(const quorvel::Page& page) const noexcept;
};
