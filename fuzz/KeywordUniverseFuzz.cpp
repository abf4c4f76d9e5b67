// The keyword universe's CSV reader on any bytes: it never fails, every entry it answers is usable,
// and writing the entries and reading the text again gives them back unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "QuorvelCore/Search/Universe.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<UniverseEntry> entries = Universe::parse(Fuzz::bytes(data, size));
    std::set<std::string> keys;
    for (const UniverseEntry& entry : entries) {
        Fuzz::check(std::find(Universe::stores.begin(), Universe::stores.end(), entry.store) !=
                        Universe::stores.end(),
                    "a store a universe may name");
        Fuzz::check(!entry.country.empty() && !entry.language.empty() && !entry.keyword.empty(),
                    "no empty field");
        Fuzz::check(keys.insert(entry.key()).second, "no key twice");
    }
    Fuzz::check(Universe::parse(Universe::csv(entries)) == entries, "the written text reads back the same");
    return 0;
}
