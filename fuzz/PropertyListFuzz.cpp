// Property lists in both forms on any bytes: a value tree or nothing, never a read outside the
// buffer. A tree read keeps the reader's depth limit and a dictionary's keys beside its values.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "QuorvelCore/Base/PropertyList.h"

using namespace quorvel;
using Fuzz::check;

namespace {

void checkValue(const PlistValue& value) {
    using Kind = PlistValue::Kind;
    const Kind kind = value.kind();
    check((value.text() != nullptr) == (kind == Kind::string), "text() of a kind that is no string");
    check((value.bytes() != nullptr) == (kind == Kind::data), "bytes() of a kind that is no data");
    check(value.integerValue().has_value() == (kind == Kind::integer), "integerValue() of another kind");
    check(value.booleanValue().has_value() == (kind == Kind::boolean), "booleanValue() of another kind");
    check(value.dateValue().has_value() == (kind == Kind::date), "dateValue() of another kind");
    if (kind == Kind::dictionary) {
        check(value.keys().size() == value.items().size(), "a dictionary with keys and values apart");
        for (const std::string& key : value.keys())
            check(value.member(key) != nullptr, "a dictionary's key that member() does not find");
    } else {
        check(value.keys().empty(), "keys on a value that is no dictionary");
        check(value.member("hints") == nullptr, "member() of a value that is no dictionary");
    }
    if (kind != Kind::dictionary && kind != Kind::array)
        check(value.items().empty(), "items on a scalar");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<PlistValue> root = PropertyList::read(Fuzz::bytes(data, size));
    if (!root)
        return 0;
    // Depth counts containers: a scalar inside the deepest allowed container sits one level further.
    std::vector<std::pair<const PlistValue*, int>> pending{{&*root, 1}};
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        checkValue(*value);
        check(depth <= PropertyList::maxDepth + 1, "a tree deeper than the reader's limit");
        for (const PlistValue& item : value->items())
            pending.emplace_back(&item, depth + 1);
    }
    return 0;
}
