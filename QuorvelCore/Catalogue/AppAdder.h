#pragma once
// Adding a tracked app from a store reference. Error: the store does not know the app (with what was
// looked up), or the store could not be read (with why).
#include <string>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Measurement/MeasurementReasons.h"

namespace quorvel::AppAdder {

class Error : public quorvel::Error {
  public:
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
        : quorvel::Error(kind == Kind::notFound ? "AppAdder.Error.notFound"
                                                : "AppAdder.Error.storeUnavailable"),
          kind_(kind),
          reference_(std::move(reference)),
          reason_(reason) {}

    Kind kind_;
    std::string reference_;
    FailureReason reason_ = FailureReason::transient;
};

}  // namespace quorvel::AppAdder
