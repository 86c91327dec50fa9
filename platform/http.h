#pragma once
// A synchronous HTTP GET of a page's body: connect time-out 3 s, 8 s in all, no cache.
// A failed fetch (no answer, an error status, a body over 4 MiB) is an empty body.
#include <string>

namespace lc {

std::string HttpGet(const std::string& url, const std::string& cookie = "");

}  // namespace lc
