/*
 * Gives a SearchResult its two text forms: the bare case name, and a one-line form that tries
 * page, then failed, and prints whatever remains as offline.
 */
#include "QuorvelCore/Search/SearchService.h"

#include <ostream>

namespace quorvel {

std::string_view SearchResult::caseName() const {
    struct Name {
        std::string_view operator()(const Page&) const { return "page"; }
        std::string_view operator()(const Failed&) const { return "failed"; }
        std::string_view operator()(const Offline&) const { return "offline"; }
    };
    // The visitor has no catch-all overload, so a new alternative in Case stops compiling here,
    // while operator<< would print it as offline.
    return std::visit(Name{}, case_);
}

std::ostream& operator<<(std::ostream& out, const SearchResult& result) {
    if (const auto* page = result.get<SearchResult::Page>()) {
        out << "page(ids: [";
        for (size_t i = 0; i < page->page.ids.size(); ++i)
            out << (i ? ", " : "") << page->page.ids[i];
        out << "]";
        if (page->page.spellCorrection)
            out << ", spellCorrection: " << *page->page.spellCorrection;
        // An absent rawRef or site prints as nil, but an absent spellCorrection is left out
        // altogether.
        out << ", rawRef: " << page->rawRef.value_or("nil") << ", site: " << page->site.value_or("nil")
            << ")";
    } else if (const auto* failed = result.get<SearchResult::Failed>()) {
        out << "failed(" << storedValue(failed->reason) << ")";
    } else {
        out << "offline";
    }
    return out;
}

}  // namespace quorvel
