#pragma once
// How a failed curl transfer reads as a transport error: the one table from curl's result codes to
// TransportError codes. Kept apart from the transport so the table can be read and tested alone.
#include "QuorvelCore/Web/TransportError.h"

namespace quorvel::CurlErrors {

// curlCode: the transfer's CURLcode; osErrno: curl's CURLINFO_OS_ERRNO, the errno of the last failed
// connect (0 when none). A code the table does not know gives Code::unknown.
TransportError::Code code(int curlCode, long osErrno);

}  // namespace quorvel::CurlErrors
