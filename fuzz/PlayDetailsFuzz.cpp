// A Google Play details page on any bytes: the listing, the face and the description read or refused
// with ParseError. A page whose listing reads also gives its face and its description.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzCheck.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/GooglePlay/PlayDetails.h"
#include "QuorvelCore/Records/Listings/ListingSnapshot.h"

using namespace quorvel;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body = Fuzz::bytes(data, size);

    bool listed = false;
    try {
        const ListingSnapshot snapshot = PlayDetails::parse(body);
        check(snapshot.fields.contains(ListingField::name), "a listing without its name");
        listed = true;
    } catch (const ParseError&) {
    }

    bool faced = false;
    try {
        (void)PlayDetails::face(body);
        faced = true;
    } catch (const ParseError&) {
    }
    check(!listed || faced, "a page whose listing reads but whose face does not");

    bool described = false;
    try {
        (void)PlayDetails::description(body);
        described = true;
    } catch (const ParseError&) {
    }
    check(!faced || described, "a page whose face reads but whose description throws");

    check(PlayDetails::faceOf(nullptr).empty(), "a face from an absent app block");
    return 0;
}
