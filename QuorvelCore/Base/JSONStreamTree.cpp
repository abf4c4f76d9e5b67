/*
 * Walks a value tree depth first and replays it as calls on the stream, which appends the text at
 * once and places the commas itself. Containers recurse, so stack use grows with the nesting of
 * the tree.
 */
#include "QuorvelCore/Base/JSONStreamTree.h"

#include <cstdint>
#include <string>

namespace quorvel {

void write(JSONStream& out, const JSON& value) {
    switch (value.type()) {
        case JSON::value_t::object: {
            // The reference reads the members in place, without copying the subtree; get_ref
            // throws if the type asked for is not the stored one, so each case must name its own.
            const auto& members = value.get_ref<const JSON::object_t&>();
            out.beginObject(members.size());
            for (const auto& [key, member] : members) {
                out.key(key);
                write(out, member);
            }
            out.endObject();
            return;
        }
        case JSON::value_t::array: {
            const auto& elements = value.get_ref<const JSON::array_t&>();
            out.beginArray(elements.size());
            for (const JSON& element : elements)
                write(out, element);
            out.endArray();
            return;
        }
        case JSON::value_t::string:
            out.value(std::string_view(value.get_ref<const std::string&>()));
            return;
        case JSON::value_t::number_float:
            out.value(value.get<double>());
            return;
        case JSON::value_t::number_integer:
            out.value(value.get<int64_t>());
            return;
        // Kept apart from the signed case: 18446744073709551615 read as int64_t would come out as
        // -1.
        case JSON::value_t::number_unsigned:
            out.value(value.get<uint64_t>());
            return;
        case JSON::value_t::boolean:
            out.value(value.get<bool>());
            return;
        default:
            // null; the binary and discarded kinds, which no view holds, are written null.
            out.value(nullptr);
            return;
    }
}

}  // namespace quorvel
