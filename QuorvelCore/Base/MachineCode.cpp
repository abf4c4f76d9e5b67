/*
 * Hashes the prefix and the machine id run together, with no separator added; current() reads the
 * id and hands it to detail::current, which trims it before code() sees it.
 */
#include "QuorvelCore/Base/MachineCode.h"

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/SHA256.h"
#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel::MachineCode {

std::string code(std::string_view platformUUID) {
    std::string input(prefix);
    input.append(platformUUID);
    return SHA256::hex(input);
}

std::optional<std::string> current() {
    return detail::current(Linux::machineID());
}

namespace detail {

std::optional<std::string> current(const std::optional<std::string>& machineID) {
    if (!machineID)
        return std::nullopt;
    // code() hashes the bytes as given, so a trailing newline would otherwise change the code.
    const std::string id = trimmingWhitespace(*machineID);
    if (id.empty())
        return std::nullopt;
    return code(id);
}

}  // namespace detail

bool isWellFormed(std::string_view code) {
    if (code.size() != 64)
        return false;
    for (char c : code) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

}  // namespace quorvel::MachineCode
