#pragma once
// The niche finder: looks for open keyword ground in one App Store category of one country. A run reads
// the category's top charts, derives candidate phrases from the chart apps' names and the store's
// suggestions, searches each phrase, measures how crowded its first results are and scores it, storing
// every step at once so that a stopped run can go on the same day.
//
// The records of a run are plain values of their own (NicheRun.h, NichePhrase.h), named here as
// NicheFinder::Run and so on. NicheFinder itself is the run service: a value holding the services a run uses.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "QuorvelCore/AppStore/AppStoreCharts.h"
#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Catalogue/NichePhrase.h"
#include "QuorvelCore/Records/Catalogue/NicheProgress.h"
#include "QuorvelCore/Records/Catalogue/NicheRun.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

class Fetcher;
class QuorvelDatabase;
class SearchService;
class Sleeper;
class SuggestionBook;
struct SearchPage;

struct NicheFinder {
    // The services a run uses (made memberwise: NicheFinder{db, fetcher, search, sleeper, now}).
    std::shared_ptr<QuorvelDatabase> db{};
    std::shared_ptr<Fetcher> fetcher{};
    std::shared_ptr<const SearchService> search{};
    std::shared_ptr<Sleeper> sleeper{};
    std::function<Instant()> now{};

    // Most candidate phrases a run keeps, and so the most searches of a run.
    static constexpr int64_t searchesPerRun = nicheSearchesPerRun;
    // Most name terms a run asks store suggestions for.
    static constexpr int64_t suggestionsPerRun = 20;
    // Seconds between two chart requests of one run.
    static constexpr double chartGap = 2.5;
    // Fewer ratings than this make an app weak.
    static constexpr int64_t weakRatings = 100;
    // The charts a run reads, in this order.
    static constexpr std::array<ChartKind, 2> charts = {ChartKind::topFree, ChartKind::topPaid};

    using Niche = quorvel::Niche;

    // One category the user can pick; identified by its genre.
    struct Category {
        int64_t genre = 0;
        std::optional<int64_t> parent{};  // 6014 for the game kinds

        int64_t id() const { return genre; }
        // Strings::Niche::category of the genre, in the interface language.
        std::string name() const;

        bool operator==(const Category&) const = default;
    };

    using Source = NicheSource;
    using Candidate = NicheCandidate;

    // One usable word of an app name.
    struct Word {
        std::string text{};   // trimmed of punctuation and symbols, in its written case
        std::string shown{};  // text in lower case; the form shown and searched
        std::string key{};    // shown collapsed and folded: the word's identity
        bool first = false;   // the first word of the app's name

        bool operator==(const Word&) const = default;
    };

    using TopApp = NicheTopApp;
    using Facts = NicheFacts;
    using Phrase = NichePhrase;
    using Run = NicheRun;

    // A run with its phrases: what the niche page shows.
    struct Result {
        Run run{};
        std::vector<Phrase> phrases{};

        bool operator==(const Result&) const = default;
    };

    using Phase = NichePhase;
    using Progress = NicheProgress;
    using Ending = NicheEnding;

    // The run end of the same name.
    static Run::End end(Ending ending);

    // The 45 categories offered: 6000 to 6014, the game kinds 7001 to 7019 without 7010 (parent 6014),
    // then 6015 to 6027 without 6019.
    static const std::vector<Category>& categories();

    // The circuit keys that must all be usable before a run of the niche starts: the store search,
    // the store suggestions ("<hints host>/suggest") and the chart feeds ("<feed host>/charts").
    static std::vector<std::string> circuits(const Niche& niche);

    // Candidate terms and scores: pure functions of their arguments.
    // The words of an app name, one list per part (TheirKeywords::parts); a gap (nothing) stands for a
    // word too short, without letters or a little word, and separates the words on either side.
    static std::vector<std::vector<std::optional<Word>>> words(std::string_view name);
    // A first word; a lowercase letter before an uppercase one; a digit; an all-capital word of four
    // letters or more.
    static bool looksLikeABrand(std::string_view word, bool first);
    struct Terms {
        std::vector<Candidate> kept{};  // words and pairs of the names, most shared first
        std::set<std::string>
            brands{};  // keys of single words only one developer uses, that look like brands
        bool operator==(const Terms&) const = default;
    };
    static Terms terms(const std::vector<AppStoreCharts::Entry>& entries);
    static std::vector<Candidate> nameTerms(const std::vector<AppStoreCharts::Entry>& entries);
    // How many apps (first row of each id) hold the term's words in a row in one part of their name.
    static int64_t sharedBy(std::string_view term, const std::vector<AppStoreCharts::Entry>& apps);
    // The run's phrases: name terms shared by two apps or more taken in turn with the suggestions
    // (round by round over the lists, without repeats, titles and brand words), then the other name
    // terms; at most `limit`.
    static std::vector<Candidate> candidates(const std::vector<Candidate>& names,
                                             const std::vector<std::vector<std::string>>& suggested,
                                             const std::vector<AppStoreCharts::Entry>& apps, int64_t limit);
    // popularity × reach / 100, rounded half up: 0...100.
    static int64_t score(int64_t popularity, int64_t difficulty, int64_t withinReach);
    // Absent without a popularity, facts or a median.
    static std::optional<int64_t> score(std::optional<int64_t> popularity, const std::optional<Facts>& facts);

    // Called before each step it announces, on the run's thread; the run goes on when it returns.
    using ProgressReport = std::function<void(const Progress&)>;

    // One day's research of the niche, stored step by step (see NicheStore.cpp). Continues
    // the niche's unfinished run of the same day, answers finished at once when that run finished, and
    // answers blocked without writing anything when one of the niche's circuits opened or stopped that
    // day. Every fetch is made as one for a waiting user. A cancelled task ends the run as stopped.
    // Store trouble ends it early with its ending, keeping everything done; database errors are thrown
    // and leave the run open, for the next call of the day to continue.
    Ending run(const Niche& niche, Day today, const ProgressReport& progress) const;

    // The steps of a run that read the store's answers.
    // The outcome of reading the charts: the chart apps, each id once (top free first, then the top
    // paid apps not listed yet), or the ending the run must take.
    struct ChartsRead {
        std::vector<AppStoreCharts::Entry> entries{};
        std::optional<Ending> ended{};
        bool operator==(const ChartsRead&) const = default;
    };
    // Both charts of the niche, 2.5 s apart, each reported before it is asked. Never throws; a
    // cancellation answers ended(stopped).
    ChartsRead readCharts(const Niche& niche, const ProgressReport& progress) const;
    // A search page's first ten results as top apps, named and pictured from the page, else the stored
    // apps, else the chart entries, with the facts they give; nothing when the store corrected the term.
    // Throws the database's errors.
    std::pair<std::vector<TopApp>, std::optional<Facts>> reading(
        const SearchPage& page, const std::map<std::string, AppStoreCharts::Entry>& chart,
        const Market& market) const;
    // The first entry of each id, in order.
    static std::vector<AppStoreCharts::Entry> unique(const std::vector<AppStoreCharts::Entry>& entries);

    // Stored results, best phrases first. Absent when there is no such run; database errors pass on.
    // The newest run of any niche.
    static std::optional<Result> latest(const QuorvelDatabase& db);
    // The newest run of the niche.
    static std::optional<Result> latest(const QuorvelDatabase& db, const Niche& niche);
    // The run with that id.
    static std::optional<Result> result(const QuorvelDatabase& db, int64_t runID);
};

}  // namespace quorvel

template <>
struct std::hash<quorvel::NicheFinder::Category> {
    size_t operator()(const quorvel::NicheFinder::Category& category) const noexcept {
        return quorvel::hashFields(category.genre, category.parent);
    }
};
