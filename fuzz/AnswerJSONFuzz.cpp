// The answer parser against nlohmann's, and the writer against nlohmann's dump, on any bytes: the
// simdjson-based parse accepts exactly what nlohmann accepts and reads the same tree (number kinds
// included), the tape read in place likewise, and the writer writes what dump writes.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/JSON.h"

using namespace quorvel;
using Fuzz::check;

namespace {

// Every object in the value picks the same members that looking each name up finds, for names of
// every length class a pick compares differently (under 4 bytes, under 8, 8 to 16, 17 to 24, longer).
void checkPicks(const AnswerJSON::Element& value, int depth = 0) {
    if (depth > 64)  // the tape may nest deeper than the stack takes
        return;
    if (value.is_object()) {
        const auto found =
            value.pick<"", "a", "id", "kind", "trackId", "abcdefgh", "trackName", "averageUserRating",
                       "languageCodesISO2A", "abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwxyz">();
        const std::string_view names[] = {"",
                                          "a",
                                          "id",
                                          "kind",
                                          "trackId",
                                          "abcdefgh",
                                          "trackName",
                                          "averageUserRating",
                                          "languageCodesISO2A",
                                          "abcdefghijklmnopqrstuvwx",
                                          "abcdefghijklmnopqrstuvwxyz"};
        for (size_t i = 0; i < std::size(names); ++i) {
            const AnswerJSON::Element looked = value[names[i]];
            check(found[i].exists() == looked.exists() &&
                      (!looked.exists() ||
                       AnswerJSON::toNlohmann(found[i]).dump() == AnswerJSON::toNlohmann(looked).dump()),
                  "a pick finds another member than the lookup by name");
        }
        for (const AnswerJSON::Element::Member& member : value.members())
            checkPicks(member.value, depth + 1);
    } else if (value.is_array()) {
        for (const AnswerJSON::Element element : value.elements())
            checkPicks(element, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = Fuzz::bytes(data, size);

    const std::optional<AnswerJSON::Value> ours = AnswerJSON::parse(text);
    const nlohmann::json reference = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    check(ours.has_value() == !reference.is_discarded(), "the parsers disagree on whether the text is JSON");
    if (ours && !reference.is_discarded()) {
        // dump tells 12 from 12.0 and -0.0 from 0, which == does not.
        check(AnswerJSON::toNlohmann(*ours).dump() == reference.dump(), "the parsers read different trees");
        const std::optional<AnswerJSON::Value> slow = AnswerJSON::parseWithNlohmann(text);
        check(slow && AnswerJSON::toNlohmann(*slow).dump() == reference.dump(),
              "the nlohmann-built tree differs");
    }
    const std::optional<AnswerJSON::Tape> tape = AnswerJSON::Tape::parse(text);
    check(tape.has_value() == !reference.is_discarded(),
          "the tape and nlohmann disagree on whether the text is JSON");
    if (tape && !reference.is_discarded())
        check(AnswerJSON::toNlohmann(tape->root()).dump() == reference.dump(),
              "the tape reads another value");
    if (tape)
        checkPicks(tape->root());

    const JSON ordered = JSON::parse(text.begin(), text.end(), nullptr, false);
    if (!ordered.is_discarded())
        check(writeJSON(ordered) == ordered.dump(), "the writer differs from dump");

    // Any bytes as one text, bad UTF-8 included: replaced as dump replaces them.
    const JSON raw = std::string(text);
    const std::string dumped = raw.dump(-1, ' ', false, JSON::error_handler_t::replace);
    check(writeJSON(raw) == dumped, "the writer escapes a text differently from dump");
    std::string slashed;
    for (char c : dumped) {
        if (c == '/')
            slashed += '\\';
        slashed += c;
    }
    check(writeJSON(raw, {JSONStyle::Keys::declared, true, false}) == slashed, "slashes escaped differently");
    return 0;
}
