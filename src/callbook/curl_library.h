#pragma once
// The libcurl functions the callbook calls, taken from the library the
// first time a lookup needs one (dlopen). Linked as a NEEDED library,
// libcurl and the thirty libraries it pulls in (TLS, Kerberos, LDAP, ...)
// would be loaded and relocated at every start of the screens, which
// never use them.
#include <curl/curl.h>

namespace tarven {

struct CurlLibrary {
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_reset) easy_reset;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    decltype(&curl_easy_perform) easy_perform;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_easy_escape) easy_escape;
    decltype(&curl_free) free;
    decltype(&curl_url) url;
    decltype(&curl_url_cleanup) url_cleanup;
    decltype(&curl_url_set) url_set;
    decltype(&curl_url_get) url_get;
};

// The library, loaded on the first call; nullptr when it or one of its
// functions is missing (the callbook then cannot be used).
const CurlLibrary* curl_library();

// The name the library is loaded by, for a message.
inline constexpr const char* kCurlLibraryName = "libcurl.so.4";

}  // namespace tarven
