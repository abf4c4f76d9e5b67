// A results page of the measurement backup service on any bytes: read, or refused with the errors its
// reader is documented to throw.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "QuorvelCore/Backups/BackupClient.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const BackupClient::Page page = BackupClient::decodePage(Fuzz::bytes(data, size));
        for (const BackupResult& result : page.results)
            (void)result.isWellFormed();
    } catch (const BackupClient::Failure&) {
    } catch (const DecodingError&) {
    } catch (const JSONError&) {
    } catch (const nlohmann::json::exception&) {
    }
    return 0;
}
