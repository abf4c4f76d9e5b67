/*
 * Opens libcurl at run time and collects its function addresses in a table. load() either fills
 * the whole table or throws, and get() keeps the one finished table in a static that callers share
 * read-only. A further curl function needs both a field in CurlLibrary and a find line here.
 */
#include "QuorvelCore/Web/CurlLibrary.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace quorvel {

namespace {

constexpr const char* libraryName = "libcurl.so.4";

CurlLibrary load() {
    // RTLD_NOW resolves the library's function references here, so a broken dependency fails the
    // load and not a later transfer. RTLD_LOCAL keeps its symbols out of the lookups of libraries
    // loaded later.
    void* library = ::dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror clears its message when read, so it is read once and kept; it may also return
        // null.
        const char* reason = ::dlerror();
        throw std::runtime_error(std::string(libraryName) + " could not be loaded" +
                                 (reason ? std::string(": ") + reason : std::string()));
    }
    // Kept loaded for the life of the process.
    const auto find = [library](auto& function, const char* name) {
        void* found = ::dlsym(library, name);
        if (!found)
            throw std::runtime_error(std::string(libraryName) + " has no " + name);
        // The pointer type comes from the field, but nothing checks that the name belongs to it:
        // pairing a field with another function's name would still compile.
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(found);
    };
    CurlLibrary curl{};
    find(curl.globalInit, "curl_global_init");
    find(curl.easyInit, "curl_easy_init");
    find(curl.easyCleanup, "curl_easy_cleanup");
    find(curl.easySetopt, "curl_easy_setopt");
    find(curl.easyGetinfo, "curl_easy_getinfo");
    find(curl.easyStrerror, "curl_easy_strerror");
    find(curl.easyUnescape, "curl_easy_unescape");
    find(curl.free, "curl_free");
    find(curl.slistAppend, "curl_slist_append");
    find(curl.slistFreeAll, "curl_slist_free_all");
    find(curl.multiInit, "curl_multi_init");
    find(curl.multiCleanup, "curl_multi_cleanup");
    find(curl.multiAddHandle, "curl_multi_add_handle");
    find(curl.multiRemoveHandle, "curl_multi_remove_handle");
    find(curl.multiPerform, "curl_multi_perform");
    find(curl.multiPoll, "curl_multi_poll");
    find(curl.multiWakeup, "curl_multi_wakeup");
    find(curl.multiInfoRead, "curl_multi_info_read");
    find(curl.url, "curl_url");
    find(curl.urlCleanup, "curl_url_cleanup");
    find(curl.urlGet, "curl_url_get");
    find(curl.urlSet, "curl_url_set");
    return curl;
}

}  // namespace

const CurlLibrary& CurlLibrary::get() {
    // A failed load throws here again at the next call: static initialisation that throws is retried.
    static const CurlLibrary library = load();
    return library;
}

}  // namespace quorvel
