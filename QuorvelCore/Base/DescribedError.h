#pragma once
// The base of the error families that stand above the texts: each writes its own short text by
// calling its area's text functions in Strings, so Strings::Errors::plain can give it without
// knowing the family.
#include <string>

#include "QuorvelCore/Base/Error.h"

namespace quorvel {

class DescribedError : public Error {
  public:
    using Error::Error;

    // The short text for the user: a fragment as Strings::Errors::plain gives it.
    virtual std::string plainText() const = 0;
    // What a log line adds after plainText(); nothing unless the family says more.
    virtual std::string logDetail() const { return {}; }
};

}  // namespace quorvel
