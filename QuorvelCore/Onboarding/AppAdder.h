#pragma once
// Adding tracked apps from outside knowledge: a store reference (OnboardingSetup::add), an app not
// out yet, or an App Store app measured on a second Apple store. Error: the store does not know the
// app, or it cannot be added the way asked (with what was looked up), or the store could not be read
// (with why). Keeps no state; every write goes through QuorvelDatabase::upsert, so adding an app
// tracked already in that store updates its row.
#include <optional>
#include <string>

#include "QuorvelCore/Base/DescribedError.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Measurement/MeasurementReasons.h"

namespace quorvel {
class Fetcher;
class QuorvelDatabase;
struct AppReference;
}  // namespace quorvel

namespace quorvel::AppAdder {

class Error : public DescribedError {
  public:
    std::string plainText() const override;

    enum class Kind { notFound, storeUnavailable };

    static Error notFound(std::string reference) { return Error(Kind::notFound, std::move(reference), {}); }
    static Error storeUnavailable(FailureReason reason) { return Error(Kind::storeUnavailable, {}, reason); }

    Kind kind() const { return kind_; }
    // The name or reference looked up, for notFound; empty otherwise.
    const std::string& reference() const { return reference_; }
    // Why the store could not be read, for storeUnavailable.
    FailureReason reason() const { return reason_; }

    bool operator==(const Error& other) const {
        return kind_ == other.kind_ && reference_ == other.reference_ && reason_ == other.reason_;
    }

  private:
    Error(Kind kind, std::string reference, FailureReason reason)
        : DescribedError(kind == Kind::notFound ? "AppAdder.Error.notFound"
                                                : "AppAdder.Error.storeUnavailable"),
          kind_(kind),
          reference_(std::move(reference)),
          reason_(reason) {}

    Kind kind_;
    std::string reference_;
    FailureReason reason_ = FailureReason::transient;
};

// The app of a store link or id, looked up once in its store (an App Store lookup in `country`, or the
// Google Play details page in `language` and `country`) and stored under the name the store gives: on
// the Apple store asked for when one is, else the one the lookup names; always Google Play for a
// package. Throws notFound for no such app, storeUnavailable when the store could not be read, and
// the readers' and the database's errors unchanged; blocks while the store answers.
TrackedApp add(const AppReference& reference, std::optional<Store> as, bool isMine,
               const std::optional<std::string>& label, const QuorvelDatabase& db, const Fetcher& fetcher,
               const std::string& country, const std::string& language);

// The app under its real store id and name, in one update; notFound(app.storeID) for an app without
// id. The not-out-yet mark is left as it is.
TrackedApp link(const TrackedApp& app, const std::string& storeID, const std::string& name,
                const QuorvelDatabase& db);

// "draft-" and the first eight hexadecimal digits of a new UUID, in lower case: the store id of an app
// that has none yet.
std::string draftID();

// The app stored under the store id trimmed of white space and line breaks, else under "draft-" and
// eight lower-case hexadecimal digits, with the name as given and no label, and marked not out yet.
// Throws the database's errors; a failed mark leaves the app stored.
TrackedApp addUnreleased(const std::string& name, Store store, const std::optional<std::string>& storeID,
                         bool isMine, const QuorvelDatabase& db);

// The App Store, iPad or Mac app tracked a second time on another Apple store, with its store id,
// name, own-app flag and label, its not-out-yet mark, and its phrases copied into the same countries
// of that store from `today` (trackings kept keep their first day). Throws notFound(app.storeID) for
// an app without id, Google Play on either side or the app's own store, writing nothing; and the
// database's errors, after which what was written before stays (no step is undone).
TrackedApp alsoMeasure(const TrackedApp& app, Store on, const QuorvelDatabase& db, Day today);

}  // namespace quorvel::AppAdder
