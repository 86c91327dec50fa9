#pragma once
// A synchronous HTTP GET of a page's body: connect time-out 3 s, 8 s in all, no cache.
// A failed fetch (no answer, an error status, a body over 4 MiB, more than 5 redirects) is an
// empty body.
#include <string>

namespace lc {

// Redirects are followed; the cookie (the member's login) goes only to the scheme, host and
// port of url itself, never to a place a redirect leads elsewhere.
std::string HttpGet(const std::string& url, const std::string& cookie = "");

}  // namespace lc
