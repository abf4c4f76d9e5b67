// The App Store's search hints answer: any bytes, XML or binary property list or neither, read into
// terms or refused with ParseError.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "QuorvelCore/AppStore/AppleHints.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Base/PropertyList.h"

using namespace quorvel;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body = Fuzz::bytes(data, size);
    try {
        const std::vector<std::string> terms = AppleHints::parse(body);
        // Every term is one hint of the list the property list holds.
        const std::optional<PlistValue> root = PropertyList::read(body);
        check(root.has_value(), "hints read from bytes that are no property list");
        const PlistValue* hints = root->member("hints");
        check(hints != nullptr && terms.size() <= hints->items().size(), "more terms than hints");
    } catch (const ParseError&) {
    }
    return 0;
}
