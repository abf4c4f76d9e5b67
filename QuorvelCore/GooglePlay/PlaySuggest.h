#pragma once
// Google Play's search suggestions for a typed prefix: the request to the store's batched
// remote-procedure endpoint and the reading of its answer. The live search asks through these for
// the autocomplete of a Google Play market; the functions never touch the network.
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Web/HTTPMessage.h"

namespace quorvel::PlaySuggest {

// POST to the store's batchexecute path for the procedure IJ4APc. The language is sent lower-cased
// (pt-BR goes out as pt-br) and the country upper-cased; the prefix travels inside the form field
// "f.req" as JSON, so no character of it can change the query or the form.
HTTPRequest request(std::string_view prefix, std::string_view language, std::string_view country);

// The suggested terms in the store's order, empty texts included. Lines that are not JSON, envelopes
// of other procedures and unreadable payloads are passed over; when no line gives a list, throws
// ParseError::missing("wrb.fr IJ4APc").
std::vector<std::string> parse(std::string_view body);

}  // namespace quorvel::PlaySuggest
