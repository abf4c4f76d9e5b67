#pragma once
// libcurl, loaded the first time a program needs it rather than when the program starts: its
// libraries (TLS, Kerberos, LDAP, SSH and others) take longer to load than quorvel-server takes to
// answer its first line, and most starts make no outside request at once.
#include <curl/curl.h>

namespace quorvel {

struct CurlLibrary {
    decltype(&::curl_global_init) globalInit;
    decltype(&::curl_easy_init) easyInit;
    decltype(&::curl_easy_cleanup) easyCleanup;
    decltype(&::curl_easy_setopt) easySetopt;
    decltype(&::curl_easy_getinfo) easyGetinfo;
    decltype(&::curl_easy_strerror) easyStrerror;
    decltype(&::curl_easy_unescape) easyUnescape;
    decltype(&::curl_free) free;
    decltype(&::curl_slist_append) slistAppend;
    decltype(&::curl_slist_free_all) slistFreeAll;
    decltype(&::curl_multi_init) multiInit;
    decltype(&::curl_multi_cleanup) multiCleanup;
    decltype(&::curl_multi_add_handle) multiAddHandle;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle;
    decltype(&::curl_multi_perform) multiPerform;
    decltype(&::curl_multi_poll) multiPoll;
    decltype(&::curl_multi_wakeup) multiWakeup;
    decltype(&::curl_multi_info_read) multiInfoRead;
    decltype(&::curl_url) url;
    decltype(&::curl_url_cleanup) urlCleanup;
    decltype(&::curl_url_get) urlGet;
    decltype(&::curl_url_set) urlSet;

    // The library, loaded once by the first caller of any thread. Throws std::runtime_error naming
    // the library, or the function it lacks, when it cannot be loaded.
    static const CurlLibrary& get();
};

}  // namespace quorvel
