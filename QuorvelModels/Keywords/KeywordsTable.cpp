/*
 * Narrows the tracked rows in stages and hands pointers, not copies, from one stage to the next.
 * passing() applies the country and the tag; shownRows() adds the rank filter and the search text,
 * works out one sort key per row and sorts; inCountry() and shown() copy rows only at the end. The
 * counts start from passing() alone, so neither the search text nor the chosen filter changes
 * them. Sorting and order() share before(), so both follow one set of rules. The pointers lead
 * into the caller's rows, which must outlive them unchanged.
 */
#include "QuorvelModels/Keywords/KeywordsTable.h"

#include <algorithm>
#include <map>
#include <set>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel {

// Well-formed UTF-8 of scalars below U+0300 only: none of them decomposes or combines (the first
// that does is U+0300), so the text is its own composition. Most keywords in Latin scripts are, and
// a table composes thousands of them.
bool KeywordsTable::composedAlready(std::string_view text) {
    // A false answer only means that composing is needed to be sure. "é" stored as C3 A9 passes;
    // "e" followed by the combining accent U+0301 (CC 81) fails, because CC lies above CB. Greek
    // text fails too, composed or not, and simply takes the slower path. Empty text passes.
    for (size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80)
            continue;
        // A lead byte of U+0080 to U+02FF, then one continuation byte.
        if (byte < 0xC2 || byte > 0xCB || at + 1 == text.size())
            return false;
        // Takes the continuation byte here, so that the loop's own step lands on the next
        // character. The size test above has to come first, or a lone lead byte at the end would
        // read past the text.
        const auto next = static_cast<unsigned char>(text[++at]);
        if ((next & 0xC0) != 0x80)
            return false;
    }
    return true;
}

namespace {

// Canonical composition: after it, byte order is scalar order.
std::string nfc(std::string text) {
    return KeywordsTable::composedAlready(text) ? text : composed(text);
}

// What order() compares of one row, worked out once per row rather than once per comparison.
struct SortKey {
    // Stays empty for an integer column, just as the value stays unset for a text column.
    std::string text;              // the keyword or country column's key
    std::optional<int64_t> value;  // the integer columns' key
    // Tie-break: the keyword as stored, composed; kept here only when composing may change it.
    std::optional<std::string> composedKeyword;

    // The view leads into this key or into the row, so neither may move or go while it is in use.
    std::string_view keyword(const KeywordRow& row) const {
        return composedKeyword ? std::string_view(*composedKeyword) : std::string_view(row.keyword);
    }
};

bool isText(KeywordsTable::Column column) {
    return column == KeywordsTable::Column::keyword || column == KeywordsTable::Column::country;
}

// No value means that the row goes to the end of the list, whichever the direction.
std::optional<int64_t> valueOf(const KeywordRow& row, KeywordsTable::Column column) {
    switch (column) {
        case KeywordsTable::Column::position:
            return row.rank;
        case KeywordsTable::Column::change:
            return row.change;
        case KeywordsTable::Column::best:
            return row.best;
        case KeywordsTable::Column::popularity:
            // The row's own popularity wins over the estimate: with 40 and an estimate of 55 the
            // row sorts as 40. The estimate counts only when the first is missing.
            if (row.popularity)
                return row.popularity;
            if (row.estimate)
                return row.estimate->value;
            return std::nullopt;
        case KeywordsTable::Column::difficulty:
            return row.difficulty();
        case KeywordsTable::Column::keyword:
        case KeywordsTable::Column::country:
            break;
    }
    return std::nullopt;
}

// Makes the keys for one column and remembers country names between calls, so one maker should
// serve a whole sort.
class KeyMaker {
  public:
    explicit KeyMaker(KeywordsTable::Column column) : column_(column) {}

    SortKey operator()(const KeywordRow& row) {
        SortKey key;
        if (!KeywordsTable::composedAlready(row.keyword))
            key.composedKeyword = composed(row.keyword);
        if (column_ == KeywordsTable::Column::keyword) {
            // Composing comes last, so the key is in composed form whatever lowercasing gives
            // back.
            key.text = nfc(lowercased(row.keyword));
        } else if (column_ == KeywordsTable::Column::country) {
            // The entry goes in empty and is filled only when new, so later rows of the same
            // country reuse the name.
            auto [found, fresh] = names_.try_emplace(row.country);
            if (fresh)
                found->second = nfc(Strings::countryName(row.country));
            key.text = found->second;
        } else {
            key.value = valueOf(row, column_);
        }
        return key;
    }

  private:
    KeywordsTable::Column column_;
    std::map<std::string, std::string> names_;  // country names, one lookup per country
};

// One row as the sort compares it: its keys, viewed where they are kept.
struct Ordered {
    std::optional<int64_t> value;
    std::string_view text;
    std::string_view keyword;  // as stored, composed
    std::string_view country;
    const KeywordRow* row = nullptr;
};

// Whether a lists before b.
bool before(const KeywordsTable::Sort& sort, const Ordered& a, const Ordered& b) {
    // The direction is applied only where two keys differ. Returning false for equal rows, here
    // and in the ties, keeps this a strict ordering, which the standard sort requires.
    if (isText(sort.column)) {
        if (a.text != b.text)
            return sort.ascending ? a.text < b.text : a.text > b.text;
    } else if (a.value || b.value) {
        // A row with a value comes first before the direction is looked at. Changes of 5, -2 and
        // none list as 5, -2, none descending and as -2, 5, none ascending. Two rows without a
        // value fall through to the ties.
        if (!b.value)
            return true;
        if (!a.value)
            return false;
        if (*a.value != *b.value)
            return sort.ascending ? *a.value < *b.value : *a.value > *b.value;
    }
    // "App" and "app" have the same lowercased key, so the stored spelling decides and "App" comes
    // first, its capital being the lower byte. The same keyword in two countries is then split by
    // code.
    if (a.keyword != b.keyword)
        return a.keyword < b.keyword;
    return a.country < b.country;
}

}  // namespace

std::string_view KeywordsTable::rawValue(Column column) {
    switch (column) {
        case Column::keyword:
            return "keyword";
        case Column::country:
            return "country";
        case Column::position:
            return "position";
        case Column::change:
            return "change";
        case Column::best:
            return "best";
        case Column::popularity:
            return "popularity";
        case Column::difficulty:
            return "difficulty";
    }
    return "position";
}

std::optional<KeywordsTable::Column> KeywordsTable::column(std::string_view text) {
    // Matching goes through rawValue(), so the two directions cannot drift apart. Case counts:
    // "Position" finds nothing.
    for (Column candidate : columns)
        if (rawValue(candidate) == text)
            return candidate;
    return std::nullopt;
}

std::optional<std::string> KeywordsTable::chosen(const std::optional<std::string>& country,
                                                 const std::vector<KeywordRow>& rows) {
    if (!country)
        return std::nullopt;
    // A remembered country that no row has gives none, which the callers take as every country, so
    // the table does not go empty because of it.
    for (const KeywordRow& row : rows)
        if (row.country == *country)
            return country;
    return std::nullopt;
}

namespace {

// The rows of the country in force and the tag, without copying them.
std::vector<const KeywordRow*> passing(const KeywordsTable& table, const std::vector<KeywordRow>& rows,
                                       const std::optional<std::string>& country, const KeywordNotes* notes) {
    // Looked up in all the rows, before the tag. A country that has rows but none with the tag
    // therefore gives an empty list, not a fall back to every country.
    const std::optional<std::string> inForce = KeywordsTable::chosen(country, rows);
    const std::optional<std::string> tag = table.tag ? std::optional(lowercased(*table.tag)) : std::nullopt;
    std::vector<const KeywordRow*> kept;
    kept.reserve(rows.size());
    for (const KeywordRow& row : rows) {
        if (inForce && row.country != *inForce)
            continue;
        // With null notes every row passes this test, even when a tag is chosen.
        if (notes && tag && !notes->carries(row.phraseID, *tag))
            continue;
        kept.push_back(&row);
    }
    return kept;
}

}  // namespace

std::vector<KeywordRow> KeywordsTable::inCountry(const std::vector<KeywordRow>& rows,
                                                 const std::optional<std::string>& country,
                                                 const KeywordNotes* notes) const {
    std::vector<KeywordRow> kept;
    for (const KeywordRow* row : passing(*this, rows, country, notes))
        kept.push_back(*row);
    return kept;
}

std::vector<KeywordRow> KeywordsTable::shown(const std::vector<KeywordRow>& rows,
                                             const std::optional<std::string>& country, KeywordFilter filter,
                                             const KeywordNotes* notes) const {
    std::vector<KeywordRow> sorted;
    for (const KeywordRow* row : shownRows(rows, country, filter, notes))
        sorted.push_back(*row);
    return sorted;
}

std::vector<const KeywordRow*> KeywordsTable::shownRows(const std::vector<KeywordRow>& rows,
                                                        const std::optional<std::string>& country,
                                                        KeywordFilter filter,
                                                        const KeywordNotes* notes) const {
    std::vector<const KeywordRow*> kept;
    // A query that trims to nothing filters nothing. Otherwise it may match anywhere in the
    // keyword: "run" finds "Trail Running".
    const std::string search = lowercased(trimmedHorizontally(query));
    for (const KeywordRow* row : passing(*this, rows, country, notes)) {
        if (!filter.passes(row->rank))
            continue;
        if (!search.empty() && lowercased(row->keyword).find(search) == std::string::npos)
            continue;
        kept.push_back(row);
    }

    KeyMaker keyOf(sort.column);
    // Must be complete before the entries below take views of it: a key that moved afterwards
    // could leave a view of a short string dangling.
    std::vector<SortKey> keys;
    keys.reserve(kept.size());
    for (const KeywordRow* row : kept)
        keys.push_back(keyOf(*row));
    // The keys side by side, so that a comparison of thousands of rows reads one entry each rather
    // than a key and a row.
    std::vector<Ordered> entries;
    entries.reserve(kept.size());
    for (size_t index = 0; index < kept.size(); ++index)
        entries.push_back(Ordered{keys[index].value, keys[index].text, keys[index].keyword(*kept[index]),
                                  kept[index]->country, kept[index]});
    // The sort moves these pointers, while the entries stay where they are.
    std::vector<const Ordered*> order;
    order.reserve(entries.size());
    for (const Ordered& entry : entries)
        order.push_back(&entry);
    // Rows equal in key, keyword and country keep the order they had in the input.
    std::stable_sort(order.begin(), order.end(),
                     [&](const Ordered* a, const Ordered* b) { return before(sort, *a, *b); });
    std::vector<const KeywordRow*> sorted;
    sorted.reserve(order.size());
    for (const Ordered* entry : order)
        sorted.push_back(entry->row);
    return sorted;
}

std::unordered_map<KeywordFilter, int64_t> KeywordsTable::counts(const std::vector<KeywordRow>& rows,
                                                                 const std::optional<std::string>& country,
                                                                 const KeywordNotes* notes) const {
    // Seeded with zeros, so a filter that no row passes still has its count. One row adds to every
    // filter it passes, so the counts can overlap.
    std::unordered_map<KeywordFilter, int64_t> counts = {{KeywordFilter::all(), 0},
                                                         {KeywordFilter::topTen(), 0},
                                                         {KeywordFilter::ranked(), 0},
                                                         {KeywordFilter::notRanked(), 0}};
    for (const KeywordRow* row : passing(*this, rows, country, notes))
        for (auto& [filter, count] : counts)
            if (filter.passes(row->rank))
                ++count;
    return counts;
}

void KeywordsTable::sortBy(Column column) {
    // Only the current column's direction is remembered: choosing another column and coming back
    // starts again from the default direction.
    if (column == sort.column) {
        sort.ascending = !sort.ascending;
        return;
    }
    sort = {column, !(column == Column::change || column == Column::popularity)};
}

bool KeywordsTable::order(const KeywordRow& a, const KeywordRow& b) const {
    // Makes fresh keys for each call, so sorting a long list through this would repeat the work
    // that shownRows() does once per row. The keys are locals because the entries compared only
    // view their text.
    KeyMaker keyOf(sort.column);
    const SortKey keyA = keyOf(a), keyB = keyOf(b);
    return before(sort, Ordered{keyA.value, keyA.text, keyA.keyword(a), a.country, &a},
                  Ordered{keyB.value, keyB.text, keyB.keyword(b), b.country, &b});
}

std::vector<std::string> KeywordsTable::countries(const std::vector<KeywordRow>& rows) {
    // Takes all the rows, whatever the tag or country, so choosing one does not shorten the menu.
    // The set drops duplicates and holds views into the rows.
    std::set<std::string_view> codes;
    for (const KeywordRow& row : rows)
        codes.insert(row.country);
    return ReadModels::sortedCountries(codes);
}

}  // namespace quorvel
