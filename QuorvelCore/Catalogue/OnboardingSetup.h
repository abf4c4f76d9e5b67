#pragma once
// Adding one app the user picked (their own or a competitor) from its store reference: looked up
// once in the United States store front, then in the user's country when the first has no such app,
// and stored as a tracked app under the name the store gives.
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Catalogue/AppReference.h"
#include "QuorvelCore/Records/Store.h"
#include "QuorvelCore/Records/TrackedApp.h"

namespace quorvel {

class Fetcher;
class QuorvelDatabase;

namespace OnboardingSetup {

// The stored app, with its id. `as` is the Apple store asked for; an App Store reference without one
// (or with Google Play) takes the store the lookup names, a Google Play reference is always on Google
// Play. Blocks for the fetches. Throws AppAdder::Error (notFound with the reference's id, or
// storeUnavailable), the readers' ParseError and the database's errors, all unchanged; nothing is
// written unless the app was read.
TrackedApp add(const AppReference& reference, std::optional<Store> as, bool isMine,
               const std::optional<std::string>& label, std::string_view country, const QuorvelDatabase& db,
               const Fetcher& fetcher);

}  // namespace OnboardingSetup

}  // namespace quorvel
