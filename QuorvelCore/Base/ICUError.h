#pragma once
// A call into ICU that failed: the step, what kind of failure it was and ICU's status code.
//
// ICU fails only when its data is missing or a text is beyond its limits, and a pattern of ours fails
// to compile only through a bug: none of them is the fault of an outside answer, so they are errors of
// their own and never read as "the store's format changed".
#include <string_view>

#include "QuorvelCore/Base/Error.h"

namespace quorvel {

class ICUError : public Error {
  public:
    enum class Kind {
        unavailable,  // a service could not be made (a calendar, a normaliser, a character splitter)
        failed,       // an operation on a text failed
        badPattern,   // a built-in regular expression does not compile
    };

    // `status` is ICU's UErrorCode.
    ICUError(Kind kind, std::string_view what, int status);

    // Throws ICUError(kind, what, status) when `status` is a failure.
    static void check(int status, Kind kind, std::string_view what);

    Kind kind() const { return kind_; }
    int status() const { return status_; }

  private:
    Kind kind_;
    int status_;
};

}  // namespace quorvel
