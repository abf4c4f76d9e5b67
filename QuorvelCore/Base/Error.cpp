/*
 * Logs exceptions outside the Error family with their readable type name, and tells the caller
 * whether it met one. The exception_ptr form rethrows to learn the type, hands a std::exception to
 * the other form and logs anything else itself.
 */
#include "QuorvelCore/Base/Error.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "QuorvelCore/Base/Log.h"

namespace quorvel {

namespace {

std::string typeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, so the name is released with std::free; when it fails,
    // the mangled name is used.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

bool logUnexpected(std::string_view where, const std::exception& error) noexcept {
    if (dynamic_cast<const Error*>(&error) != nullptr)
        return false;
    try {
        Log::line(std::string(where) + ": unexpected error (" + typeName(typeid(error)) + ": " +
                  error.what() + ")");
    } catch (const std::exception&) {
        // Out of memory for the line: nothing more can be said.
    }
    // True even when the line could not be made: the answer tells the kind of error, not that a
    // line was written.
    return true;
}

bool logUnexpected(std::string_view where, const std::exception_ptr& error) noexcept {
    // The default argument is null when no exception is being handled.
    if (!error)
        return false;
    try {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& caught) {
            return logUnexpected(where, caught);
        } catch (...) {
            // A thrown int, say, has no what(); its type can be asked for only while it is being
            // handled.
            const std::type_info* type = abi::__cxa_current_exception_type();
            Log::line(std::string(where) + ": unexpected error (" +
                      (type ? typeName(*type) : std::string("an exception of no known type")) + ")");
        }
    } catch (const std::exception&) {
        // Out of memory for the line: nothing more can be said.
    }
    return true;
}

}  // namespace quorvel
