#pragma once
// A scripted SearchService for tests of everything that asks the stores: each answer is given by the
// test ahead of time, every call is recorded in order, and a hook runs before each answer (to cancel
// the task, or to change the script, mid-way). Safe to call from several threads at once.
//
// Scripts are lists: the n-th call for a key gets the n-th answer, and the last answer repeats once
// the list is used up. What is not scripted answers failed(transient) for a search, nothing for a web
// top list or suggestions, and an empty map for a lookup.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Search/SearchService.h"

namespace quorvel::testing {

// A readable page listing the ids in order, with no spelling correction unless given.
inline SearchPage pageOf(std::vector<std::string> ids,
                         std::optional<std::string> spellCorrection = std::nullopt) {
    SearchPage page;
    page.totalCount = static_cast<int64_t>(ids.size());
    page.ids = std::move(ids);
    page.spellCorrection = std::move(spellCorrection);
    return page;
}

inline SearchResult pageResult(std::vector<std::string> ids,
                               std::optional<std::string> spellCorrection = std::nullopt) {
    return SearchResult::page(pageOf(std::move(ids), std::move(spellCorrection)));
}

// A readable page listing the apps in order, each named as given (an empty name stays unnamed).
inline SearchPage namedPageOf(const std::vector<std::pair<std::string, std::string>>& apps) {
    std::vector<std::string> ids;
    for (const auto& app : apps)
        ids.push_back(app.first);
    SearchPage page = pageOf(ids);
    for (const auto& [id, name] : apps)
        page.top.push_back(SearchEntry{id, name, std::nullopt});
    return page;
}

inline SearchResult namedPage(const std::vector<std::pair<std::string, std::string>>& apps) {
    return SearchResult::page(namedPageOf(apps));
}

// A web top list where every id was readable.
inline WebTopList webList(const std::vector<std::string>& ids) {
    return WebTopList(ids.begin(), ids.end());
}

class FakeSearchService : public SearchService {
  public:
    enum class Operation { search, webTop, lookupApps, suggestions };

    struct Call {
        Operation operation = Operation::search;
        std::string text{};              // the term, or the prefix of suggestions; empty for lookups
        std::optional<Market> market{};  // search and suggestions
        std::string country{};           // webTop and lookupApps
        std::vector<std::string> ids{};  // lookupApps
    };

    // The term's searches in any market not scripted on its own.
    void onSearch(const std::string& term, std::vector<SearchResult> answers) {
        std::lock_guard lock(mutex_);
        searches_[{term, std::nullopt}] = Script<SearchResult>{std::move(answers)};
    }
    // The term's searches in this market only.
    void onSearch(const std::string& term, const Market& market, std::vector<SearchResult> answers) {
        std::lock_guard lock(mutex_);
        searches_[{term, market.key()}] = Script<SearchResult>{std::move(answers)};
    }
    // The term's web top lists in any country; nothing stands for a page that could not be had.
    void onWebTop(const std::string& term, std::vector<std::optional<WebTopList>> answers) {
        std::lock_guard lock(mutex_);
        webTops_[term] = Script<std::optional<WebTopList>>{std::move(answers)};
    }
    // Lookups in the country answer the asked ids found among these readings.
    void onLookup(const std::string& country, std::map<std::string, LookupReading> readings) {
        std::lock_guard lock(mutex_);
        lookups_[country] = std::move(readings);
    }
    // The prefix's suggestions in any market.
    void onSuggestions(const std::string& prefix, std::optional<std::vector<std::string>> answer) {
        std::lock_guard lock(mutex_);
        suggestions_[prefix] = std::move(answer);
    }
    // Runs after a call is recorded and before it is answered, outside the fake's lock.
    void beforeAnswer(std::function<void(const Call&)> hook) {
        std::lock_guard lock(mutex_);
        hook_ = std::move(hook);
    }

    std::vector<Call> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // The terms of the search calls, in order.
    std::vector<std::string> searchedTerms() const {
        std::vector<std::string> terms;
        for (const Call& call : calls()) {
            if (call.operation == Operation::search)
                terms.push_back(call.text);
        }
        return terms;
    }
    int64_t count(Operation operation) const {
        int64_t n = 0;
        for (const Call& call : calls())
            n += call.operation == operation ? 1 : 0;
        return n;
    }

    SearchResult search(std::string_view term, const Market& market) const override {
        enter(Call{Operation::search, std::string(term), market, {}, {}});
        std::lock_guard lock(mutex_);
        auto script = searches_.find({std::string(term), market.key()});
        if (script == searches_.end())
            script = searches_.find({std::string(term), std::nullopt});
        if (script == searches_.end())
            return SearchResult::failed(FailureReason::transient);
        return script->second.next().value_or(SearchResult::failed(FailureReason::transient));
    }

    std::optional<WebTopList> webTop(std::string_view term, std::string_view country) const override {
        enter(Call{Operation::webTop, std::string(term), std::nullopt, std::string(country), {}});
        std::lock_guard lock(mutex_);
        auto script = webTops_.find(std::string(term));
        if (script == webTops_.end())
            return std::nullopt;
        return script->second.next().value_or(std::nullopt);
    }

    std::map<std::string, LookupReading> lookupApps(const std::vector<std::string>& ids,
                                                    std::string_view country) const override {
        enter(Call{Operation::lookupApps, {}, std::nullopt, std::string(country), ids});
        std::lock_guard lock(mutex_);
        std::map<std::string, LookupReading> answer;
        auto readings = lookups_.find(std::string(country));
        if (readings == lookups_.end())
            return answer;
        for (const std::string& id : ids) {
            if (auto found = readings->second.find(id); found != readings->second.end())
                answer.insert(*found);
        }
        return answer;
    }

    std::optional<std::vector<std::string>> suggestions(std::string_view prefix,
                                                        const Market& market) const override {
        enter(Call{Operation::suggestions, std::string(prefix), market, {}, {}});
        std::lock_guard lock(mutex_);
        auto found = suggestions_.find(std::string(prefix));
        return found == suggestions_.end() ? std::nullopt : found->second;
    }

  private:
    template <typename T>
    struct Script {
        std::vector<T> answers;
        size_t used = 0;
        std::optional<T> next() {
            if (answers.empty())
                return std::nullopt;
            const size_t index = std::min(used, answers.size() - 1);
            ++used;
            return answers[index];
        }
    };

    // Records the call and runs the hook; then throws CancellationError, as the interface allows, when
    // the calling task is cancelled (by the hook too).
    void enter(Call call) const {
        std::function<void(const Call&)> hook;
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(call);
            hook = hook_;
        }
        if (hook)
            hook(call);
        Task::checkCancellation();
    }

    mutable std::mutex mutex_;
    mutable std::vector<Call> calls_;
    mutable std::map<std::pair<std::string, std::optional<std::string>>, Script<SearchResult>> searches_;
    mutable std::map<std::string, Script<std::optional<WebTopList>>> webTops_;
    std::map<std::string, std::map<std::string, LookupReading>> lookups_;
    std::map<std::string, std::optional<std::vector<std::string>>> suggestions_;
    std::function<void(const Call&)> hook_;
};

}  // namespace quorvel::testing
