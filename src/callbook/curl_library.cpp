/*
 * Loads libcurl at run time and fills one table with the addresses of its functions, keeping the
 * outcome for the rest of the process.
 */
#include "callbook/curl_library.h"

#include <dlfcn.h>

#include <type_traits>

namespace tarven {

namespace {

const CurlLibrary* load() {
    void* library = dlopen(kCurlLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static CurlLibrary c;
    bool complete = true;
    auto take = [&](auto& pointer, const char* name) {
        pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(dlsym(library, name));
        // One missing function refuses the whole table, so callers need not test single pointers.
        complete = complete && pointer != nullptr;
    };
    take(c.global_init, "curl_global_init");
    take(c.easy_init, "curl_easy_init");
    take(c.easy_cleanup, "curl_easy_cleanup");
    take(c.easy_reset, "curl_easy_reset");
    take(c.easy_setopt, "curl_easy_setopt");
    take(c.easy_perform, "curl_easy_perform");
    take(c.easy_getinfo, "curl_easy_getinfo");
    take(c.easy_strerror, "curl_easy_strerror");
    take(c.easy_escape, "curl_easy_escape");
    take(c.free, "curl_free");
    take(c.url, "curl_url");
    take(c.url_cleanup, "curl_url_cleanup");
    take(c.url_set, "curl_url_set");
    take(c.url_get, "curl_url_get");
    return complete ? &c : nullptr;
}

}  // namespace

const CurlLibrary* curl_library() {
    // Initialised once even when threads call together; a failed load is kept as nullptr and not
    // tried again.
    static const CurlLibrary* const library = load();
    return library;
}

}  // namespace tarven
