// The iTunes lookup answer read both ways parse chooses between: the forward walk over the answer's
// tokens and the read of its whole tree. Whenever the walk gives readings they must be the tree
// read's; and parse must answer exactly what the tree read answers, the same readings or the same
// error.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "FuzzCheck.h"
#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/ParseError.h"

using namespace quorvel;
using Fuzz::check;

namespace {

using Readings = std::map<std::string, LookupReading>;
using Outcome = std::variant<Readings, ParseError>;

template <typename Read>
Outcome outcome(Read&& read) {
    try {
        return read();
    } catch (const ParseError& error) {
        return error;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body = Fuzz::bytes(data, size);
    const Outcome tree = outcome([&] { return ITunesLookup::Detail::parseTree(body); });
    if (const std::optional<Readings> walked = ITunesLookup::Detail::parseForward(body)) {
        check(std::holds_alternative<Readings>(tree), "the walk read an answer the tree read refuses");
        check(*walked == std::get<Readings>(tree), "the walk and the tree read give different readings");
    }
    const Outcome chosen = outcome([&] { return ITunesLookup::parse(body); });
    check(chosen.index() == tree.index(), "parse and the tree read part ways");
    if (const auto* readings = std::get_if<Readings>(&chosen))
        check(*readings == std::get<Readings>(tree), "parse gives other readings than the tree read");
    else
        check(std::get<ParseError>(chosen) == std::get<ParseError>(tree),
              "parse throws another error than the tree read");
    return 0;
}
