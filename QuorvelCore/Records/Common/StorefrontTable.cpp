/*
 * Turns a country code into its App Store storefront identifier. Two constant arrays hold the
 * pairs; first and added each load one into a map, ids merges the two maps, and id searches the
 * merged map. Each container is a function-local static built on the first call that needs it, so
 * ids builds the maps of first and added on the way. The language runs that initialisation once
 * even when threads race, and callers then share the same object by const reference.
 */
#include "QuorvelCore/Records/Common/StorefrontTable.h"

#include <utility>

#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel::StorefrontTable {

namespace {

using Entry = std::pair<const char*, const char*>;

// In the order the identifiers were published.
constexpr Entry firstEntries[] = {
    {"us", "143441"}, {"fr", "143442"}, {"de", "143443"}, {"gb", "143444"}, {"at", "143445"},
    {"be", "143446"}, {"fi", "143447"}, {"ie", "143449"}, {"it", "143450"}, {"lu", "143451"},
    {"nl", "143452"}, {"pt", "143453"}, {"es", "143454"}, {"ca", "143455"}, {"se", "143456"},
    {"no", "143457"}, {"dk", "143458"}, {"ch", "143459"}, {"au", "143460"}, {"nz", "143461"},
    {"jp", "143462"}, {"hk", "143463"}, {"sg", "143464"}, {"cn", "143465"}, {"kr", "143466"},
    {"in", "143467"}, {"mx", "143468"}, {"ru", "143469"}, {"tw", "143470"}, {"pl", "143478"},
    {"tr", "143480"}, {"br", "143503"},
};

// Sorted by country code, though the maps order their keys themselves, so position here has no
// effect on lookups. The identifiers follow no such order: "gr" has 143448, which falls between fi
// and ie of the first list.
constexpr Entry addedEntries[] = {
    {"ae", "143481"}, {"af", "143610"}, {"ag", "143540"}, {"ai", "143538"}, {"al", "143575"},
    {"am", "143524"}, {"ao", "143564"}, {"ar", "143505"}, {"az", "143568"}, {"ba", "143612"},
    {"bb", "143541"}, {"bf", "143578"}, {"bg", "143526"}, {"bh", "143559"}, {"bj", "143576"},
    {"bm", "143542"}, {"bn", "143560"}, {"bo", "143556"}, {"bs", "143539"}, {"bt", "143577"},
    {"bw", "143525"}, {"by", "143565"}, {"bz", "143555"}, {"cd", "143613"}, {"cg", "143582"},
    {"ci", "143527"}, {"cl", "143483"}, {"cm", "143574"}, {"co", "143501"}, {"cr", "143495"},
    {"cv", "143580"}, {"cy", "143557"}, {"cz", "143489"}, {"dm", "143545"}, {"do", "143508"},
    {"dz", "143563"}, {"ec", "143509"}, {"ee", "143518"}, {"eg", "143516"}, {"fj", "143583"},
    {"fm", "143591"}, {"ga", "143614"}, {"gd", "143546"}, {"ge", "143615"}, {"gh", "143573"},
    {"gm", "143584"}, {"gr", "143448"}, {"gt", "143504"}, {"gw", "143585"}, {"gy", "143553"},
    {"hn", "143510"}, {"hr", "143494"}, {"hu", "143482"}, {"id", "143476"}, {"il", "143491"},
    {"iq", "143617"}, {"is", "143558"}, {"jm", "143511"}, {"jo", "143528"}, {"ke", "143529"},
    {"kg", "143586"}, {"kh", "143579"}, {"kn", "143548"}, {"kw", "143493"}, {"ky", "143544"},
    {"kz", "143517"}, {"la", "143587"}, {"lb", "143497"}, {"lc", "143549"}, {"lk", "143486"},
    {"lr", "143588"}, {"lt", "143520"}, {"lv", "143519"}, {"ly", "143567"}, {"ma", "143620"},
    {"md", "143523"}, {"me", "143619"}, {"mg", "143531"}, {"mk", "143530"}, {"ml", "143532"},
    {"mm", "143570"}, {"mn", "143592"}, {"mo", "143515"}, {"mr", "143590"}, {"ms", "143547"},
    {"mt", "143521"}, {"mu", "143533"}, {"mv", "143488"}, {"mw", "143589"}, {"my", "143473"},
    {"mz", "143593"}, {"na", "143594"}, {"ne", "143534"}, {"ng", "143561"}, {"ni", "143512"},
    {"np", "143484"}, {"nr", "143606"}, {"om", "143562"}, {"pa", "143485"}, {"pe", "143507"},
    {"pg", "143597"}, {"ph", "143474"}, {"pk", "143477"}, {"pw", "143595"}, {"py", "143513"},
    {"qa", "143498"}, {"ro", "143487"}, {"rs", "143500"}, {"rw", "143621"}, {"sa", "143479"},
    {"sb", "143601"}, {"sc", "143599"}, {"si", "143499"}, {"sk", "143496"}, {"sl", "143600"},
    {"sn", "143535"}, {"sr", "143554"}, {"st", "143598"}, {"sv", "143506"}, {"sz", "143602"},
    {"tc", "143552"}, {"td", "143581"}, {"th", "143475"}, {"tj", "143603"}, {"tm", "143604"},
    {"tn", "143536"}, {"to", "143608"}, {"tt", "143551"}, {"tz", "143572"}, {"ua", "143492"},
    {"ug", "143537"}, {"uy", "143514"}, {"uz", "143566"}, {"vc", "143550"}, {"ve", "143502"},
    {"vg", "143543"}, {"vn", "143471"}, {"vu", "143609"}, {"xk", "143624"}, {"ye", "143571"},
    {"za", "143472"}, {"zm", "143622"}, {"zw", "143605"},
};

// Changing the length of either list means changing its count here too. The asserts count rows,
// not distinct countries: a repeated code would still compile, and the map would end up with fewer
// entries than the array.
static_assert(std::size(firstEntries) == 32);
static_assert(std::size(addedEntries) == 143);

}  // namespace

const std::map<std::string, std::string>& first() {
    static const std::map<std::string, std::string> table(std::begin(firstEntries), std::end(firstEntries));
    return table;
}

const std::map<std::string, std::string>& added() {
    static const std::map<std::string, std::string> table(std::begin(addedEntries), std::end(addedEntries));
    return table;
}

const std::map<std::string, std::string>& ids() {
    static const std::map<std::string, std::string> table = [] {
        // Works on a copy, so that adding the further countries leaves the map behind first() at
        // its own 32.
        std::map<std::string, std::string> all = first();
        // insert leaves a key that is already there untouched, so if both lists held a country,
        // the identifier from first would win. With no country shared, the union has 32 + 143 =
        // 175 entries.
        all.insert(added().begin(), added().end());
        return all;
    }();
    return table;
}

// Derived from first, so a country added to that list shows up here without a second edit.
const std::set<std::string>& firstCountries() {
    static const std::set<std::string> countries = [] {
        std::set<std::string> codes;
        for (const auto& [country, id] : first())
            codes.insert(country);
        return codes;
    }();
    return countries;
}

std::optional<std::string> id(std::string_view country) {
    const auto& table = ids();
    // The keys are lower-case, so the argument is folded before the search: "GB" becomes "gb" and
    // finds 143444. An empty code finds nothing, since no row has an empty key.
    auto found = table.find(lowercased(country));
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

}  // namespace quorvel::StorefrontTable
